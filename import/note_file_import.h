#pragma once

#include <string>
#include <vector>

#include "document/parameter_table.h"
#include "import/day_note.h"

namespace orvalo {

// Larger files are no calendar export anybody prints from.
inline constexpr long long kMaxImportFileBytes = 16LL * 1024 * 1024;

enum class ImportFileKind { ICalendar, VCard };

enum class ImportOutcome {
    Read,
    Missing,
    NotReadable,  // not a regular file (a folder, a device, a FIFO, also behind a link), no access
    TooLarge,
    NotCalendarData,  // neither BEGIN:VCALENDAR nor BEGIN:VCARD at the start
    NoYear,           // events need a year the import works in
};

struct ImportedFile {
    ImportOutcome outcome = ImportOutcome::Read;
    ImportFileKind kind = ImportFileKind::ICalendar;  // as its first line says
    std::vector<DayNote> notes;
    // What a read file left out: the notes kept are merged all the same.
    bool tooMuchWork = false;
    bool tooManyNotes = false;
    int overlongLines = 0;
};

// Reads one .ics or .vcf file, recognised by its first line, for the year, or for the twelve
// months from startMonth of the year on (each date with its own year's events and ages).
ImportedFile ReadNoteFile(const std::string& path, int year, int startMonth = 1);

// The same for bytes already in memory.
ImportedFile ReadNoteBytes(std::string_view bytes, int year, int startMonth = 1);

// What the user is told about a file: a refusal, that it held nothing for the year, or what of
// it was left out.
struct ImportMessage {
    bool refused = false;
    std::string text;  // "|" separates lines
};

// The message on one line, as a command-line tool prints it: its lines joined by spaces.
std::string OnOneLine(const ImportMessage& message);

// Imports every file into the day-info text of the table (slot 14) for the twelve months the
// calendar covers (the table's year from startMonth, the document's "Beginn", on), in one
// merge; the refused files change nothing. One message per file that was refused or brought
// nothing, and one for each kind of thing a file left out.
std::vector<ImportMessage> ImportNoteFiles(ParameterTable& table,
                                           const std::vector<std::string>& paths,
                                           double startMonth = 1);

// What one file of an import brought: the notes read for the year and those of them that
// were not in the text yet and so joined it.
struct ImportedFileYield {
    std::string path;
    ImportOutcome outcome = ImportOutcome::Read;
    ImportFileKind kind = ImportFileKind::ICalendar;
    int read = 0;
    int added = 0;
};
struct ImportReport {
    std::vector<ImportMessage> messages;
    std::vector<ImportedFileYield> files;  // in the order given
};

// ImportNoteFiles, telling besides what each file brought.
ImportReport ImportNoteFilesReporting(ParameterTable& table, const std::vector<std::string>& paths,
                                      double startMonth = 1);

}  // namespace orvalo
