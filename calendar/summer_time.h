#pragma once

namespace orvalo {

// Summer time in Germany by the clock law: none before 1980; from 6 April 1980, then from the
// last Sunday of March, to the last Sunday of September until 1995 and of October from 1996
// on (the EU rule). The clock changes at 01:00 UTC on both days.
struct SummerTimeDays {
    bool observed = false;
    int startDay = 0, startMonth = 0;
    int endDay = 0, endMonth = 0;
};

SummerTimeDays GermanSummerTime(long long year);

}  // namespace orvalo
