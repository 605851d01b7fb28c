#pragma once

// One place that makes the calendar documents the layout tests print:
//   Document doc = test::CalendarDocument(2, 2027).Heading("Tischkalender").Colour(true);

#include <string>

#include "document/document.h"

namespace orvalo::test {

inline std::string OnOff(bool on) { return std::string(on ? kOn : kOff); }

// A new document of a product and year; what is not set stays as a new document has it (a
// switch empty, which reads as off).
class CalendarDocument {
  public:
    CalendarDocument(int kind, int year) {
        doc_.table.SetSlot(slot::kCalendarKind, std::to_string(kind));
        doc_.table.SetSlot(slot::kYear, std::to_string(year));
    }
    CalendarDocument& Heading(std::string text) { return Slot(slot::kHeading, std::move(text)); }
    CalendarDocument& BottomLine(std::string text) {
        return Slot(slot::kBottomLine, std::move(text));
    }
    CalendarDocument& DayInfo(std::string text) { return Slot(slot::kDayInfo, std::move(text)); }
    CalendarDocument& Colour(bool on) {
        doc_.ColourPrinting = OnOff(on);
        return *this;
    }
    CalendarDocument& Holidays(bool on) {
        doc_.PrintHolidays = OnOff(on);
        return *this;
    }
    CalendarDocument& Biorhythm(bool on) { return Slot(slot::kBiorhythm, OnOff(on)); }
    // Born 10.3.1990, for the biorhythm.
    CalendarDocument& Birthday() {
        Slot(slot::kBirthDay, "10");
        Slot(slot::kBirthMonth, "3");
        return Slot(slot::kBirthYear, "1990");
    }
    // All nineteen holidays of the holiday window ticked.
    CalendarDocument& EveryHolidayChosen() {
        for (int k = 1; k <= 19; ++k) doc_.holidayChoices.SetEntry(k, "ja");
        return *this;
    }

    operator Document() const { return doc_; }

  private:
    CalendarDocument& Slot(int n, std::string text) {
        doc_.table.SetSlot(n, std::move(text));
        return *this;
    }

    Document doc_;
};

}  // namespace orvalo::test
