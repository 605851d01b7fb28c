// The week numbers every product prints, against week numbers computed here from the standard
// library's calendar: DIN 1355 / ISO 8601 weeks by default, counted Mondays with "Montage".

#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <string>
#include <vector>

#include "document/document.h"
#include "document/number_text.h"
#include "output/recording_canvas.h"
#include "support/calendar_document.h"
#include "support/recorded_run.h"
#include "tests/layouts/planner_runs.h"

namespace orvalo {
namespace {

namespace chr = std::chrono;

// Every weekday of 1 January, leap years beginning on a Wednesday (53 weeks), a Monday, a
// Saturday and a Thursday (53 weeks).
constexpr int kYears[] = {2019, 2020, 2021, 2022, 2023, 2024, 2025, 2026, 2027, 2028, 2030, 2032};

// The ISO week of a day is the week of its Thursday, counted in the Thursday's year.
int IsoWeek(chr::sys_days day) {
    const chr::weekday wd{day};
    const chr::sys_days thursday = day + chr::days{4 - static_cast<int>(wd.iso_encoding())};
    const chr::year year = chr::year_month_day{thursday}.year();
    const chr::sys_days first{year / chr::January / 1};
    return static_cast<int>((thursday - first).count() / 7) + 1;
}

std::vector<chr::sys_days> DaysOf(int year) {
    std::vector<chr::sys_days> days;
    const chr::sys_days end{chr::year{year + 1} / chr::January / 1};
    for (chr::sys_days d{chr::year{year} / chr::January / 1}; d < end; d += chr::days{1})
        days.push_back(d);
    return days;
}

std::vector<std::string> MondayWeeksOf(int year) {
    std::vector<std::string> weeks;
    for (chr::sys_days d : DaysOf(year))
        if (chr::weekday{d} == chr::Monday) weeks.push_back(std::to_string(IsoWeek(d)));
    return weeks;
}

constexpr int kUnitDpi = 254;  // one device unit per tenth of a millimetre

struct Product {
    const char* name;
    int kind;
    int weekFontHeight;  // tenths of a millimetre
};

constexpr Product kMondayProducts[] = {
    {"wall", 1, 22},
    {"desk", 2, 16},
    {"monthly", 4, 25},
    {"two-month", 5, 20},
};

Document ProductDocument(int kind, int year) {
    return test::CalendarDocument(kind, year).Heading("Kalender");
}

std::vector<std::string> PrintedWeekNumbers(const Recording& trace, int fontHeight) {
    std::vector<std::string> weeks;
    for (const TextOp& t : trace.AllTexts())
        if (t.font.height == fontHeight && planner_test::IsNumber(t.text)) weeks.push_back(t.text);
    return weeks;
}

TEST(PrintedWeekNumbers, MondaysCarryTheirDinWeekInEveryProduct) {
    for (const Product& p : kMondayProducts) {
        for (int year : kYears) {
            Document doc = ProductDocument(p.kind, year);
            const Recording trace = RecordPrintCommand(doc, kUnitDpi);
            EXPECT_EQ(PrintedWeekNumbers(trace, p.weekFontHeight), MondayWeeksOf(year))
                << p.name << ' ' << year;
        }
    }
}

TEST(PrintedWeekNumbers, MontageCountsTheMondaysFromOne) {
    for (const Product& p : kMondayProducts) {
        for (int year : kYears) {
            Document doc = ProductDocument(p.kind, year);
            doc.holidayChoices.SetEntry(30, "Montage");
            const Recording trace = RecordPrintCommand(doc, kUnitDpi);
            const std::vector<std::string> printed = PrintedWeekNumbers(trace, p.weekFontHeight);
            std::vector<std::string> counted;
            for (std::size_t k = 1; k <= MondayWeeksOf(year).size(); ++k)
                counted.push_back(std::to_string(k));
            EXPECT_EQ(printed, counted) << p.name << ' ' << year;
        }
    }
}

const char* const kMonthNames[] = {"Januar",    "Februar", "März",     "April",
                                   "Mai",       "Juni",    "Juli",     "August",
                                   "September", "Oktober", "November", "Dezember"};

// "Januar 53. Woche: 1" for every day page of a one-day-per-page planner.
std::vector<std::string> ExpectedDayPages(int year, bool countMondays) {
    std::vector<std::string> pages;
    int mondays = 0;
    for (chr::sys_days d : DaysOf(year)) {
        const chr::year_month_day ymd{d};
        if (chr::weekday{d} == chr::Monday) ++mondays;
        const int week = countMondays ? mondays : IsoWeek(d);
        pages.push_back(std::string(kMonthNames[static_cast<unsigned>(ymd.month()) - 1]) + " " +
                        std::to_string(week) +
                        ". Woche: " + std::to_string(static_cast<unsigned>(ymd.day())));
    }
    return pages;
}

std::vector<std::string> PrintedDayPages(Document& doc) {
    std::vector<std::string> pages;
    for (const std::string& s : planner_test::Summaries(planner_test::PrintPlanner(doc)))
        if (s.find(". Woche: ") != std::string::npos) pages.push_back(s);
    return pages;
}

// One page a day: the heading of every day, 1 January and 31 December included, shows the
// week of that day.
TEST(PrintedWeekNumbers, PlannerHeadingsShowTheWeekOfTheirFirstDay) {
    for (int year : kYears) {
        for (bool countMondays : {false, true}) {
            Document doc = planner_test::PlannerDocument(10, year);
            if (countMondays) doc.holidayChoices.SetEntry(30, "Montage");
            EXPECT_EQ(PrintedDayPages(doc), ExpectedDayPages(year, countMondays))
                << year << (countMondays ? " Montage" : " DIN");
        }
    }
}

// Any text but "Montage" means DIN weeks.
TEST(PrintedWeekNumbers, OnlyTheExactWordSelectsCountedMondays) {
    for (const char* rule : {"", "DIN", "montage", "Montage ", "ja"}) {
        Document doc = planner_test::PlannerDocument(10, 2027);
        doc.holidayChoices.SetEntry(30, rule);
        const std::vector<std::string> pages = PrintedDayPages(doc);
        ASSERT_FALSE(pages.empty());
        EXPECT_EQ(pages.front(), "Januar 53. Woche: 1") << '"' << rule << '"';
        EXPECT_EQ(pages.back(), "Dezember 52. Woche: 31") << '"' << rule << '"';
    }
}

}  // namespace
}  // namespace orvalo
