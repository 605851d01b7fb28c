#pragma once

namespace orvalo {

// Seconds by which the German civil clock is ahead of UTC at an instant given in seconds since
// 1970 (UTC): CET, with the summer times of 1916–18 and 1940–49 (the double summer times of
// 1945 and 1947 included) as the time zone database keeps them for Berlin, and summer time by
// the clock law from 1980 on. Before 1893 as CET too, as the calendar has always counted.
int GermanUtcOffsetSeconds(long long unixSeconds);

// The instant (seconds since 1970, UTC) at which a German civil day begins; the day is counted
// in days since 1970-01-01. Where the clock jumped over midnight, the first instant of the day.
long long GermanMidnight(long long dayNumber);

}  // namespace orvalo
