#pragma once

#include <string>
#include <string_view>

#include "document/parameter_table.h"

namespace orvalo {

// The products, by the value of slot 20.
enum class CalendarKind : int {
    WallHalfYear = 1,
    DeskHalfYear = 2,
    Pocket = 3,
    MonthlyPicture = 4,
    TwoMonthPicture = 5,
    PlannerWeek = 8,
    PlannerFourDays = 9,
    PlannerDay = 10,
};

// The appointment planners print on A5 landscape; every other product on A4.
inline bool IsPlannerKind(int kind) { return kind >= static_cast<int>(CalendarKind::PlannerWeek); }

// How the calendar file writes a switch that is on, and one that is off.
inline constexpr std::string_view kOn = "an";
inline constexpr std::string_view kOff = "aus";

// The whole document state: the table and the values kept beside it.
struct Document {
    ParameterTable table;
    double HorizontalAlignment = 25;
    double VerticalAlignment = 25;
    std::string ColourPrinting;  // kOn = on
    std::string PrintHolidays;   // kOn = on
    std::string FontName1 = "times new roman";
    std::string FontName2 = "times new roman";
    std::string CopyCount = "1";
    // "PDF-Datei": the print goes into a PDF file the user picks; anything else: the printer.
    // Chosen in the printer settings window, not saved.
    std::string PrintTarget;
    double FirstMonth = 1;
    double LastMonth = 12;
    // "Beginn": the month the calendar starts in, kept in the calendar file; 1 = the calendar
    // year, 8 = a school year from August to July.
    double StartMonth = 1;
    HolidayChoices holidayChoices;
    std::string CurrentFileName;

    // The number in slot 20, truncated toward zero.
    int CalendarKindValue() const;
    bool ColourOn() const { return ColourPrinting == kOn; }
    bool HolidaysOn() const { return PrintHolidays == kOn; }
    bool BiorhythmOn() const { return table.Slot(slot::kBiorhythm) == kOn; }
};

}  // namespace orvalo
