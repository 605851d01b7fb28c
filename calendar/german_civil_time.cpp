#include "calendar/german_civil_time.h"

#include <algorithm>
#include <iterator>

#include "calendar/civil_days.h"
#include "calendar/summer_time.h"

namespace orvalo {

namespace {

constexpr long long kSecondsPerDay = 86400;
constexpr int kHour = 3600;

constexpr long long Utc(int y, int m, int d, int hour) {
    return DaysFromCivil(y, m, d) * kSecondsPerDay + hour * kHour;
}

struct Change {
    long long at;  // UTC
    int offset;    // from then on, ahead of UTC
};

// The clock changes before 1980 as the time zone database has them for Berlin (zone
// Europe/Berlin, rules C-Eur, SovietZone and Germany). Between 1950 and 1979 there was none.
constexpr Change kEarlyChanges[] = {
    {Utc(1916, 4, 30, 22), 2 * kHour}, {Utc(1916, 9, 30, 23), kHour},
    {Utc(1917, 4, 16, 1), 2 * kHour},  {Utc(1917, 9, 17, 1), kHour},
    {Utc(1918, 4, 15, 1), 2 * kHour},  {Utc(1918, 9, 16, 1), kHour},
    {Utc(1940, 4, 1, 1), 2 * kHour},   {Utc(1942, 11, 2, 1), kHour},
    {Utc(1943, 3, 29, 1), 2 * kHour},  {Utc(1943, 10, 4, 1), kHour},
    {Utc(1944, 4, 3, 1), 2 * kHour},   {Utc(1944, 10, 2, 1), kHour},
    {Utc(1945, 4, 2, 1), 2 * kHour},   {Utc(1945, 5, 24, 0), 3 * kHour},
    {Utc(1945, 9, 24, 0), 2 * kHour},  {Utc(1945, 11, 18, 1), kHour},
    {Utc(1946, 4, 14, 1), 2 * kHour},  {Utc(1946, 10, 7, 1), kHour},
    {Utc(1947, 4, 6, 2), 2 * kHour},   {Utc(1947, 5, 11, 1), 3 * kHour},
    {Utc(1947, 6, 29, 0), 2 * kHour},  {Utc(1947, 10, 5, 1), kHour},
    {Utc(1948, 4, 18, 1), 2 * kHour},  {Utc(1948, 10, 3, 1), kHour},
    {Utc(1949, 4, 10, 1), 2 * kHour},  {Utc(1949, 10, 2, 1), kHour},
};

long long YearOf(long long unixSeconds) {
    const long long days =
        (unixSeconds >= 0 ? unixSeconds : unixSeconds - (kSecondsPerDay - 1)) / kSecondsPerDay;
    return CivilFromDays(days).year;
}

}  // namespace

int GermanUtcOffsetSeconds(long long unixSeconds) {
    if (unixSeconds < kEarlyChanges[0].at) return kHour;
    if (unixSeconds < Utc(1950, 1, 1, 0)) {
        const auto after =
            std::upper_bound(std::begin(kEarlyChanges), std::end(kEarlyChanges), unixSeconds,
                             [](long long t, const Change& c) { return t < c.at; });
        return std::prev(after)->offset;
    }
    const long long year = YearOf(unixSeconds);
    const SummerTimeDays s = GermanSummerTime(year);
    if (!s.observed) return kHour;
    // The clock law changes at 01:00 UTC on both days.
    const long long start = DaysFromCivil(year, s.startMonth, s.startDay) * kSecondsPerDay + kHour;
    const long long end = DaysFromCivil(year, s.endMonth, s.endDay) * kSecondsPerDay + kHour;
    return unixSeconds >= start && unixSeconds < end ? 2 * kHour : kHour;
}

long long GermanMidnight(long long dayNumber) {
    const long long wall = dayNumber * kSecondsPerDay;
    // Midnight is the instant whose clock shows it; where the clock was set back over
    // midnight it showed it twice, and the day began at the first.
    for (int offset = 3 * kHour; offset >= kHour; offset -= kHour) {
        const long long instant = wall - offset;
        if (GermanUtcOffsetSeconds(instant) == offset) return instant;
    }
    return wall - kHour;
}

}  // namespace orvalo
