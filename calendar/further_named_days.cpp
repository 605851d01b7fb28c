#include "calendar/further_named_days.h"

#include "calendar/summer_time.h"
#include "document/number_text.h"

namespace orvalo {

namespace {

int WeekdayOfDay(const CurrentDate& date, int day, int month) {
    return WeekdayNumber(
        CurrentDate{static_cast<double>(day), static_cast<double>(month), date.year});
}

// The first Sunday on or after a day of the month.
int SundayFrom(const CurrentDate& date, int day, int month) {
    return day + (7 - WeekdayOfDay(date, day, month)) % 7;
}

DayMonth Moved(DayMonth from, double year, int days) {
    CurrentDate d{static_cast<double>(from.day), static_cast<double>(from.month), year};
    if (days >= 0) {
        AddDays(d, days);
    } else {
        SubtractDays(d, -days);
    }
    return {TruncToInt(d.day), TruncToInt(d.month)};
}

}  // namespace

bool FurtherNamedDaysOn(const HolidayChoices& choices) {
    return choices.Entry(kFurtherNamedDaysEntry) == "ja";
}

std::string_view FurtherNamedDay(const CurrentDate& date, const FeastTable& feasts) {
    const int day = TruncToInt(date.day);
    const int month = TruncToInt(date.month);
    switch (month) {
        case 2:
            if (day == 14) return "Valentinstag";
            break;
        case 5:
            if (day == SundayFrom(date, 1, 5) + 7) return "Muttertag";
            break;
        case 10:
            if (day == SundayFrom(date, 1, 10)) return "Erntedankfest";
            break;
        case 11:
            if (day == 11) return "Martinstag";
            break;
        default:
            break;
    }
    // Weiberfastnacht may fall in February or March, Gründonnerstag in March or April.
    if (Moved(feasts.Rosenmontag, date.year, -4).Is(date)) return "Weiberfastnacht";
    if (Moved(feasts.Karfreitag, date.year, -1).Is(date)) return "Gründonnerstag";
    if (Moved(feasts.Totensonntag, date.year, -7).Is(date)) return "Volkstrauertag";
    const SummerTimeDays summer = GermanSummerTime(TruncToInt64(date.year));
    if (summer.observed) {
        if (DayMonth{summer.startDay, summer.startMonth}.Is(date)) return "Beginn der Sommerzeit";
        if (DayMonth{summer.endDay, summer.endMonth}.Is(date)) return "Ende der Sommerzeit";
    }
    return {};
}

std::string_view NamedDay(const CurrentDate& date, const FeastTable& feasts,
                          const HolidayChoices& choices) {
    const std::string_view named = NamedDay(date, feasts);
    if (!named.empty() || !FurtherNamedDaysOn(choices)) return named;
    return FurtherNamedDay(date, feasts);
}

}  // namespace orvalo
