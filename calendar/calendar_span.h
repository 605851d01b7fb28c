#pragma once

#include <string>

namespace orvalo {

// The twelve months a calendar covers: from its start month of the calendar's year on, so a
// school year started in August 2027 runs to July 2028. Every fact of a date comes from that
// date's own year; a calendar started in January is the calendar year.
class CalendarSpan {
  public:
    struct Month {
        long long year = 0;
        int month = 1;  // 1..12
        bool operator==(const Month&) const = default;
    };

    // A start month outside 1..12 (or not whole) counts as January.
    CalendarSpan(long long year, double startMonth);

    long long FirstYear() const { return year_; }
    int StartMonth() const { return start_; }
    bool CrossesNewYear() const { return start_ != 1; }
    long long LastYear() const { return CrossesNewYear() ? year_ + 1 : year_; }

    // Month 0..11 of the span.
    Month At(int index) const;
    // Where a month of the year (1..12) stands in the span: 0..11.
    int IndexOf(int month) const { return (month - start_ + 12) % 12; }
    // The year a month of the year (1..12) has within the span.
    long long YearOf(int month) const { return month >= start_ ? year_ : year_ + 1; }
    bool Holds(long long year, int month) const;

    // The months "from … to …" of the year as a user names them (3 = März; 11 to 2 is November
    // to February in a span over New Year): their indexes in the span, first and last
    // inclusive. Nothing when either is no month or the last stands before the first.
    struct IndexRange {
        int first = 0, last = 11;
    };
    static bool IsMonth(double month);
    bool RangeOf(double firstMonth, double lastMonth, IndexRange& range) const;

    // The year as the calendar prints it: "2027", or "2027/28" over New Year ("1999/2000"
    // where the century changes).
    std::string YearText() const;

  private:
    long long year_;
    int start_;
};

}  // namespace orvalo
