#include "calendar/year_days.h"

#include "calendar/further_named_days.h"
#include "calendar/week_numbers.h"
#include "document/number_text.h"

namespace orvalo {

namespace {

Birthday BirthdayOf(const Document& doc) {
    const ParameterTable& t = doc.table;
    return {Val(t.Slot(slot::kBirthDay)), Val(t.Slot(slot::kBirthMonth)),
            Val(t.Slot(slot::kBirthYear))};
}

FeastTable FeastsOf(double year) {
    CurrentDate date;
    date.year = year;
    return ComputeFeastTable(date);
}

}  // namespace

std::string DayRecord::NoteWithRanges() const { return orvalo::NoteWithRanges(note, ranges); }

YearDays::YearDays(const Document& doc, double year)
    : YearDays(doc, year, FeastsOf(year), BirthdayOf(doc)) {}

YearDays::YearDays(const Document& doc, double year, const FeastTable& feasts,
                   const Birthday& birthday)
    : doc_(doc),
      year_(year),
      span_(TruncToInt(year), doc.StartMonth),
      feasts_{feasts, span_.CrossesNewYear() ? FeastsOf(year + 1) : feasts},
      birthday_(birthday),
      biorhythm_(doc.BiorhythmOn()),
      ranges_(span_.StartMonth()),
      notes_(doc.table.Slot(slot::kDayInfo),
             [this](std::string_view line) { ranges_.AddLine(line); }) {
    if (MoonPhasesOn(doc.holidayChoices)) {
        moon_[0] = std::make_unique<MoonPhaseCalendar>(TruncToInt(year));
        if (span_.CrossesNewYear())
            moon_[1] = std::make_unique<MoonPhaseCalendar>(TruncToInt(year) + 1);
    }
    for (int month = 1; month <= 12; ++month) {
        const double monthYear = month >= span_.StartMonth() ? year : year + 1;
        for (int day = 1; day <= 31; ++day) {
            const CurrentDate date{static_cast<double>(day), static_cast<double>(month), monthYear};
            DayRecord& r = days_[static_cast<std::size_t>(month)][static_cast<std::size_t>(day)];
            r.day = day;
            r.month = month;
            r.year = monthYear;
            r.weekday = WeekdayText(date);
            if (r.weekday.empty()) continue;
            Fill(r, date, notes_.Note(day, month));
        }
    }
}

int YearDays::SpanYear(double year) const {
    if (year == year_) return 0;
    if (span_.CrossesNewYear() && year == year_ + 1) return 1;
    return -1;
}

bool YearDays::InSpan(const CurrentDate& date) const {
    const int month = TruncToInt(date.month);
    if (month < 1 || month > 12) return false;
    return date.year == (month >= span_.StartMonth() ? year_ : year_ + 1);
}

void YearDays::Fill(DayRecord& r, const CurrentDate& date, std::string note) const {
    const int spanYear = SpanYear(date.year);
    const FeastTable& feasts = feasts_[spanYear == 1 ? 1 : 0];
    r.holiday = HolidayName(date, feasts, doc_.holidayChoices);
    r.named = NamedDay(date, feasts, doc_.holidayChoices);
    r.note = std::move(note);
    r.week = DinWeekNumber(date);
    if (biorhythm_) r.biorhythm = Biorhythm(birthday_, date);
    if (spanYear >= 0 && moon_[static_cast<std::size_t>(spanYear)])
        r.moonPhase = moon_[static_cast<std::size_t>(spanYear)]->PhaseOn(r.day, r.month);
    // Ranges belong to the span's dates.
    if (!InSpan(date)) return;
    r.ranges = ranges_.Covering(r.day, r.month);
    r.rangeBegins = ranges_.BeginsOn(r.day, r.month);
}

const DayRecord& YearDays::At(int day, int month) const {
    static const DayRecord kNone;
    if (!Covers(day, month)) return kNone;
    return days_[static_cast<std::size_t>(month)][static_cast<std::size_t>(day)];
}

const DayRecord& YearDays::Of(const CurrentDate& date, DayRecord& other) const {
    const int day = TruncToInt(date.day);
    const int month = TruncToInt(date.month);
    if (date.day == day && date.month == month && Covers(day, month) && InSpan(date))
        return At(day, month);
    other = DayRecord{};
    other.day = day;
    other.month = month;
    other.year = date.year;
    other.weekday = WeekdayText(date);
    if (other.weekday.empty()) return other;
    Fill(other, date, notes_.Note(day, month));
    return other;
}

}  // namespace orvalo
