#include "calendar/feast_days.h"

#include <cmath>

#include "calendar/holiday_law.h"
#include "calendar/state_presets.h"
#include "document/number_text.h"

namespace orvalo {

namespace {

// Non-finite years count as year 0; fractions of a year are dropped.
double WholeYear(double year) { return std::isfinite(year) ? std::trunc(year) : 0; }

// Floor modulo of a whole-numbered double; exact for every finite value.
double FloorMod(double a, double b) {
    const double r = std::fmod(a, b);
    return r < 0 ? r + b : r;
}

DayMonth MarchDay(long long dayOfMarch) {
    if (dayOfMarch > 31) return {static_cast<int>(dayOfMarch - 31), 4};
    return {static_cast<int>(dayOfMarch), 3};
}

// The short 19-year table of full moons; it gives the right Easter from 1894 to 2203.
DayMonth ShortCycleFullMoon(double year) {
    constexpr int kBase[3] = {14, 4, 24};
    const int g = TruncToInt(FloorMod(year, 19));
    int d = kBase[g % 3] - g;
    if (d == 19) d = 18;
    if (d == 22) d = 23;
    if (d == -12) d = 17;
    if (d < 1) d += 31;
    return {d, d > 19 ? 3 : 4};
}

// The Gregorian ecclesiastical full moon from the epact with its solar and lunar corrections.
// The whole computus repeats every 5 700 000 years, so the year is reduced into one cycle
// first; earlier years, those before 1583 and below zero included, follow the same rule.
DayMonth GregorianFullMoon(double year) {
    constexpr double kEasterCycle = 5700000;
    const long long y = TruncToInt64(FloorMod(year, kEasterCycle)) + 5700000LL;
    const long long golden = y % 19 + 1;
    const long long century = y / 100 + 1;
    const long long solar = 3 * century / 4 - 12;
    const long long lunar = (8 * century + 5) / 25 - 5;
    long long epact = (11 * golden + 20 + lunar - solar) % 30;
    if (epact < 0) epact += 30;
    if ((epact == 25 && golden > 11) || epact == 24) ++epact;
    long long fullMoon = 44 - epact;  // day of March
    if (fullMoon < 21) fullMoon += 30;
    return MarchDay(fullMoon);
}

void SetDate(CurrentDate& date, DayMonth dm) {
    date.day = dm.day;
    date.month = dm.month;
}

DayMonth DateOf(const CurrentDate& date) { return {TruncToInt(date.day), TruncToInt(date.month)}; }

DayMonth Shifted(DayMonth from, double year, int days) {
    CurrentDate date{static_cast<double>(from.day), static_cast<double>(from.month), year};
    if (days >= 0) {
        AddDays(date, days);
    } else {
        SubtractDays(date, -days);
    }
    return DateOf(date);
}

// Frauentag and Weltkindertag became public holidays in 2019, wherever they are one.
constexpr double kFrauentagAndWeltkindertagSince = 2019;

// The fixed date, or a date that never matches before the holiday existed.
DayMonth Since(double firstYear, const CurrentDate& date, DayMonth fixed) {
    return date.year >= firstYear ? fixed : DayMonth{};
}

// A user day: switch, name, day and month as consecutive entries.
bool UserDayMatches(const HolidayChoices& choices, int first, const CurrentDate& date) {
    return choices.Entry(first) == "ja" && std::trunc(Val(choices.Entry(first + 2))) == date.day &&
           std::trunc(Val(choices.Entry(first + 3))) == date.month;
}

// Chain entry: the first matching date decides, and its switch may leave the name empty.
struct Candidate {
    DayMonth date;
    int entry;
    std::string_view name;
};

constexpr int kUserDay1 = ParameterEntryNumber("Eigener Tag 1");
constexpr int kUserDay2 = ParameterEntryNumber("Eigener Tag 2");

}  // namespace

bool DayMonth::Is(const CurrentDate& date) const { return day == date.day && month == date.month; }

DayMonth PaschalFullMoon(double year) {
    const double y = WholeYear(year);
    if (y >= 1894 && y <= 2203) return ShortCycleFullMoon(y);
    return GregorianFullMoon(y);
}

FeastTable ComputeFeastTable(CurrentDate& date) {
    FeastTable t;
    const double year = date.year;
    t.PaschalFullMoon = PaschalFullMoon(year);
    SetDate(date, t.PaschalFullMoon);
    AddDays(date, 7 - WeekdayNumber(date));
    t.Ostersonntag = DateOf(date);

    t.Ostermontag = Shifted(t.Ostersonntag, year, 1);
    t.Karfreitag = Shifted(t.Ostermontag, year, -3);
    t.Karsamstag = Shifted(t.Karfreitag, year, 1);
    t.ChristiHimmelfahrt = Shifted(t.Ostersonntag, year, 39);
    t.Rosenmontag = Shifted(t.Ostersonntag, year, -48);
    t.Fastnacht = Shifted(t.Rosenmontag, year, 1);
    t.Aschermittwoch = Shifted(t.Fastnacht, year, 1);
    t.Pfingstmontag = Shifted(t.Ostersonntag, year, 50);
    t.Pfingstsonntag = Shifted(t.Ostersonntag, year, 49);
    t.Fronleichnam = Shifted(t.Ostersonntag, year, 60);

    SetDate(date, {24, 12});
    SubtractDays(date, 32 + WeekdayNumber(date));
    t.BussUndBettag = DateOf(date);
    AddDays(date, 4);
    t.Totensonntag = DateOf(date);
    for (DayMonth& advent : t.Advent) {
        AddDays(date, 7);
        advent = DateOf(date);
    }
    return t;
}

std::string_view HolidayName(const CurrentDate& date, const FeastTable& feasts,
                             const HolidayChoices& choices) {
    std::string_view result;
    const int year = TruncToInt(date.year);
    auto firstMatch = [&](const auto& candidates) {
        for (const Candidate& c : candidates) {
            if (c.date.Is(date)) {
                if (c.entry == 0 || MarkedByLawOrSwitch(choices, c.entry, year)) result = c.name;
                return;
            }
        }
    };
    // The one-off days of the remembered state's law; never in a file without a state.
    const std::string_view oneOff = OneOffHoliday(choices.Entry(kStateEntry), TruncToInt(date.day),
                                                  TruncToInt(date.month), year);
    const DayMonth oneOffDate = oneOff.empty() ? DayMonth{} : DateOf(date);
    if (date.month < 7) {
        if (date.month == 1) {
            const Candidate january[] = {{{1, 1}, 1, "Neujahr"}, {{6, 1}, 2, "Hl. Drei Könige"}};
            firstMatch(january);
        } else if (date.day == 1 && date.month == 5) {
            if (MarkedByLawOrSwitch(choices, 7, year)) result = "Maifeiertag";
        } else {
            const Candidate spring[] = {
                {feasts.Ostersonntag, 5, "Ostersonntag"},
                {feasts.Ostermontag, 6, "Ostermontag"},
                {feasts.Karfreitag, 3, "Karfreitag"},
                {feasts.Karsamstag, 4, "Karsamstag"},
                {feasts.ChristiHimmelfahrt, 8, "Christi Himmelfahrt"},
                {feasts.Fronleichnam, 11, "Fronleichnam"},
                {feasts.Pfingstsonntag, 9, "Pfingstsonntag"},
                {feasts.Pfingstmontag, 10, "Pfingstmontag"},
                {Since(kFrauentagAndWeltkindertagSince, date, {8, 3}), kFrauentagEntry,
                 "Frauentag"},
                {oneOffDate, 0, oneOff},
            };
            firstMatch(spring);
        }
    } else {
        const DayMonth fourth = feasts.Advent[3];
        const Candidate autumn[] = {
            {{15, 8}, 12, "Maria Himmelfahrt"},
            {{1, 11}, 14, "Allerheiligen"},
            {{3, 10}, 13, "Tag d. Dt. Einheit"},
            {{25, 12}, 19, "Weihnachten"},
            {{26, 12}, 19, "Weihnachten"},
            {feasts.BussUndBettag, 15, "Buß- und Bettag"},
            {feasts.Totensonntag, 16, "Totensonntag"},
            {feasts.Advent[0], 17, "1. Advent"},
            {feasts.Advent[1], 17, "2. Advent"},
            {feasts.Advent[2], 17, "3. Advent"},
            {fourth, 17, fourth.day == 24 ? "4. Adv. Hl. Abend" : "4. Advent"},
            {{31, 10}, kReformationstagEntry, "Reformationstag"},
            {Since(kFrauentagAndWeltkindertagSince, date, {20, 9}), kWeltkindertagEntry,
             "Weltkindertag"},
            {{8, 8}, kFriedensfestEntry, "Friedensfest"},
            {oneOffDate, 0, oneOff},
        };
        firstMatch(autumn);
    }

    // Only the first user day counts while it is switched on, even on another date.
    if (choices.Entry(kUserDay1) == "ja") {
        if (UserDayMatches(choices, kUserDay1, date)) result = choices.Entry(kUserDay1 + 1);
    } else if (UserDayMatches(choices, kUserDay2, date)) {
        result = choices.Entry(kUserDay2 + 1);
    }
    return result;
}

std::string_view NamedDay(const CurrentDate& date, const FeastTable& feasts) {
    if (date.month > 10) {
        if (date.day == 24 && date.month == 12) return "Heiliger Abend";
        if (date.day == 6 && date.month == 12) return "Nikolaus";
        if (date.day == 31 && date.month == 12) return "Silvester";
        if (date.day == 2 && date.month == 11) return "Allerseelen";
    } else if (date.month < 5) {
        if (feasts.Rosenmontag.Is(date)) return "Rosenmontag";
        if (feasts.Fastnacht.Is(date)) return "Fastnacht";
        if (feasts.Aschermittwoch.Is(date)) return "Aschermittwoch";
    }
    return {};
}

}  // namespace orvalo
