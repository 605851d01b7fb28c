#include "import/note_file_import.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <optional>

#include "calendar/calendar_span.h"
#include "document/file_bytes.h"
#include "document/number_text.h"
#include "import/day_info_merge.h"
#include "import/icalendar_reader.h"
#include "import/vcard_reader.h"

namespace orvalo {

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (std::toupper(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    return true;
}

std::optional<ImportFileKind> KindOf(std::string_view bytes) {
    if (bytes.substr(0, kByteOrderMark.size()) == kByteOrderMark)
        bytes.remove_prefix(kByteOrderMark.size());
    const std::size_t first = bytes.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) return std::nullopt;
    bytes.remove_prefix(first);
    std::string_view line = bytes.substr(0, bytes.find_first_of("\r\n"));
    while (!line.empty() && (line.back() == ' ' || line.back() == '\t')) line.remove_suffix(1);
    if (line.size() == 15 && StartsWithNoCase(line, "BEGIN:VCALENDAR"))
        return ImportFileKind::ICalendar;
    if (line.size() == 11 && StartsWithNoCase(line, "BEGIN:VCARD")) return ImportFileKind::VCard;
    return std::nullopt;
}

ImportOutcome ReadWhole(const std::string& path, std::string& bytes) {
    switch (ReadRegularFile(path, static_cast<std::size_t>(kMaxImportFileBytes), bytes)) {
        case ReadResult::Ok:
            return ImportOutcome::Read;
        case ReadResult::Missing:
            return ImportOutcome::Missing;
        case ReadResult::TooLarge:
            return ImportOutcome::TooLarge;
        default:
            return ImportOutcome::NotReadable;
    }
}

std::string MessageText(const std::string& path, ImportOutcome outcome, const std::string& year) {
    const std::string file = "Die Datei|" + path + "|";
    switch (outcome) {
        case ImportOutcome::Missing:
            return file + "wurde nicht gefunden.";
        case ImportOutcome::NotReadable:
            return file + "kann nicht gelesen werden.";
        case ImportOutcome::TooLarge:
            return file + "ist zu groß für den Import.";
        case ImportOutcome::NotCalendarData:
            return file + "ist keine iCalendar- oder vCard-Datei.";
        case ImportOutcome::NoYear:
            return file + "enthält Termine; bitte zuerst ein Kalenderjahr von " +
                   NumText(kFirstEventYear) + " bis " + NumText(kLastEventYear) + " eintragen.";
        case ImportOutcome::Read:
            break;
    }
    return file + "enthält keine Termine oder Geburtstage für " + year + ".";
}

// The parts of a read file that were left out, each said once.
std::vector<std::string> LeftOutTexts(const std::string& path, const ImportedFile& imported,
                                      const std::string& year) {
    const std::string file = "Die Datei|" + path + "|";
    std::vector<std::string> texts;
    if (imported.overlongLines > 0)
        texts.push_back(file + "enthält " + NumText(imported.overlongLines) +
                        (imported.overlongLines == 1 ? " überlange Zeile; sie wurde"
                                                     : " überlange Zeilen; sie wurden") +
                        " übergangen.");
    if (imported.tooMuchWork)
        texts.push_back(file +
                        "enthält zu viele Wiederholungen; nicht alle Termine wurden übernommen.");
    if (imported.tooManyNotes)
        texts.push_back(file + "enthält mehr als " + NumText(static_cast<int>(kMaxNotesPerFile)) +
                        " Termine für " + year + "; nur die ersten " +
                        NumText(static_cast<int>(kMaxNotesPerFile)) + " wurden übernommen.");
    return texts;
}

// The birthdays of the months from startMonth on in the year, and of the months before it in
// the next year, each with the age reached then.
std::vector<DayNote> SpanBirthdayNotes(const std::vector<VCardContact>& contacts, int year,
                                       int startMonth) {
    if (startMonth == 1) return BirthdayNotes(contacts, year);
    std::vector<DayNote> notes;
    for (DayNote& n : BirthdayNotes(contacts, year))
        if (n.month >= startMonth) notes.push_back(std::move(n));
    for (DayNote& n : BirthdayNotes(contacts, year + 1))
        if (n.month < startMonth) notes.push_back(std::move(n));
    SortDayNotes(notes);
    return notes;
}

}  // namespace

