// Feeds arbitrary bytes to the iCalendar and vCard readers, then merges what they found into a
// day-info text and checks that a second merge changes nothing and every note stays one line;
// the same bytes read for a school year give their notes in date order.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "import/day_info_merge.h"
#include "import/note_file_import.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const orvalo::ImportedFile file = orvalo::ReadNoteBytes(bytes, 2027);
    for (const orvalo::DayNote& note : file.notes)
        if (note.text.find_first_of("\r\n") != std::string::npos) std::abort();
    // A school year from August reads each date once, from its own year.
    const orvalo::ImportedFile school = orvalo::ReadNoteBytes(bytes, 2027, 8);
    for (std::size_t i = 1; i < school.notes.size(); ++i) {
        const orvalo::DayNote& a = school.notes[i - 1];
        const orvalo::DayNote& b = school.notes[i];
        if (a.month > b.month || (a.month == b.month && a.day > b.day)) std::abort();
    }
    // Typed lines keep their place and text; imported notes only follow them.
    const std::string once = orvalo::MergeDayNotes("3.5 Zahnarzt\r\n24.12 Heiligabend", file.notes);
    if (once.rfind("3.5 Zahnarzt", 0) != 0 ||
        once.find("\r\n24.12 Heiligabend") == std::string::npos)
        std::abort();
    if (orvalo::MergeDayNotes(once, file.notes) != once) std::abort();
    return 0;
}
