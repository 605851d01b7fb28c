#include "calendar/week_numbers.h"

#include <gtest/gtest.h>

#include <chrono>
#include <limits>

namespace orvalo {
namespace {

namespace chr = std::chrono;

// The ISO week of a day is the week of its Thursday, counted in the Thursday's year.
int IsoWeek(chr::sys_days day) {
    const chr::weekday wd{day};
    const chr::sys_days thursday = day + chr::days{4 - static_cast<int>(wd.iso_encoding())};
    const chr::sys_days first{chr::year_month_day{thursday}.year() / chr::January / 1};
    return static_cast<int>((thursday - first).count() / 7) + 1;
}

TEST(DinWeekNumber, AgreesWithTheIsoWeekOfEveryDayFrom1583To2800) {
    const chr::sys_days end{chr::year{2801} / chr::January / 1};
    for (chr::sys_days d{chr::year{1583} / chr::January / 1}; d < end; d += chr::days{1}) {
        const chr::year_month_day ymd{d};
        const CurrentDate date{static_cast<double>(static_cast<unsigned>(ymd.day())),
                               static_cast<double>(static_cast<unsigned>(ymd.month())),
                               static_cast<double>(static_cast<int>(ymd.year()))};
        ASSERT_EQ(DinWeekNumber(date), IsoWeek(d))
            << date.day << '.' << date.month << '.' << date.year;
    }
}

TEST(DinWeekNumber, OddYearsGiveAWeekWithoutFailing) {
    for (double year : {1e300, -1e300, std::numeric_limits<double>::infinity(),
                        std::numeric_limits<double>::quiet_NaN(), -5.0, 0.0}) {
        for (double day : {1.0, 31.0}) {
            const int week = DinWeekNumber(CurrentDate{day, day == 1 ? 1.0 : 12.0, year});
            EXPECT_GE(week, 1) << year;
            EXPECT_LE(week, 53) << year;
        }
    }
}

TEST(WeekRuleOf, OnlyMontageCountsMondays) {
    struct Case {
        const char* text;
        WeekRule rule;
    };
    const Case cases[] = {
        {"", WeekRule::Din},        {"DIN", WeekRule::Din},      {"Montage", WeekRule::MondayCount},
        {"montage", WeekRule::Din}, {" Montage", WeekRule::Din}, {"nein", WeekRule::Din}};
    for (const Case& c : cases) {
        HolidayChoices choices;
        choices.SetEntry(30, c.text);
        EXPECT_EQ(WeekRuleOf(choices), c.rule) << '"' << c.text << '"';
    }
}

}  // namespace
}  // namespace orvalo
