// orvalo-render's import module: birthdays and events from .ics and .vcf files.

#include "import_module.h"

namespace orvalo {

extern "C" __attribute__((visibility("default"))) const ImportModule*
orvalo_render_import_module() {
    static const ImportModule module{kThisBuild, &ImportNoteFiles, &OnOneLine};
    return &module;
}

}  // namespace orvalo
