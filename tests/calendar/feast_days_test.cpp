#include "calendar/feast_days.h"

#include <gtest/gtest.h>

#include <chrono>
#include <limits>
#include <string>

namespace orvalo {
namespace {

namespace chr = std::chrono;

long long FloorDiv(long long a, long long b) {
    const long long q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}
long long FloorMod(long long a, long long b) { return a - FloorDiv(a, b) * b; }

// Gregorian Easter by the anonymous (Meeus/Jones/Butcher) algorithm, with floor arithmetic so
// that it also runs on for years below zero.
DayMonth ReferenceEaster(long long year) {
    const long long a = FloorMod(year, 19);
    const long long b = FloorDiv(year, 100);
    const long long c = FloorMod(year, 100);
    const long long d = FloorDiv(b, 4);
    const long long e = FloorMod(b, 4);
    const long long f = FloorDiv(b + 8, 25);
    const long long g = FloorDiv(b - f + 1, 3);
    const long long h = FloorMod(19 * a + b - d - g + 15, 30);
    const long long i = FloorDiv(c, 4);
    const long long k = FloorMod(c, 4);
    const long long l = FloorMod(32 + 2 * e + 2 * i - h - k, 7);
    const long long m = FloorDiv(a + 11 * h + 22 * l, 451);
    const long long n = h + l - 7 * m + 114;
    return {static_cast<int>(n % 31 + 1), static_cast<int>(n / 31)};
}

chr::sys_days Days(DayMonth dm, int year) {
    return chr::sys_days{chr::year{year} / chr::month{static_cast<unsigned>(dm.month)} /
                         chr::day{static_cast<unsigned>(dm.day)}};
}

DayMonth FromDays(chr::sys_days days) {
    const chr::year_month_day ymd{days};
    return {static_cast<int>(static_cast<unsigned>(ymd.day())),
            static_cast<int>(static_cast<unsigned>(ymd.month()))};
}

std::string Text(DayMonth dm) {
    return std::to_string(dm.day) + '.' + std::to_string(dm.month) + '.';
}

FeastTable FeastsOf(double year) {
    CurrentDate date{1, 1, year};
    return ComputeFeastTable(date);
}

TEST(ComputeFeastTable, FindsKnownEasterSundays) {
    struct Case {
        double year;
        DayMonth easter;
    };
    const Case cases[] = {
        {2021, {4, 4}},
        {2008, {23, 3}},
        {2038, {25, 4}},
        {2000, {23, 4}},
        {2022, {17, 4}},
        {1960, {17, 4}},
        {1961, {2, 4}},
        {2051, {2, 4}},
        {2024, {31, 3}},
        {2025, {20, 4}},
        {1943, {25, 4}},
        {1954, {18, 4}},
        // Outside 1894..2203 the short table of full moons would go wrong.
        {1818, {22, 3}},
        {1886, {25, 4}},
        {2285, {22, 3}},
        {1583, {10, 4}},
        {1700, {11, 4}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Text(FeastsOf(c.year).Ostersonntag), Text(c.easter)) << c.year;
    }
}

// The short 19-year table stays in force where it is right, and its full moon is then the
// one the table was made from.
TEST(PaschalFullMoon, ShortTableHoldsFrom1894To2203) {
    const DayMonth moons[19] = {{14, 4}, {3, 4},  {23, 3}, {11, 4}, {31, 3}, {18, 4}, {8, 4},
                                {28, 3}, {16, 4}, {5, 4},  {25, 3}, {13, 4}, {2, 4},  {22, 3},
                                {10, 4}, {30, 3}, {17, 4}, {7, 4},  {27, 3}};
    for (int year = 1894; year <= 2203; ++year) {
        const DayMonth expected = moons[year % 19];
        ASSERT_EQ(Text(PaschalFullMoon(year)), Text(expected)) << year;
        // Easter is the Sunday after it, a week later when it is a Sunday itself.
        const chr::sys_days moon = Days(expected, year);
        const unsigned w = chr::weekday{moon}.c_encoding();
        const DayMonth easter = FromDays(moon + chr::days{7 - w});
        ASSERT_EQ(Text(FeastsOf(year).Ostersonntag), Text(easter)) << year;
    }
    EXPECT_EQ(Text(PaschalFullMoon(2021)), "28.3.");  // a Sunday: Easter a week later
}

TEST(ComputeFeastTable, EasterIsTheGregorianOneFrom1583To4099) {
    for (int year = 1583; year <= 4099; ++year) {
        const FeastTable t = FeastsOf(year);
        ASSERT_EQ(Text(t.Ostersonntag), Text(ReferenceEaster(year))) << year;
        // The full moon kept in the table is the one Easter follows.
        const chr::sys_days moon = Days(t.PaschalFullMoon, year);
        const chr::sys_days easter = Days(t.Ostersonntag, year);
        ASSERT_EQ(chr::weekday{easter}, chr::Sunday) << year;
        ASSERT_GE((easter - moon).count(), 1) << year;
        ASSERT_LE((easter - moon).count(), 7) << year;
    }
}

TEST(ComputeFeastTable, EarlyNegativeAndFarYearsUseTheSameGregorianRule) {
    for (long long year = -3000; year < 1583; ++year) {
        ASSERT_EQ(Text(FeastsOf(static_cast<double>(year)).Ostersonntag),
                  Text(ReferenceEaster(year)))
            << year;
    }
    const long long far[] = {5700000LL + 2024, 123456789012LL, -987654321098LL, 4000000000000001LL};
    for (long long year : far) {
        for (long long y = year; y < year + 40; ++y) {
            ASSERT_EQ(Text(FeastsOf(static_cast<double>(y)).Ostersonntag), Text(ReferenceEaster(y)))
                << y;
        }
    }
    const double extremes[] = {1e300, -1e300, std::numeric_limits<double>::max(),
                               std::numeric_limits<double>::infinity(),
                               std::numeric_limits<double>::quiet_NaN()};
    for (double year : extremes) {
        const FeastTable t = FeastsOf(year);
        const bool march =
            t.Ostersonntag.month == 3 && t.Ostersonntag.day >= 22 && t.Ostersonntag.day <= 31;
        const bool april =
            t.Ostersonntag.month == 4 && t.Ostersonntag.day >= 1 && t.Ostersonntag.day <= 25;
        EXPECT_TRUE(march || april) << year << ": " << Text(t.Ostersonntag);
        EXPECT_EQ(t.Advent[3].month, 12);
        EXPECT_GE(t.Advent[3].day, 18);
        EXPECT_LE(t.Advent[3].day, 24);
    }
}

// Every feast hangs on Easter or on 24 December the same way in every year.
TEST(ComputeFeastTable, FeastsKeepTheirDistanceToEasterAndChristmasEve) {
    for (int year = 1583; year <= 4099; ++year) {
        const FeastTable t = FeastsOf(year);
        const chr::sys_days easter = Days(t.Ostersonntag, year);
        struct Offset {
            DayMonth feast;
            int days;
            const char* name;
        };
        const Offset offsets[] = {
            {t.Ostermontag, 1, "Ostermontag"},         {t.Karfreitag, -2, "Karfreitag"},
            {t.Karsamstag, -1, "Karsamstag"},          {t.ChristiHimmelfahrt, 39, "Himmelfahrt"},
            {t.Rosenmontag, -48, "Rosenmontag"},       {t.Fastnacht, -47, "Fastnacht"},
            {t.Aschermittwoch, -46, "Aschermittwoch"}, {t.Pfingstsonntag, 49, "Pfingstsonntag"},
            {t.Pfingstmontag, 50, "Pfingstmontag"},    {t.Fronleichnam, 60, "Fronleichnam"},
        };
        for (const Offset& o : offsets) {
            ASSERT_EQ(Text(o.feast), Text(FromDays(easter + chr::days{o.days})))
                << o.name << ' ' << year;
        }
        const chr::sys_days eve = Days({24, 12}, year);
        const chr::sys_days fourth = eve - chr::days{chr::weekday{eve}.c_encoding()};
        for (int i = 0; i < 4; ++i) {
            ASSERT_EQ(Text(t.Advent[i]), Text(FromDays(fourth - chr::weeks{3 - i}))) << year;
        }
        ASSERT_EQ(Text(t.Totensonntag), Text(FromDays(fourth - chr::weeks{4}))) << year;
        ASSERT_EQ(Text(t.BussUndBettag), Text(FromDays(fourth - chr::days{32}))) << year;
    }
}

TEST(ComputeFeastTable, FeastsFallRightInYearsWhereTheyMeetLeapDaysAndMonthEnds) {
    const FeastTable y2022 = FeastsOf(2022);
    EXPECT_EQ(Text(y2022.Rosenmontag), "28.2.");
    EXPECT_EQ(Text(y2022.Fastnacht), "1.3.");
    EXPECT_EQ(Text(y2022.Aschermittwoch), "2.3.");
    EXPECT_EQ(Text(FeastsOf(1960).Rosenmontag), "29.2.");
    for (double year : {1961.0, 2051.0}) {
        const FeastTable t = FeastsOf(year);
        EXPECT_EQ(Text(t.Karfreitag), "31.3.") << year;
        EXPECT_EQ(Text(t.Karsamstag), "1.4.") << year;
    }
    const FeastTable y2023 = FeastsOf(2023);
    EXPECT_EQ(Text(y2023.BussUndBettag), "22.11.");
    EXPECT_EQ(Text(y2023.Totensonntag), "26.11.");
    EXPECT_EQ(Text(y2023.Advent[0]), "3.12.");
    EXPECT_EQ(Text(y2023.Advent[3]), "24.12.");
    EXPECT_EQ(Text(FeastsOf(2024).BussUndBettag), "20.11.");
    const FeastTable y2008 = FeastsOf(2008);
    EXPECT_EQ(Text(y2008.ChristiHimmelfahrt), "1.5.");
    EXPECT_EQ(Text(y2008.Pfingstsonntag), "11.5.");
    EXPECT_EQ(Text(y2008.Fronleichnam), "22.5.");
}

TEST(ComputeFeastTable, LeavesTheWorkingDateOnTheFourthAdvent) {
    CurrentDate date{5, 7, 2024};
    const FeastTable t = ComputeFeastTable(date);
    EXPECT_EQ(date.day, 22);
    EXPECT_EQ(date.month, 12);
    EXPECT_EQ(date.year, 2024);
    EXPECT_EQ(Text(t.Advent[3]), "22.12.");
}

// Holiday lookups ------------------------------------------------------------------------

struct Switch {
    int entry;
    const char* text;
};

HolidayChoices Choices(std::initializer_list<Switch> switches) {
    HolidayChoices choices;
    for (const Switch& s : switches) choices.SetEntry(s.entry, s.text);
    return choices;
}

struct NameCase {
    double day, month, year;
    std::string_view name;
};

TEST(HolidayName, NamesEveryHolidayWhenAllAreMarked) {
    const HolidayChoices all;  // empty switches count as marked
    const NameCase cases[] = {
        {1, 1, 2024, "Neujahr"},
        {6, 1, 2024, "Hl. Drei Könige"},
        {29, 3, 2024, "Karfreitag"},
        {30, 3, 2024, "Karsamstag"},
        {31, 3, 2024, "Ostersonntag"},
        {1, 4, 2024, "Ostermontag"},
        {1, 5, 2024, "Maifeiertag"},
        {9, 5, 2024, "Christi Himmelfahrt"},
        {19, 5, 2024, "Pfingstsonntag"},
        {20, 5, 2024, "Pfingstmontag"},
        {30, 5, 2024, "Fronleichnam"},
        {15, 8, 2024, "Maria Himmelfahrt"},
        {3, 10, 2024, "Tag d. Dt. Einheit"},
        {1, 11, 2024, "Allerheiligen"},
        {20, 11, 2024, "Buß- und Bettag"},
        {24, 11, 2024, "Totensonntag"},
        {1, 12, 2024, "1. Advent"},
        {8, 12, 2024, "2. Advent"},
        {15, 12, 2024, "3. Advent"},
        {22, 12, 2024, "4. Advent"},
        {25, 12, 2024, "Weihnachten"},
        {26, 12, 2024, "Weihnachten"},
        {24, 12, 2023, "4. Adv. Hl. Abend"},
        {24, 12, 2024, ""},
        {6, 12, 2024, ""},
        {2, 1, 2024, ""},
        {12, 2, 2024, ""},
        {31, 12, 2024, ""},
    };
    for (const NameCase& c : cases) {
        const CurrentDate date{c.day, c.month, c.year};
        EXPECT_EQ(HolidayName(date, FeastsOf(c.year), all), c.name)
            << c.day << '.' << c.month << '.' << c.year;
    }
}

TEST(HolidayName, OnlyTheExactWordNeinUnmarks) {
    struct Case {
        double day, month;
        int entry;
    };
    const Case cases[] = {
        {1, 1, 1},    {6, 1, 2},   {29, 3, 3},   {30, 3, 4},   {31, 3, 5},
        {1, 4, 6},    {1, 5, 7},   {9, 5, 8},    {19, 5, 9},   {20, 5, 10},
        {30, 5, 11},  {15, 8, 12}, {3, 10, 13},  {1, 11, 14},  {20, 11, 15},
        {24, 11, 16}, {1, 12, 17}, {22, 12, 17}, {25, 12, 19}, {26, 12, 19},
    };
    const FeastTable feasts = FeastsOf(2024);
    for (const Case& c : cases) {
        const CurrentDate date{c.day, c.month, 2024};
        const HolidayChoices off = Choices({{c.entry, "nein"}});
        EXPECT_EQ(HolidayName(date, feasts, off), "") << c.day << '.' << c.month;
        for (const char* on : {"ja", "", "Nein", "nein "}) {
            const HolidayChoices choices = Choices({{c.entry, on}});
            EXPECT_NE(HolidayName(date, feasts, choices), "") << c.day << '.' << c.month << on;
        }
    }
}

TEST(HolidayName, TheFirstMatchingTestDecidesEvenWhenSwitchedOff) {
    const FeastTable y2008 = FeastsOf(2008);
    const CurrentDate mayDay{1, 5, 2008};  // also Christi Himmelfahrt
    EXPECT_EQ(HolidayName(mayDay, y2008, HolidayChoices{}), "Maifeiertag");
    EXPECT_EQ(HolidayName(mayDay, y2008, Choices({{7, "nein"}})), "");
    EXPECT_EQ(HolidayName(mayDay, y2008, Choices({{7, "nein"}, {8, "ja"}})), "");

    // Made-up tables in which feasts fall together show the order of the chain.
    FeastTable t;
    t.Ostersonntag = {10, 4};
    t.Karfreitag = {10, 4};
    t.Fronleichnam = {12, 4};
    t.Pfingstsonntag = {12, 4};
    t.BussUndBettag = {15, 8};
    t.Totensonntag = {5, 11};
    t.Advent[0] = {5, 11};
    t.Pfingstmontag = {20, 1};  // January knows only its two fixed holidays
    t.Karsamstag = {20, 7};     // the summer chain has no Easter feasts
    t.ChristiHimmelfahrt = {1, 5};
    const CurrentDate apr10{10, 4, 2024};
    EXPECT_EQ(HolidayName(apr10, t, HolidayChoices{}), "Ostersonntag");
    EXPECT_EQ(HolidayName(apr10, t, Choices({{5, "nein"}})), "");
    const CurrentDate apr12{12, 4, 2024};
    EXPECT_EQ(HolidayName(apr12, t, HolidayChoices{}), "Fronleichnam");
    EXPECT_EQ(HolidayName(apr12, t, Choices({{11, "nein"}})), "");
    const CurrentDate aug15{15, 8, 2024};
    EXPECT_EQ(HolidayName(aug15, t, Choices({{12, "nein"}})), "");
    const CurrentDate nov5{5, 11, 2024};
    EXPECT_EQ(HolidayName(nov5, t, HolidayChoices{}), "Totensonntag");
    EXPECT_EQ(HolidayName(nov5, t, Choices({{16, "nein"}})), "");
    EXPECT_EQ(HolidayName(CurrentDate{20, 1, 2024}, t, HolidayChoices{}), "");
    EXPECT_EQ(HolidayName(CurrentDate{20, 7, 2024}, t, HolidayChoices{}), "");
    EXPECT_EQ(HolidayName(CurrentDate{1, 5, 2024}, t, Choices({{7, "nein"}})), "");
}

TEST(HolidayName, ChristmasEveSwitchChangesNothing) {
    const FeastTable y2023 = FeastsOf(2023);
    const CurrentDate eve{24, 12, 2023};
    const HolidayChoices choices = Choices({{18, "nein"}});
    EXPECT_EQ(HolidayName(eve, y2023, choices), "4. Adv. Hl. Abend");
    EXPECT_EQ(HolidayName(eve, y2023, Choices({{17, "nein"}})), "");
    EXPECT_EQ(NamedDay(eve, y2023), "Heiliger Abend");
}

TEST(HolidayName, NamesTheUsersOwnDaysWhenSwitchedOn) {
    const FeastTable feasts = FeastsOf(2024);
    struct Case {
        std::initializer_list<Switch> switches;
        double day, month;
        std::string_view name;
    };
    const Case cases[] = {
        // First user day on and matching.
        {{{41, "ja"}, {42, "Omas Geburtstag"}, {43, "5"}, {44, "7"}}, 5, 7, "Omas Geburtstag"},
        // Day and month are read as numbers and compared as whole numbers.
        {{{41, "ja"}, {42, "A"}, {43, "05"}, {44, " 7."}}, 5, 7, "A"},
        {{{41, "ja"}, {42, "A"}, {43, "5abc"}, {44, "7.9"}}, 5, 7, "A"},
        {{{41, "ja"}, {42, "A"}, {43, "x"}, {44, "7"}}, 5, 7, ""},
        {{{41, "ja"}, {42, "A"}, {43, ""}, {44, ""}}, 5, 7, ""},
        // Only the exact word "ja" switches a user day on.
        {{{41, "Ja"}, {42, "A"}, {43, "5"}, {44, "7"}}, 5, 7, ""},
        {{{41, ""}, {42, "A"}, {43, "5"}, {44, "7"}}, 5, 7, ""},
        // While the first is on, the second is never looked at.
        {{{41, "ja"}, {42, "A"}, {43, "1"}, {44, "1"}, {45, "ja"}, {46, "B"}, {47, "5"}, {48, "7"}},
         5,
         7,
         ""},
        {{{41, "ja"}, {42, "A"}, {43, "5"}, {44, "7"}, {45, "ja"}, {46, "B"}, {47, "5"}, {48, "7"}},
         5,
         7,
         "A"},
        {{{41, "nein"},
          {42, "A"},
          {43, "5"},
          {44, "7"},
          {45, "ja"},
          {46, "B"},
          {47, "5"},
          {48, "7"}},
         5,
         7,
         "B"},
        {{{45, "ja"}, {46, "B"}, {47, "5"}, {48, "7"}}, 5, 7, "B"},
        {{{45, "jaa"}, {46, "B"}, {47, "5"}, {48, "7"}}, 5, 7, ""},
        // A user day replaces a holiday, also one switched off.
        {{{41, "ja"}, {42, "Mein Tag"}, {43, "25"}, {44, "12"}}, 25, 12, "Mein Tag"},
        {{{19, "nein"}, {41, "ja"}, {42, "Mein Tag"}, {43, "25"}, {44, "12"}}, 25, 12, "Mein Tag"},
        {{{45, "ja"}, {46, "Ferien"}, {47, "1"}, {48, "1"}}, 1, 1, "Ferien"},
        {{{41, "ja"}, {42, "Mein Tag"}, {43, "24"}, {44, "12"}}, 25, 12, "Weihnachten"},
    };
    for (const Case& c : cases) {
        const HolidayChoices choices = Choices(c.switches);
        const CurrentDate date{c.day, c.month, 2024};
        EXPECT_EQ(HolidayName(date, feasts, choices), c.name) << c.day << '.' << c.month;
    }
    // The name is the user's own text, not a copy of it.
    const HolidayChoices choices = Choices({{41, "ja"}, {42, "Jubiläum"}, {43, "3"}, {44, "3"}});
    const std::string_view name = HolidayName(CurrentDate{3, 3, 2024}, feasts, choices);
    EXPECT_EQ(name.data(), choices.Entry(42).data());
}

// Frauentag (20), Reformationstag (21) and Weltkindertag (22) are on only when exactly "ja",
// so parameter files from before them, whose entries beyond 19 are empty, print as before.
TEST(HolidayName, AddedHolidaysNeedAnExactJa) {
    struct Case {
        std::initializer_list<Switch> switches;
        double day, month, year;
        std::string_view name;
    };
    const Case cases[] = {
        {{{20, "ja"}}, 8, 3, 2024, "Frauentag"},
        {{{20, "ja"}}, 8, 3, 2019, "Frauentag"},
        {{{20, "ja"}}, 8, 3, 2018, ""},  // a holiday from 2019 on
        {{{20, ""}}, 8, 3, 2024, ""},
        {{{20, "Ja"}}, 8, 3, 2024, ""},
        {{{21, "ja"}}, 31, 10, 2024, "Reformationstag"},
        {{{21, "ja"}}, 31, 10, 2017, "Reformationstag"},
        {{{21, "jaa"}}, 31, 10, 2024, ""},
        {{}, 31, 10, 2024, ""},
        {{{22, "ja"}}, 20, 9, 2024, "Weltkindertag"},
        {{{22, "ja"}}, 20, 9, 2018, ""},
        {{{22, "nein"}}, 20, 9, 2024, ""},
        // Neighbours keep their own names.
        {{{20, "ja"}, {21, "ja"}, {22, "ja"}}, 1, 11, 2024, "Allerheiligen"},
        {{{20, "ja"}, {21, "ja"}, {22, "ja"}}, 9, 3, 2024, ""},
        {{{20, "ja"}, {21, "ja"}, {22, "ja"}}, 30, 10, 2024, ""},
        // A matching user day replaces them like any holiday.
        {{{21, "ja"}, {41, "ja"}, {42, "Halloween"}, {43, "31"}, {44, "10"}},
         31,
         10,
         2024,
         "Halloween"},
        {{{20, "ja"}, {45, "ja"}, {46, "Geburtstag"}, {47, "8"}, {48, "3"}},
         8,
         3,
         2024,
         "Geburtstag"},
    };
    for (const Case& c : cases) {
        const CurrentDate date{c.day, c.month, c.year};
        EXPECT_EQ(HolidayName(date, FeastsOf(c.year), Choices(c.switches)), c.name)
            << c.day << '.' << c.month << '.' << c.year;
    }
}

TEST(NamedDay, NamesTheUnswitchedDays) {
    const NameCase cases[] = {
        {24, 12, 2024, "Heiliger Abend"},
        {6, 12, 2024, "Nikolaus"},
        {31, 12, 2024, "Silvester"},
        {2, 11, 2024, "Allerseelen"},
        {12, 2, 2024, "Rosenmontag"},
        {13, 2, 2024, "Fastnacht"},
        {14, 2, 2024, "Aschermittwoch"},
        {28, 2, 2022, "Rosenmontag"},
        {1, 3, 2022, "Fastnacht"},
        {2, 3, 2022, "Aschermittwoch"},
        {29, 2, 1960, "Rosenmontag"},
        {25, 12, 2024, ""},
        {1, 1, 2024, ""},
        {31, 3, 2024, ""},
        {24, 11, 2024, ""},
        {2, 10, 2024, ""},
    };
    for (const NameCase& c : cases) {
        const CurrentDate date{c.day, c.month, c.year};
        EXPECT_EQ(NamedDay(date, FeastsOf(c.year)), c.name)
            << c.day << '.' << c.month << '.' << c.year;
    }
    // Carnival is named only in months 1 to 4, whatever the table says.
    FeastTable t;
    t.Rosenmontag = {6, 5};
    t.Aschermittwoch = {24, 12};
    EXPECT_EQ(NamedDay(CurrentDate{6, 5, 2024}, t), "");
    EXPECT_EQ(NamedDay(CurrentDate{24, 12, 2024}, t), "Heiliger Abend");
}

}  // namespace
}  // namespace orvalo
