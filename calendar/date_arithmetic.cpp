#include "calendar/date_arithmetic.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "document/number_text.h"

namespace orvalo {

namespace {

constexpr std::array<std::string_view, 7> kWeekdayTexts = {"So", "Mo", "Di", "Mi",
                                                           "Do", "Fr", "Sa"};

// Weekdays and leap years repeat every 400 Gregorian years (146097 days, a whole number of
// weeks). Reducing the year first keeps every later step in small integers, whatever the
// document says: "1e300" or "-5" are as harmless as "1995". The fraction of a year is dropped,
// and the reduction is a floor modulo, so years up to 0 follow the proleptic Gregorian calendar
// with astronomical numbering (year 0 is a leap year, year -1 the one before it).
int YearInCycle(double year) {
    if (!std::isfinite(year)) return 0;
    double r = std::fmod(std::trunc(year), 400.0);  // exact for every finite double
    if (r < 0) r += 400.0;
    return TruncToInt(r);
}

// The same year moved into 2000..2399, where truncating and flooring division agree.
int Representative(double year) { return 2000 + YearInCycle(year); }

bool IsLeapYear(int year) { return year % 4 == 0 && (year % 100 != 0 || (year / 100) % 4 == 0); }

bool Exists(const CurrentDate& date) {
    const double d = date.day;
    const double m = date.month;
    if (d > 30 && (m == 2 || m == 4 || m == 6 || m == 9 || m == 11)) return false;
    if (m == 2 && d > 29) return false;
    if (m == 2 && d == 29 && !IsLeapYear(Representative(date.year))) return false;
    return true;
}

long long FloorDiv(long long a, long long b) {
    const long long q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

long long FloorMod(long long a, long long b) { return a - FloorDiv(a, b) * b; }

// Month numbers outside 2..11 all have 31 days, so a date that has run past them moves in
// whole 31-day steps without a loop per month.
bool OutsideShortMonths(int month) { return month <= 1 || month >= 12; }

}  // namespace

int WeekdayNumber(const CurrentDate& date) {
    const int year = Representative(date.year);
    long long m = static_cast<long long>(TruncToInt(date.month)) - 2;
    long long c = year / 100;
    long long y = year % 100;
    if (m <= 0) {
        m += 12;
        y -= 1;
    }
    if (y < 0) {
        y = 99;
        c -= 1;
    }
    // Months outside 1..12 are not passed by callers; flooring keeps them harmless.
    const long long w = FloorDiv(13 * m - 1, 5) + TruncToInt(date.day) + y + y / 4 + c / 4 - 2 * c;
    return static_cast<int>(FloorMod(w, 7));
}

std::string_view WeekdayText(const CurrentDate& date) {
    if (!Exists(date)) return {};
    return kWeekdayTexts[static_cast<std::size_t>(WeekdayNumber(date))];
}

int DayOfYear(const CurrentDate& date) {
    const int month = std::clamp(TruncToInt(date.month), 1, 12);
    CurrentDate first{1, 1, date.year};
    int days = 0;
    for (first.month = 1; first.month < month; ++first.month) days += DaysInMonth(first);
    return days + TruncToInt(date.day);
}

int DaysInMonth(const CurrentDate& date) {
    const int month = TruncToInt(date.month);
    if (month == 4 || month == 6 || month == 9 || month == 11) return 30;
    if (month == 2) {
        const int year = Representative(date.year);
        if (year % 4 != 0) return 28;
        if (year % 100 == 0 && year % 400 != 0) return 28;
        return 29;
    }
    return 31;
}

void AddDays(CurrentDate& date, int n) {
    date.day += n;
    int length = DaysInMonth(date);
    while (date.day > length) {
        const int month = TruncToInt(date.month);
        // How many whole 31-day months fit into the surplus, and how many lie ahead before a
        // shorter month (none after December).
        const double fit = std::floor((date.day - 1) / 31);
        const double room = month >= 12 ? fit : std::ceil(2 - date.month);
        const double jump = std::min(fit, room);
        if (length == 31 && OutsideShortMonths(month) && jump > 1) {
            if (jump == fit) {
                date.day = std::fmod(date.day - 1, 31.0) + 1;
            } else {
                date.day -= 31 * jump;
            }
            date.month += jump;
        } else {
            date.day -= length;
            date.month += 1;
        }
        length = DaysInMonth(date);
    }
}

void SubtractDays(CurrentDate& date, int n) {
    date.day -= n;
    while (date.day < 1) {
        CurrentDate previous = date;
        previous.month -= 1;
        const int month = TruncToInt(previous.month);
        const int length = DaysInMonth(previous);
        // Whole 31-day months needed to lift the day to 1 or above, and how many lie behind
        // before a shorter month (none before January).
        const double need = std::ceil((1 - date.day) / 31);
        const double room = month <= 1 ? need : std::floor(previous.month - 12) + 1;
        const double jump = std::min(need, room);
        if (length == 31 && OutsideShortMonths(month) && jump > 1) {
            if (jump == need) {
                const double shortfall = std::fmod(1 - date.day, 31.0);
                date.day = shortfall == 0 ? 1 : 32 - shortfall;
            } else {
                date.day += 31 * jump;
            }
            date.month -= jump;
        } else {
            date.month = previous.month;
            date.day += length;
        }
    }
}

}  // namespace orvalo