ImportedFile ReadNoteBytes(std::string_view bytes, int year, int startMonth) {
    if (startMonth < 1 || startMonth > 12) startMonth = 1;
    ImportedFile file;
    const std::optional<ImportFileKind> kind = KindOf(bytes);
    if (!kind) {
        file.outcome = ImportOutcome::NotCalendarData;
    } else if (*kind == ImportFileKind::VCard) {
        file.kind = ImportFileKind::VCard;
        file.notes = SpanBirthdayNotes(ReadVCards(bytes), year, startMonth);
    } else if (year < kFirstEventYear || year > kLastEventYear) {
        file.outcome = ImportOutcome::NoYear;
    } else {
        EventReading reading = ReadEvents(bytes, year, startMonth);
        file.notes = std::move(reading.notes);
        file.tooMuchWork = reading.tooMuchWork;
        file.tooManyNotes = reading.tooManyNotes;
        file.overlongLines = reading.overlongLines;
    }
    return file;
}

ImportedFile ReadNoteFile(const std::string& path, int year, int startMonth) {
    std::string bytes;
    const ImportOutcome outcome = ReadWhole(path, bytes);
    if (outcome != ImportOutcome::Read) {
        ImportedFile refused;
        refused.outcome = outcome;
        return refused;
    }
    return ReadNoteBytes(bytes, year, startMonth);
}

std::string OnOneLine(const ImportMessage& message) {
    std::string line = message.text;
    std::replace(line.begin(), line.end(), '|', ' ');
    return line;
}

ImportReport ImportNoteFilesReporting(ParameterTable& table, const std::vector<std::string>& paths,
                                      double startMonth) {
    const int year = TruncToInt(Val(table.Slot(slot::kYear)));
    const CalendarSpan span(year, startMonth);
    // "2027", or "2027/28" for a school year.
    const std::string yearText = span.YearText();
    ImportReport report;
    std::vector<DayNote> notes;
    for (const std::string& path : paths) {
        ImportedFile file = ReadNoteFile(path, year, span.StartMonth());
        const int source = static_cast<int>(report.files.size());
        ImportedFileYield& yield = report.files.emplace_back();
        yield.path = path;
        yield.outcome = file.outcome;
        yield.read = static_cast<int>(file.notes.size());
        yield.kind = file.kind;
        if (file.outcome != ImportOutcome::Read || file.notes.empty())
            report.messages.push_back(
                {file.outcome != ImportOutcome::Read, MessageText(path, file.outcome, yearText)});
        for (std::string& text : LeftOutTexts(path, file, yearText))
            report.messages.push_back({false, std::move(text)});
        for (DayNote& note : file.notes) note.source = source;
        notes.insert(notes.end(), std::make_move_iterator(file.notes.begin()),
                     std::make_move_iterator(file.notes.end()));
    }
    if (notes.empty()) return report;
    SortDayNotes(notes);
    std::vector<bool> taken;
    table.SetSlot(slot::kDayInfo, MergeDayNotes(table.Slot(slot::kDayInfo), notes, &taken));
    for (std::size_t n = 0; n < notes.size(); ++n)
        if (taken[n]) ++report.files[static_cast<std::size_t>(notes[n].source)].added;
    return report;
}

std::vector<ImportMessage> ImportNoteFiles(ParameterTable& table,
                                           const std::vector<std::string>& paths,
                                           double startMonth) {
    return ImportNoteFilesReporting(table, paths, startMonth).messages;
}

}  // namespace orvalo
