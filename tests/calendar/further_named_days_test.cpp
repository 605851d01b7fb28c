#include "calendar/further_named_days.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace orvalo {
namespace {

HolidayChoices FurtherOn() {
    HolidayChoices choices;
    choices.SetEntry(kFurtherNamedDaysEntry, "ja");
    return choices;
}

std::string NamedOn(const HolidayChoices& choices, int day, int month, int year) {
    CurrentDate date{1, 1, static_cast<double>(year)};
    const FeastTable feasts = ComputeFeastTable(date);
    date = CurrentDate{static_cast<double>(day), static_cast<double>(month),
                       static_cast<double>(year)};
    return std::string(NamedDay(date, feasts, choices));
}

TEST(FurtherNamedDays, NameTheirDatesWhereNoNamedDayStands) {
    struct Case {
        int year, day, month;
        const char* name;
    };
    const Case cases[] = {
        {2025, 14, 2, "Valentinstag"},
        {2024, 14, 2, "Aschermittwoch"},  // the older named day stays
        {2025, 27, 2, "Weiberfastnacht"},
        {2008, 31, 1, "Weiberfastnacht"},  // Rosenmontag on 4 February
        {2025, 17, 4, "Gründonnerstag"},
        {2008, 20, 3, "Gründonnerstag"},
        {2025, 30, 3, "Beginn der Sommerzeit"},
        {2016, 27, 3, "Beginn der Sommerzeit"},  // Easter Sunday as well
        {2025, 11, 5, "Muttertag"},
        {2022, 8, 5, "Muttertag"},  // 1 May a Sunday: the second Sunday is the 8th
        {2022, 1, 5, ""},
        {2025, 5, 10, "Erntedankfest"},
        {2023, 1, 10, "Erntedankfest"},
        {2025, 26, 10, "Ende der Sommerzeit"},
        {2024, 27, 10, "Ende der Sommerzeit"},
        {2025, 11, 11, "Martinstag"},
        {2025, 16, 11, "Volkstrauertag"},
        {2023, 19, 11, "Volkstrauertag"},  // Totensonntag 26 November
        {2025, 24, 12, "Heiliger Abend"},
        {2025, 6, 12, "Nikolaus"},
        // Summer time as the clock law had it: until September up to 1995, none before 1980.
        {1985, 31, 3, "Beginn der Sommerzeit"},
        {1985, 29, 9, "Ende der Sommerzeit"},
        {1985, 27, 10, ""},
        {1980, 6, 4, "Beginn der Sommerzeit"},
        {1980, 30, 3, ""},
        {1979, 25, 3, ""},
        {1979, 28, 10, ""},
    };
    const HolidayChoices on = FurtherOn();
    for (const Case& c : cases) {
        EXPECT_EQ(NamedOn(on, c.day, c.month, c.year), c.name)
            << c.day << '.' << c.month << '.' << c.year;
        // Switched off (entry 33 empty or anything but "ja") only the older named days remain.
        CurrentDate date{1, 1, static_cast<double>(c.year)};
        const FeastTable feasts = ComputeFeastTable(date);
        date = CurrentDate{static_cast<double>(c.day), static_cast<double>(c.month),
                           static_cast<double>(c.year)};
        HolidayChoices off;
        off.SetEntry(kFurtherNamedDaysEntry, "Ja");
        EXPECT_EQ(NamedOn(off, c.day, c.month, c.year), std::string(NamedDay(date, feasts)));
        EXPECT_EQ(NamedOn(HolidayChoices{}, c.day, c.month, c.year),
                  std::string(NamedDay(date, feasts)));
    }
}

// Each further day once a year, whatever Easter and the weekdays do; only Valentinstag may
// give way to an older named day, and Weiberfastnacht to Valentinstag (2064, 2075).
TEST(FurtherNamedDays, EachOnceAYear) {
    const HolidayChoices on = FurtherOn();
    for (int year = 1996; year <= 2100; ++year) {
        std::map<std::string, int> count;
        for (int month = 1; month <= 12; ++month)
            for (int day = 1; day <= 31; ++day) {
                const CurrentDate date{static_cast<double>(day), static_cast<double>(month),
                                       static_cast<double>(year)};
                if (WeekdayText(date).empty()) continue;
                ++count[NamedOn(on, day, month, year)];
            }
        const bool valentineTaken = !NamedOn(HolidayChoices{}, 14, 2, year).empty();
        EXPECT_EQ(count["Valentinstag"], valentineTaken ? 0 : 1) << year;
        CurrentDate easter{1, 1, static_cast<double>(year)};
        const DayMonth rosenmontag = ComputeFeastTable(easter).Rosenmontag;
        const bool onValentine = rosenmontag.month == 2 && rosenmontag.day == 18;
        EXPECT_EQ(count["Weiberfastnacht"], onValentine ? 0 : 1) << year;
        for (const char* name :
             {"Gründonnerstag", "Beginn der Sommerzeit", "Muttertag", "Erntedankfest",
              "Ende der Sommerzeit", "Martinstag", "Volkstrauertag"})
            EXPECT_EQ(count[name], 1) << name << ' ' << year;
    }
}

}  // namespace
}  // namespace orvalo
