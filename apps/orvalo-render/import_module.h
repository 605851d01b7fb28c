#pragma once

#include <string>
#include <vector>

#include "document/parameter_table.h"
#include "import/note_file_import.h"
#include "module_mark.h"

namespace orvalo {

// What orvalo-render's import module offers: birthdays and events from .ics and .vcf files.
// The iCalendar library and the Unicode libraries under it are loaded only by runs that
// import.
struct ImportModule {
    ModuleMark mark;
    // startMonth: the calendar's "Beginn", so the import takes the whole span.
    std::vector<ImportMessage> (*importNoteFiles)(ParameterTable& table,
                                                  const std::vector<std::string>& paths,
                                                  double startMonth) = nullptr;
    std::string (*onOneLine)(const ImportMessage& message) = nullptr;
};

inline constexpr const char* kImportModuleFile = "orvalo-render-import.so";
inline constexpr const char* kImportModuleEntry = "orvalo_render_import_module";

// The module, loaded the first time a run asks for it; nullptr after saying on stderr why
// it cannot be loaded.
const ImportModule* LoadImportModule();

}  // namespace orvalo
