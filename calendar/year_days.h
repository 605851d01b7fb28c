#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "calendar/biorhythm.h"
#include "calendar/calendar_span.h"
#include "calendar/date_arithmetic.h"
#include "calendar/day_ranges.h"
#include "calendar/feast_days.h"
#include "calendar/moon_phases.h"
#include "document/day_info.h"
#include "document/document.h"

namespace orvalo {

// Everything the products print for one date, found once.
struct DayRecord {
    int day = 0, month = 0;
    double year = 0;
    std::string_view weekday;             // "Mo" ... "So"; empty: the date does not exist
    std::string_view holiday;             // HolidayName
    std::string_view named;               // NamedDay, the further named days included when on
    std::string note;                     // the user's note (DayInfoLookup)
    BiorhythmValues biorhythm{};          // when the document switches the bars on
    std::string_view moonPhase;           // when "Mondphasen" is on
    std::vector<const DayRange*> ranges;  // the first range notes that cover the date (32 at most)
    bool rangeBegins = false;             // a range begins here, named or not
    int week = 0;                         // DinWeekNumber: the DIN 1355 / ISO 8601 week

    // The note with the texts of the ranges that cover the day: the note field of --days.
    std::string NoteWithRanges() const;
};

// The days of the twelve months a calendar covers (from the document's start month of the
// year on: the calendar year, or a school year over New Year), each computed once from the
// document with the facts of its own year: the facts of a date come from here, so a new fact
// is added in one place and every product can show it.
class YearDays {
  public:
    // feasts: the movable feasts the products use for the first year (computed from it unless
    // given; those of a second year are that year's); birthday: the one of the biorhythm bars.
    YearDays(const Document& doc, double year, const FeastTable& feasts, const Birthday& birthday);
    YearDays(const Document& doc, double year);
    // The records point into the span's ranges.
    YearDays(const YearDays&) = delete;
    YearDays& operator=(const YearDays&) = delete;

    // The first year of the span.
    double Year() const { return year_; }
    const CalendarSpan& Span() const { return span_; }
    // Days 1 to 31 of months 1 to 12; a date that does not exist has an empty weekday.
    static bool Covers(int day, int month) {
        return day >= 1 && day <= 31 && month >= 1 && month <= 12;
    }
    // The date of the span with that day and month, in the year the month has there.
    const DayRecord& At(int day, int month) const;

    // The record of any date: a date of the span gives its own record, any other is computed
    // into `other`, which the result then refers to. A date outside the span takes the feasts
    // of the span's year it has, else the first year's table, as the products do for the
    // dates of a neighbouring year.
    const DayRecord& Of(const CurrentDate& date, DayRecord& other) const;

  private:
    void Fill(DayRecord& r, const CurrentDate& date, std::string note) const;
    // The span's year a date has: 0 the first, 1 the second; -1 for any other.
    int SpanYear(double year) const;
    bool InSpan(const CurrentDate& date) const;

    const Document& doc_;
    double year_;
    CalendarSpan span_;
    std::array<FeastTable, 2> feasts_;
    Birthday birthday_;
    bool biorhythm_;
    std::array<std::unique_ptr<MoonPhaseCalendar>, 2> moon_;
    // The day-info text read once, in one pass: the notes of the dates and, line by line, the
    // ranges (declared first: the notes' pass fills them).
    DayRangesOfYear ranges_;
    DayInfoIndex notes_;
    std::array<std::array<DayRecord, 32>, 13> days_{};
};

}  // namespace orvalo
