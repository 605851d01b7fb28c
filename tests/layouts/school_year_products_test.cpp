// Every product of a calendar that starts in any month prints the span's twelve months in their
// order, from the first month's first page to the last month's last, its cover with the years
// the span covers; the month range prints the pages or sheets that hold those months.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "calendar/calendar_span.h"
#include "calendar/week_numbers.h"
#include "document/number_text.h"
#include "document/parameter_table.h"
#include "platform_qt/qt_picture_decoder.h"
#include "render/headless_run.h"
#include "support/calendar_document.h"
#include "support/recorded_run.h"

namespace orvalo {
namespace {

constexpr int kDpi = 100;

struct SpanCase {
    int start;
    int year;
};
const SpanCase kSpans[] = {{1, 2027}, {8, 2027}, {9, 2027}, {12, 2027},
                           {1, 2028}, {8, 2028}, {9, 2028}, {12, 2028}};

bool IsMonthName(const std::string& text) {
    for (int m = 1; m <= 12; ++m)
        if (text == MonthName(m)) return true;
    return false;
}

// The month names a page draws, in drawing order.
std::vector<std::string> MonthNamesOn(const RecordedPage& page) {
    std::vector<std::string> names;
    for (const TextOp& t : page.All<TextOp>())
        if (IsMonthName(t.text)) names.push_back(t.text);
    return names;
}

bool HasText(const RecordedPage& page, const std::string& text) {
    return !page.TextsOf(text).empty();
}

// Months `from` to `to` (indexes into the span) by name.
std::vector<std::string> SpanNames(const CalendarSpan& span, int from, int to, int step = 1) {
    std::vector<std::string> names;
    for (int i = from; step > 0 ? i <= to : i >= to; i += step)
        names.emplace_back(MonthName(span.At(i).month));
    return names;
}

// The pages the print ended; the recording's last page holds no drawing.
std::vector<const RecordedPage*> EndedPages(const Recording& rec) {
    std::vector<const RecordedPage*> pages;
    for (const RecordedPage& p : rec.pages)
        if (p.drawing.ended) pages.push_back(&p);
    return pages;
}

Recording Print(Document& doc, double first = 0, double last = 0) {
    Recording rec;
    AlertNotingServices services(rec);
    QtPictureDecoder decoder;
    RecordPrint(doc, rec, services, decoder, HeadlessPrint{kDpi, false, {}, first, last});
    return rec;
}

Document SpanDocument(int kind, const SpanCase& c) {
    Document doc = test::CalendarDocument(kind, c.year).Heading("Schuljahr").Holidays(true);
    doc.StartMonth = c.start;
    return doc;
}

std::string CaseName(int kind, const SpanCase& c) {
    return "kind " + std::to_string(kind) + ", Beginn " + std::to_string(c.start) + " " +
           std::to_string(c.year);
}

TEST(SchoolYearProducts, HalfYearSheetsAndPocketCardsHoldTheSpanInOrder) {
    for (const SpanCase& c : kSpans) {
        const CalendarSpan span(c.year, c.start);
        {
            SCOPED_TRACE(CaseName(1, c));
            Document doc = SpanDocument(1, c);
            const Recording rec = Print(doc);
            const std::vector<const RecordedPage*> pages = EndedPages(rec);
            ASSERT_EQ(pages.size(), 2u);
            EXPECT_EQ(MonthNamesOn(*pages[0]), SpanNames(span, 0, 5));
            EXPECT_EQ(MonthNamesOn(*pages[1]), SpanNames(span, 6, 11));
        }
        {
            SCOPED_TRACE(CaseName(2, c));
            Document doc = SpanDocument(2, c);
            const Recording rec = Print(doc);
            const std::vector<const RecordedPage*> pages = EndedPages(rec);
            ASSERT_EQ(pages.size(), 1u);
            // The lower face reads months 1 to 6 of the span, the turned upper face 7 to 12.
            std::vector<std::string> expected = SpanNames(span, 0, 5);
            for (const std::string& n : SpanNames(span, 11, 6, -1)) expected.push_back(n);
            EXPECT_EQ(MonthNamesOn(*pages[0]), expected);
        }
        {
            SCOPED_TRACE(CaseName(3, c));
            Document doc = SpanDocument(3, c);
            const Recording rec = Print(doc);
            const std::vector<const RecordedPage*> pages = EndedPages(rec);
            ASSERT_EQ(pages.size(), 1u);
            const std::vector<std::string> names = MonthNamesOn(*pages[0]);
            ASSERT_GE(names.size(), 12u);
            EXPECT_EQ(std::vector<std::string>(names.begin(), names.begin() + 12),
                      SpanNames(span, 0, 11));
        }
    }
}

TEST(SchoolYearProducts, PictureCalendarsRunFromTheFirstMonthToTheLast) {
    for (const SpanCase& c : kSpans) {
        const CalendarSpan span(c.year, c.start);
        const std::string years = span.YearText();
        {
            SCOPED_TRACE(CaseName(4, c));
            Document doc = SpanDocument(4, c);
            const Recording rec = Print(doc);
            const std::vector<const RecordedPage*> pages = EndedPages(rec);
            ASSERT_EQ(pages.size(), 13u);
            EXPECT_TRUE(HasText(*pages[0], years));
            for (int i = 0; i < 12; ++i)
                EXPECT_EQ(MonthNamesOn(*pages[static_cast<std::size_t>(i) + 1]),
                          SpanNames(span, i, i));
        }
        {
            SCOPED_TRACE(CaseName(5, c));
            Document doc = SpanDocument(5, c);
            const Recording rec = Print(doc);
            const std::vector<const RecordedPage*> pages = EndedPages(rec);
            ASSERT_EQ(pages.size(), 7u);
            EXPECT_TRUE(HasText(*pages[0], years));
            EXPECT_EQ(MonthNamesOn(*pages[1]), SpanNames(span, 0, 1));
            EXPECT_EQ(MonthNamesOn(*pages[6]), SpanNames(span, 10, 11));
        }
    }
}

// Each month keeps its own picture field: January's picture is on January's page, wherever the
// span puts it.
TEST(SchoolYearProducts, EachMonthPrintsItsOwnPicture) {
    Document doc = SpanDocument(4, SpanCase{8, 2027});
    doc.table.SetSlot(1, std::string(ORVALO_TEST_DATA) + "/pictures/quer24.bmp");
    const Recording rec = Print(doc);
    const std::vector<const RecordedPage*> pages = EndedPages(rec);
    ASSERT_EQ(pages.size(), 13u);
    for (std::size_t p = 1; p < pages.size(); ++p) {
        SCOPED_TRACE(MonthNamesOn(*pages[p]).front());
        const bool january = MonthNamesOn(*pages[p]).front() == "Januar";
        EXPECT_EQ(pages[p]->All<BitmapOp>().size(), january ? 1u : 0u);
    }
    EXPECT_EQ(MonthNamesOn(*pages[6]).front(), "Januar");
}

// The planners: the cover with the span's years, the first month's title page, the week of
// the span's first day, and at the end the week of its last day before the address register.
TEST(SchoolYearProducts, PlannersRunFromTheFirstDaysWeekToTheLastDaysWeek) {
    for (const int kind : {8, 9, 10}) {
        for (const SpanCase& c : kSpans) {
            SCOPED_TRACE(CaseName(kind, c));
            const CalendarSpan span(c.year, c.start);
            Document doc = SpanDocument(kind, c);
            const Recording rec = Print(doc);
            const std::vector<const RecordedPage*> pages = EndedPages(rec);
            ASSERT_GT(pages.size(), 30u);
            EXPECT_TRUE(HasText(*pages[0], span.YearText()));
            EXPECT_EQ(MonthNamesOn(*pages[1]), SpanNames(span, 0, 0));
            const CalendarSpan::Month first = span.At(0);
            const CalendarSpan::Month last = span.At(11);
            const CurrentDate firstDay{1, static_cast<double>(first.month),
                                       static_cast<double>(first.year)};
            CurrentDate lastDay{1, static_cast<double>(last.month), static_cast<double>(last.year)};
            lastDay.day = DaysInMonth(lastDay);
            EXPECT_EQ(MonthNamesOn(*pages[2]), SpanNames(span, 0, 0));
            EXPECT_TRUE(HasText(*pages[2], std::to_string(DinWeekNumber(firstDay)) + ". Woche"));

            // The address register follows the last day page.
            std::size_t register_ = 0;
            for (std::size_t p = 0; p < pages.size(); ++p)
                if (HasText(*pages[p], "Adressenregister")) {
                    register_ = p;
                    break;
                }
            ASSERT_GT(register_, 2u);
            const RecordedPage& lastDayPage = *pages[register_ - 1];
            EXPECT_EQ(MonthNamesOn(lastDayPage), SpanNames(span, 11, 11));
            // A four-day page names the week of its first day.
            if (kind != 9) {
                EXPECT_TRUE(
                    HasText(lastDayPage, std::to_string(DinWeekNumber(lastDay)) + ". Woche"));
            }
            EXPECT_TRUE(HasText(lastDayPage, std::to_string(TruncToInt(lastDay.day))));
        }
    }
}

// "Monate von … bis …": only those months, without the cover; over New Year "11 bis 2" is
// November to February; the wall calendar prints the sheet sides that hold them.
TEST(SchoolYearProducts, AMonthRangePrintsThePagesOrSheetsThatHoldThoseMonths) {
    const SpanCase school{8, 2027};
    {
        Document doc = SpanDocument(4, school);
        const Recording rec = Print(doc, 11, 2);
        const std::vector<const RecordedPage*> pages = EndedPages(rec);
        ASSERT_EQ(pages.size(), 4u);
        EXPECT_EQ(MonthNamesOn(*pages[0]), std::vector<std::string>{"November"});
        EXPECT_EQ(MonthNamesOn(*pages[3]), std::vector<std::string>{"Februar"});
    }
    {
        Document doc = SpanDocument(4, SpanCase{1, 2027});
        const Recording rec = Print(doc, 3, 3);
        const std::vector<const RecordedPage*> pages = EndedPages(rec);
        ASSERT_EQ(pages.size(), 1u);
        EXPECT_EQ(MonthNamesOn(*pages[0]), std::vector<std::string>{"März"});
    }
    struct WallCase {
        double first, last;
        std::vector<std::string> firstNames;  // the first sheet side printed
        std::size_t sides;
    };
    const CalendarSpan span(2027, 8);
    for (const WallCase& w :
         {WallCase{9, 10, SpanNames(span, 0, 5), 1}, WallCase{2, 7, SpanNames(span, 6, 11), 1},
          WallCase{12, 3, SpanNames(span, 0, 5), 2}}) {
        SCOPED_TRACE(std::to_string(w.first) + " bis " + std::to_string(w.last));
        Document doc = SpanDocument(1, school);
        const Recording rec = Print(doc, w.first, w.last);
        const std::vector<const RecordedPage*> pages = EndedPages(rec);
        ASSERT_EQ(pages.size(), w.sides);
        EXPECT_EQ(MonthNamesOn(*pages[0]), w.firstNames);
        // The prompt for the second side only when there is one.
        bool prompted = false;
        for (const RecordedPage& p : rec.pages)
            for (const AlertNote& a : p.All<AlertNote>()) prompted = prompted || !a.text.empty();
        EXPECT_EQ(prompted, w.sides == 2);
    }
}

// The second side printed alone is the second side of the whole print, its Mondays counted on
// from the first side's as the week rule "Montage" numbers them.
TEST(SchoolYearProducts, TheWallCalendarsSecondSideAloneIsTheSecondSideOfTheWhole) {
    for (const SpanCase& c : {SpanCase{1, 2027}, SpanCase{8, 2027}}) {
        SCOPED_TRACE(CaseName(1, c));
        Document doc = SpanDocument(1, c);
        doc.holidayChoices.SetEntry(kWeekRuleEntry, std::string(kMondayCountText));
        const Recording whole = Print(doc);
        const CalendarSpan span(c.year, c.start);
        const Recording second = Print(doc, span.At(6).month, span.At(11).month);
        const std::vector<const RecordedPage*> wholePages = EndedPages(whole);
        const std::vector<const RecordedPage*> secondPages = EndedPages(second);
        ASSERT_EQ(wholePages.size(), 2u);
        ASSERT_EQ(secondPages.size(), 1u);
        EXPECT_EQ(wholePages[1]->drawing, secondPages[0]->drawing);
    }
}

}  // namespace
}  // namespace orvalo
