#include "calendar/date_arithmetic.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <limits>
#include <string>

namespace orvalo {
namespace {

namespace chr = std::chrono;

constexpr std::string_view kTexts[] = {"So", "Mo", "Di", "Mi", "Do", "Fr", "Sa"};

chr::year_month_day Ymd(int year, int month, int day) {
    return chr::year{year} / chr::month{static_cast<unsigned>(month)} /
           chr::day{static_cast<unsigned>(day)};
}

TEST(Weekday, KnownDatesGiveTheirWeekday) {
    struct Case {
        double day, month, year;
        int number;
        std::string_view text;
    };
    const Case cases[] = {
        {1, 1, 2000, 6, "Sa"},   {1, 1, 1900, 1, "Mo"},   {31, 12, 1999, 5, "Fr"},
        {29, 2, 2000, 2, "Di"},  {31, 1, 2024, 3, "Mi"},  {31, 3, 2024, 0, "So"},
        {31, 12, 2024, 2, "Di"}, {15, 10, 1582, 5, "Fr"}, {1, 1, 1600, 6, "Sa"},
        {1, 3, 2100, 1, "Mo"},   {28, 2, 2100, 0, "So"},  {1, 1, 9999, 5, "Fr"},
    };
    for (const Case& c : cases) {
        CurrentDate date{c.day, c.month, c.year};
        EXPECT_EQ(WeekdayText(date), c.text) << c.day << '.' << c.month << '.' << c.year;
        EXPECT_EQ(WeekdayNumber(date), c.number) << c.day << '.' << c.month << '.' << c.year;
    }
}

TEST(Weekday, DatesThatDoNotExistHaveNoWeekdayText) {
    struct Case {
        double day, month, year;
    };
    const Case cases[] = {
        {29, 2, 1900}, {29, 2, 2100}, {29, 2, 2023}, {30, 2, 2000},  {31, 2, 2000},
        {31, 4, 2024}, {31, 6, 2024}, {31, 9, 2024}, {31, 11, 2024}, {29.5, 2, 2000},
    };
    for (const Case& c : cases) {
        const CurrentDate date{c.day, c.month, c.year};
        EXPECT_EQ(WeekdayText(date), "") << c.day << '.' << c.month << '.' << c.year;
    }
}

// Every day position a layout can ask for, against the standard library's calendar: the
// weekday of each real date and the empty text for every impossible one.
TEST(Weekday, AgreesWithTheGregorianCalendarFrom1583To9999) {
    for (int year = 1583; year <= 9999; ++year) {
        for (int month = 1; month <= 12; ++month) {
            for (int day = 1; day <= 31; ++day) {
                CurrentDate date{static_cast<double>(day), static_cast<double>(month),
                                 static_cast<double>(year)};
                const std::string_view text = WeekdayText(date);
                const chr::year_month_day ymd = Ymd(year, month, day);
                if (!ymd.ok()) {
                    ASSERT_EQ(text, "") << day << '.' << month << '.' << year;
                    continue;
                }
                const unsigned expected = chr::weekday{chr::sys_days{ymd}}.c_encoding();
                ASSERT_EQ(WeekdayNumber(date), static_cast<int>(expected))
                    << day << '.' << month << '.' << year;
                ASSERT_EQ(text, kTexts[expected]) << day << '.' << month << '.' << year;
            }
        }
    }
}

// Before 1583 and below zero the same rule runs on (astronomical numbering: year 0 is leap).
TEST(Weekday, EarlyAndNegativeYearsFollowTheProlepticCalendar) {
    for (int year = -2000; year < 1583; year += 7) {
        for (int month = 1; month <= 12; ++month) {
            for (int day = 1; day <= 31; ++day) {
                CurrentDate date{static_cast<double>(day), static_cast<double>(month),
                                 static_cast<double>(year)};
                const std::string_view text = WeekdayText(date);
                const chr::year_month_day ymd = Ymd(year, month, day);
                ASSERT_EQ(ymd.ok(), !text.empty()) << day << '.' << month << '.' << year;
                if (!ymd.ok()) continue;
                ASSERT_EQ(WeekdayNumber(date),
                          static_cast<int>(chr::weekday{chr::sys_days{ymd}}.c_encoding()))
                    << day << '.' << month << '.' << year;
            }
        }
    }
}

TEST(Weekday, ExtremeYearsGiveAWeekdayWithoutFailing) {
    const double years[] = {1e300,
                            -1e300,
                            std::numeric_limits<double>::max(),
                            -std::numeric_limits<double>::max(),
                            9.3e18,
                            -9.3e18,
                            std::numeric_limits<double>::infinity(),
                            std::numeric_limits<double>::quiet_NaN(),
                            2024.7};
    for (double year : years) {
        for (double month = 1; month <= 12; ++month) {
            CurrentDate date{28, month, year};
            EXPECT_EQ(WeekdayText(date).size(), 2u) << year;
            EXPECT_GE(WeekdayNumber(date), 0);
            EXPECT_LE(WeekdayNumber(date), 6);
        }
    }
    // Far-away years keep the 400-year cycle of the calendar.
    CurrentDate near{1, 3, 2024};
    CurrentDate far{1, 3, 2024 + 400.0 * 1e12};
    EXPECT_EQ(WeekdayText(near), WeekdayText(far));
    CurrentDate odd{1, 3, 1e15 + 1};  // 1e15 + 1 leaves 201 in the cycle, like 2001
    CurrentDate same{1, 3, 2001};
    EXPECT_EQ(WeekdayText(odd), WeekdayText(same));
}

TEST(Weekday, OddDayAndMonthNumbersDoNotFail) {
    const double values[] = {
        0, -1, 13, 40, 1e300, -1e300, std::numeric_limits<double>::quiet_NaN()};
    for (double day : values) {
        for (double month : values) {
            CurrentDate date{day, month, 2024};
            const std::string_view text = WeekdayText(date);
            EXPECT_TRUE(text.empty() || text.size() == 2);
            EXPECT_GE(WeekdayNumber(date), 0);
            EXPECT_LE(WeekdayNumber(date), 6);
        }
    }
}

TEST(DaysInMonth, GivesEachMonthItsLength) {
    struct Case {
        double month, year;
        int days;
    };
    const Case cases[] = {
        {2, 1996, 29},  {2, 2000, 29},  {2, 1900, 28}, {2, 1999, 28},  {2, 2100, 28},
        {2, 2400, 29},  {2, 0, 29},     {2, -4, 29},   {2, -100, 28},  {2, -1, 28},
        {1, 2023, 31},  {4, 2023, 30},  {6, 2023, 30}, {9, 2023, 30},  {11, 2023, 30},
        {12, 2023, 31}, {13, 2023, 31}, {0, 2023, 31}, {-5, 2023, 31},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DaysInMonth(CurrentDate{1, c.month, c.year}), c.days) << c.month << '/' << c.year;
    }
    for (int year = 1583; year <= 2800; ++year) {
        for (int month = 1; month <= 12; ++month) {
            const auto last =
                chr::year{year} / chr::month{static_cast<unsigned>(month)} / chr::last;
            ASSERT_EQ(
                DaysInMonth(CurrentDate{1, static_cast<double>(month), static_cast<double>(year)}),
                static_cast<int>(static_cast<unsigned>(last.day())))
                << month << '/' << year;
        }
    }
}

struct Shift {
    double day, month, year;
    int n;
    double newDay, newMonth;
};

TEST(AddDays, MovesInsideTheYear) {
    const Shift cases[] = {
        {28, 2, 2024, 7, 6, 3},
        {28, 2, 2023, 7, 7, 3},
        {28, 2, 2000, 1, 29, 2},
        {28, 2, 1900, 1, 1, 3},
        {1, 1, 2023, 0, 1, 1},
        {31, 3, 2023, 7, 7, 4},
        {22, 3, 2024, 60, 21, 5},
        {1, 1, 2023, 364, 31, 12},
        // The year never changes; December runs on into months of 31 days.
        {30, 12, 2023, 5, 4, 13},
        {31, 12, 2023, 31, 31, 13},
        {31, 12, 2023, 32, 1, 14},
        {1, 1, 2023, 400, 5, 14},
    };
    for (const Shift& c : cases) {
        CurrentDate date{c.day, c.month, c.year};
        AddDays(date, c.n);
        EXPECT_EQ(date.day, c.newDay) << c.day << '.' << c.month << '.' << c.year << " + " << c.n;
        EXPECT_EQ(date.month, c.newMonth)
            << c.day << '.' << c.month << '.' << c.year << " + " << c.n;
        EXPECT_EQ(date.year, c.year);
    }
}

TEST(SubtractDays, MovesInsideTheYear) {
    const Shift cases[] = {
        {3, 4, 2023, 3, 31, 3},
        {17, 4, 2022, 48, 28, 2},
        {17, 4, 1960, 48, 29, 2},
        {1, 3, 2023, 1, 28, 2},
        {1, 3, 2024, 1, 29, 2},
        {1, 3, 1900, 1, 28, 2},
        {24, 12, 2023, 32, 22, 11},
        {5, 5, 2023, 0, 5, 5},
        {31, 12, 2023, 364, 1, 1},
        // Below January the months have 31 days.
        {1, 1, 2023, 1, 31, 0},
        {1, 1, 2023, 31, 1, 0},
        {1, 1, 2023, 32, 31, -1},
        {1, 1, 2023, 365, 8, -11},
    };
    for (const Shift& c : cases) {
        CurrentDate date{c.day, c.month, c.year};
        SubtractDays(date, c.n);
        EXPECT_EQ(date.day, c.newDay) << c.day << '.' << c.month << '.' << c.year << " - " << c.n;
        EXPECT_EQ(date.month, c.newMonth)
            << c.day << '.' << c.month << '.' << c.year << " - " << c.n;
        EXPECT_EQ(date.year, c.year);
    }
}

// Inside the year both moves must agree with real date arithmetic for every start and length.
TEST(AddDays, AgreesWithRealDatesWithinTheYear) {
    for (int year : {2023, 2024, 1900, 2000}) {
        const chr::sys_days first{Ymd(year, 1, 1)};
        const chr::sys_days last{Ymd(year, 12, 31)};
        for (chr::sys_days from = first; from <= last; from += chr::days{3}) {
            const chr::year_month_day start{from};
            for (int n = 0; from + chr::days{n} <= last; n += 5) {
                const chr::year_month_day forward{from + chr::days{n}};
                CurrentDate date{static_cast<double>(static_cast<unsigned>(start.day())),
                                 static_cast<double>(static_cast<unsigned>(start.month())),
                                 static_cast<double>(year)};
                AddDays(date, n);
                ASSERT_EQ(date.day, static_cast<unsigned>(forward.day()));
                ASSERT_EQ(date.month, static_cast<unsigned>(forward.month()));
                SubtractDays(date, n);
                ASSERT_EQ(date.day, static_cast<unsigned>(start.day()));
                ASSERT_EQ(date.month, static_cast<unsigned>(start.month()));
            }
        }
    }
}

// A move steps month by month through the lengths of the months; the test walks that literally to
// check the shortcuts taken beyond December and before January.
int LiteralLength(double month, int year) {
    const int m = static_cast<int>(month);
    if (m == 4 || m == 6 || m == 9 || m == 11) return 30;
    if (m == 2) return (year % 4 == 0 && (year % 100 != 0 || year % 400 == 0)) ? 29 : 28;
    return 31;
}

TEST(AddDays, LongMovesMatchTheMonthByMonthWalk) {
    for (int year : {2023, 2024}) {
        for (double month = -3; month <= 16; ++month) {
            for (double day : {1.0, 15.0, 31.0, -40.0, 2.5}) {
                for (int n : {0, 1, 30, 31, 32, 62, 63, 365, 1000, 4321}) {
                    CurrentDate forward{day, month, static_cast<double>(year)};
                    AddDays(forward, n);
                    double d = day + n;
                    double m = month;
                    while (d > LiteralLength(m, year)) {
                        d -= LiteralLength(m, year);
                        m += 1;
                    }
                    ASSERT_EQ(forward.day, d) << day << '.' << month << " + " << n;
                    ASSERT_EQ(forward.month, m) << day << '.' << month << " + " << n;

                    CurrentDate back{day, month, static_cast<double>(year)};
                    SubtractDays(back, n);
                    d = day - n;
                    m = month;
                    while (d < 1) {
                        m -= 1;
                        d += LiteralLength(m, year);
                    }
                    ASSERT_EQ(back.day, d) << day << '.' << month << " - " << n;
                    ASSERT_EQ(back.month, m) << day << '.' << month << " - " << n;
                }
            }
        }
    }
}

TEST(AddDays, ExtremeInputsEndPromptly) {
    constexpr double kInf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double values[] = {1, 12, -1e300, 1e300, 1e308, -1e308, kInf, -kInf, nan};
    const int counts[] = {0, 1, std::numeric_limits<int>::max()};
    for (double day : values) {
        for (double month : values) {
            for (int n : counts) {
                CurrentDate date{day, month, 1e300};
                AddDays(date, n);
                if (std::isfinite(date.day)) {
                    EXPECT_LE(date.day, 31);
                }
                CurrentDate back{day, month, -1e300};
                SubtractDays(back, n);
                if (std::isfinite(back.day)) {
                    EXPECT_GE(back.day, 1);
                }
            }
        }
    }
    CurrentDate date{1, 1, 2023};
    AddDays(date, std::numeric_limits<int>::max());
    EXPECT_GE(date.day, 1);
    EXPECT_LE(date.day, 31);
    EXPECT_GT(date.month, 12);
}

}  // namespace
}  // namespace orvalo
