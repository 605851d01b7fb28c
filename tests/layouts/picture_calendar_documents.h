#pragma once

// Documents of the two picture calendars for their tests. Picture paths are relative to
// tests/data/pictures, which PictureDirectory makes the current directory.

#include <filesystem>
#include <string>

#include "document/document.h"
#include "support/calendar_document.h"

namespace orvalo::picture_test {

// Every kind of month field: pictures of each depth and header, a missing file, an empty
// field and a compressed file.
inline void SetMixedPictures(Document& doc) {
    const char* fields[12] = {"quer24.bmp", "hoch8",     "obenunten.BMP", "v5_32.bmp",
                              "farben16",   "grau4.bmp", "fehlt",         "",
                              "rle.bmp",    "quer24",    "HOCH8.bmp",     "quer24.bmp"};
    for (int m = 1; m <= 12; ++m) doc.table.SetSlot(m, fields[m - 1]);
}

struct PictureCalendarSwitches {
    bool colour = true;
    bool holidays = true;
    bool biorhythm = true;
};

inline Document PictureCalendarDocument(int kind, int year, PictureCalendarSwitches s) {
    // 3 October is a holiday too: the note wins.
    Document doc = test::CalendarDocument(kind, year)
                       .Heading("Familienkalender")
                       .BottomLine("Familie Berger")
                       .DayInfo(
                           "1.1 Neujahrsempfang\r\n6.2 Zahnarzt\r\n3.10 Wanderung im Harz\r\n"
                           "24.12 Heiligabend bei Oma")
                       .Birthday()
                       .Biorhythm(s.biorhythm)
                       .Colour(s.colour)
                       .Holidays(s.holidays);
    SetMixedPictures(doc);
    return doc;
}

// Makes the test pictures the current directory for as long as it lives.
class PictureDirectory {
  public:
    PictureDirectory() : previous_(std::filesystem::current_path()) {
        std::filesystem::current_path(std::string(ORVALO_TEST_DATA) + "/pictures");
    }
    ~PictureDirectory() { std::filesystem::current_path(previous_); }
    PictureDirectory(const PictureDirectory&) = delete;
    PictureDirectory& operator=(const PictureDirectory&) = delete;

  private:
    std::filesystem::path previous_;
};

}  // namespace orvalo::picture_test
