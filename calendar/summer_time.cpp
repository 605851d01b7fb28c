#include "calendar/summer_time.h"

namespace orvalo {

namespace {

// Day of the month of the last Sunday (Sakamoto's weekday rule, 0 = Sunday).
int LastSunday(long long year, int month, int lastDay) {
    constexpr int kMonthOffset[12] = {0, 3, 2, 5, 0, 3, 5, 1, 4, 6, 2, 4};
    const long long y = month < 3 ? year - 1 : year;
    const long long w = (y + y / 4 - y / 100 + y / 400 + kMonthOffset[month - 1] + lastDay) % 7;
    return lastDay - static_cast<int>(w < 0 ? w + 7 : w);
}

}  // namespace

SummerTimeDays GermanSummerTime(long long year) {
    if (year < 1980) return {};
    SummerTimeDays s;
    s.observed = true;
    if (year == 1980) {
        s.startDay = 6;
        s.startMonth = 4;
    } else {
        s.startDay = LastSunday(year, 3, 31);
        s.startMonth = 3;
    }
    if (year < 1996) {
        s.endDay = LastSunday(year, 9, 30);
        s.endMonth = 9;
    } else {
        s.endDay = LastSunday(year, 10, 31);
        s.endMonth = 10;
    }
    return s;
}

}  // namespace orvalo
