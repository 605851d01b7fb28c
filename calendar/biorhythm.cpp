#include "calendar/biorhythm.h"

#include <cmath>

#include "document/number_text.h"

namespace orvalo {

namespace {

// 2π divided by the periods of 23, 28, 33 and 38 days.
constexpr double kFactors[4] = {0.2731819698773733, 0.2243994752564138, 0.19039955476301776,
                                0.16534698176788384};

int MonthLength(double month, double year) { return DaysInMonth(CurrentDate{1, month, year}); }

// Leap years among 1..year (negated count of year+1..0 below 1): differences of this give the
// leap years of any range without walking it.
double LeapYearsUpTo(double year) {
    return std::floor(year / 4) - std::floor(year / 100) + std::floor(year / 400);
}

// Days of the months lo..hi of one year. Month numbers outside 1..12 have 31 days, as
// DaysInMonth has it, so the sum is 31 a month less what the short months lack.
double MonthSum(double lo, double hi, double year) {
    const double count = hi - lo + 1;
    if (!(count > 0)) return 0;
    double total = 31 * count;
    for (const int shortMonth : {2, 4, 6, 9, 11}) {
        if (lo <= shortMonth && shortMonth <= hi) total -= 31 - MonthLength(shortMonth, year);
    }
    return total;
}

}  // namespace

// Counts year by year and month by month, but in closed form: a birth year of -999999999 costs
// no more than one of 1990. Months and years count as whole numbers.
double ElapsedDays(const Birthday& birthday, const CurrentDate& date) {
    const double by = std::trunc(birthday.year);
    const double bm = std::trunc(birthday.month);
    const double y = std::trunc(date.year);
    const double m = std::trunc(date.month);

    double n = 0;
    const double wholeYears = y - by - 1;
    if (wholeYears > 0) n += 365 * wholeYears + LeapYearsUpTo(y - 1) - LeapYearsUpTo(by);
    const double lastBirthYearMonth = by < y ? 12 : m - 1;
    n += MonthSum(bm + 1, lastBirthYearMonth, by);
    if (m > 1 && lastBirthYearMonth == 12) n += MonthSum(1, m - 1, y);
    if (bm == m && by == y) return date.day - birthday.day;
    return n + MonthLength(bm, by) - birthday.day + date.day;
}

BiorhythmValues Biorhythm(const Birthday& birthday, const CurrentDate& date) {
    const double n = ElapsedDays(birthday, date);
    BiorhythmValues values{15, 15, 15, 15};
    // Absurd inputs can run the count out of range; such a day shows the neutral middle.
    if (!std::isfinite(n)) return values;
    for (int i = 0; i < 4; ++i) {
        const double s = std::sin(kFactors[i] * n);
        if (std::isfinite(s)) values[static_cast<std::size_t>(i)] = FloorToInt(15 * s + 15);
    }
    return values;
}

}  // namespace orvalo
