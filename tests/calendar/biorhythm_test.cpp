#include "calendar/biorhythm.h"

#include <gtest/gtest.h>

#include <chrono>
#include <limits>
#include <random>

namespace orvalo {
namespace {

namespace chr = std::chrono;

TEST(ElapsedDays, CountsTheDaysOfKnownDistances) {
    struct Case {
        Birthday birthday;
        CurrentDate date;
        double n;
    };
    const Case cases[] = {
        {{10, 3, 1990}, {5, 2, 1992}, 697},
        {{10, 3, 1992}, {5, 6, 1992}, 87},
        {{10, 5, 1992}, {5, 6, 1992}, 26},
        {{29, 2, 1992}, {5, 3, 1992}, 5},
        {{10, 3, 1990}, {10, 3, 1990}, 0},
        {{1, 1, 1900}, {1, 1, 2000}, 36524},
        {{1, 1, 2000}, {1, 1, 2400}, 146097},
        {{31, 12, 1999}, {1, 1, 2000}, 1},
        // Before the birthday the same steps run on unchanged; the count is then no distance
        // (the rest of the birth month plus the day of the date).
        {{10, 3, 1992}, {5, 3, 1992}, -5},
        {{10, 5, 1992}, {5, 3, 1992}, 26},
        {{10, 3, 1995}, {5, 3, 1992}, 26},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ElapsedDays(c.birthday, c.date), c.n)
            << c.birthday.day << '.' << c.birthday.month << '.' << c.birthday.year << " -> "
            << c.date.day << '.' << c.date.month << '.' << c.date.year;
    }
}

// The count walked year by year and month by month, with 31 days for any month number other
// than 2, 4, 6, 9 and 11.
int LiteralLength(long long month, long long year) {
    if (month == 4 || month == 6 || month == 9 || month == 11) return 30;
    if (month == 2) return (year % 4 == 0 && (year % 100 != 0 || year % 400 == 0)) ? 29 : 28;
    return 31;
}

double LiteralElapsedDays(long long bd, long long bm, long long by, long long d, long long m,
                          long long y) {
    long long n = 0;
    for (long long year = by + 1; year <= y - 1; ++year)
        n += LiteralLength(2, year) == 28 ? 365 : 366;
    const long long mEnd = by < y ? 12 : m - 1;
    for (long long month = bm + 1; month <= mEnd; ++month) n += LiteralLength(month, by);
    if (m > 1 && mEnd == 12) {
        for (long long month = 1; month <= m - 1; ++month) n += LiteralLength(month, y);
    }
    if (bm == m && by == y) return static_cast<double>(d - bd);
    return static_cast<double>(n + LiteralLength(bm, by) - bd + d);
}

TEST(ElapsedDays, MatchesTheWalkForAnyBirthdayAndDate) {
    std::mt19937 random(20240229);
    std::uniform_int_distribution<int> year(-800, 2800);
    std::uniform_int_distribution<int> near(-2, 2);
    std::uniform_int_distribution<int> month(-2, 15);
    std::uniform_int_distribution<int> day(-3, 40);
    for (int i = 0; i < 20000; ++i) {
        const long long by = year(random);
        // Half of the dates lie in or next to the birth year, where the special cases are.
        const long long y = i % 2 == 0 ? by + near(random) : year(random);
        const long long bm = month(random), m = month(random);
        const long long bd = day(random), d = day(random);
        const Birthday birthday{static_cast<double>(bd), static_cast<double>(bm),
                                static_cast<double>(by)};
        const CurrentDate date{static_cast<double>(d), static_cast<double>(m),
                               static_cast<double>(y)};
        ASSERT_EQ(ElapsedDays(birthday, date), LiteralElapsedDays(bd, bm, by, d, m, y))
            << bd << '.' << bm << '.' << by << " -> " << d << '.' << m << '.' << y;
    }
}

TEST(ElapsedDays, IsTheDayDistanceFromTheBirthdayOn) {
    std::mt19937 random(7);
    std::uniform_int_distribution<int> serial(-200000, 400000);
    std::uniform_int_distribution<int> span(0, 40000);
    for (int i = 0; i < 20000; ++i) {
        const chr::sys_days born{chr::days{serial(random)}};
        const chr::sys_days today = born + chr::days{span(random)};
        const chr::year_month_day b{born}, t{today};
        const Birthday birthday{static_cast<double>(static_cast<unsigned>(b.day())),
                                static_cast<double>(static_cast<unsigned>(b.month())),
                                static_cast<double>(static_cast<int>(b.year()))};
        const CurrentDate date{static_cast<double>(static_cast<unsigned>(t.day())),
                               static_cast<double>(static_cast<unsigned>(t.month())),
                               static_cast<double>(static_cast<int>(t.year()))};
        ASSERT_EQ(ElapsedDays(birthday, date), static_cast<double>((today - born).count()))
            << birthday.day << '.' << birthday.month << '.' << birthday.year;
    }
}

TEST(ElapsedDays, FarBirthYearsNeedNoWalk) {
    // 2 500 000 Gregorian cycles of 146097 days each.
    const Birthday born{1, 1, 2000 - 400.0 * 2500000};
    EXPECT_EQ(ElapsedDays(born, CurrentDate{1, 1, 2000}), 146097.0 * 2500000);
    const Birthday old{1, 1, -999999999};
    EXPECT_GT(ElapsedDays(old, CurrentDate{1, 1, 2024}), 365.0 * 1e9);
}

TEST(Biorhythm, GivesKnownValuesAroundTheBirthday) {
    const Birthday birthday{10, 3, 1990};
    struct Case {
        CurrentDate date;
        BiorhythmValues values;
    };
    const Case cases[] = {
        {{10, 3, 1990}, {15, 15, 15, 15}},
        // A week later Gefühl peaks (a quarter of its 28 days), two weeks later it is back at 15.
        {{17, 3, 1990}, {29, 30, 29, 28}},
        {{24, 3, 1990}, {5, 15, 21, 26}},
        {{31, 3, 1990}, {7, 0, 3, 10}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Biorhythm(birthday, c.date), c.values) << c.date.day << '.' << c.date.month;
    }
}

TEST(Biorhythm, ExtremeInputsStayInRange) {
    constexpr double kMax = std::numeric_limits<double>::max();
    constexpr double kInf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double values[] = {0, 1, -999999999, 1e300, -1e300, kMax, -kMax, kInf, nan};
    for (double a : values) {
        for (double b : values) {
            const Birthday birthdays[] = {{a, 3, b}, {10, a, b}, {a, b, 1990}};
            for (const Birthday& birthday : birthdays) {
                const CurrentDate dates[] = {{5, 6, 2024}, {b, a, 2024}, {5, 6, a}};
                for (const CurrentDate& date : dates) {
                    for (int value : Biorhythm(birthday, date)) {
                        ASSERT_GE(value, 0);
                        ASSERT_LE(value, 30);
                    }
                }
            }
        }
    }
}

}  // namespace
}  // namespace orvalo
