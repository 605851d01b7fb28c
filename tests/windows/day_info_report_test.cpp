#include "windows/day_info_report.h"

#include <gtest/gtest.h>

namespace orvalo {
namespace {

TEST(DayInfoReport, DatesAtTheStartOfMoreThanOneLineAreNamed) {
    struct Case {
        const char* text;
        const char* line;
    };
    const Case cases[] = {
        {"24.12 Bescherung\r\n3.5 Zahnarzt", ""},
        {"24.12 Bescherung\r\n24.12. Oma",
         "24.12. steht zweimal – gedruckt wird nur die erste Zeile"},
        // Written otherwise, the same date.
        {"03.05. Zahnarzt\n 3.5.1960 Hochzeit",
         "3.5. steht zweimal – gedruckt wird nur die erste Zeile"},
        {"1.1 a\r\n1.1 b\r\n1.1 c", "1.1. steht dreimal – gedruckt wird nur die erste Zeile"},
        {"1.1 a\r\n2.2 b\r\n1.1 c\r\n2.2 d\r\n3.3 e\r\n3.3 f",
         "1.1. steht zweimal – gedruckt wird nur die erste Zeile (so auch 2 weitere Tage)"},
        // Other days, and dates inside a note, are no second line.
        {"13.5 a\r\n3.15 b\r\n3.5 c", ""},
        {"3.5 a\r\nTermin am 3.5 b", ""},
        {"32.1 a\r\n32.1 b", ""},
        {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(DoubledDateLine(c.text), c.line);
    }
}

TEST(DayInfoReport, FirstChangedLine) {
    EXPECT_EQ(FirstChangedLine("a\r\nb", "a\r\nb"), -1);
    EXPECT_EQ(FirstChangedLine("a\r\nb", "a\r\nb; c"), 1);
    EXPECT_EQ(FirstChangedLine("a\r\nb", "a\r\nb\r\nc"), 2);
    EXPECT_EQ(FirstChangedLine("", "1.1. c"), 0);
}

TEST(DayInfoReport, DropReportCountsWhatJoinedAndNamesWhyNothingCame) {
    ImportReport report;
    report.files = {
        {"/a/ferien.ics", ImportOutcome::Read, ImportFileKind::ICalendar, 12, 12},
        {"/a/kontakte.vcf", ImportOutcome::Read, ImportFileKind::VCard, 3, 1},
        {"/a/brief.vcf", ImportOutcome::NotCalendarData, ImportFileKind::ICalendar, 0, 0}};
    EXPECT_EQ(DropReportLine(report, 2027),
              "12 Termine aus ferien.ics und 1 Geburtstag aus kontakte.vcf eingefügt; brief.vcf "
              "ist keine iCalendar- oder vCard-Datei");
    report.files = {{"/a/ferien.ics", ImportOutcome::NoYear, ImportFileKind::ICalendar, 0, 0}};
    EXPECT_EQ(DropReportLine(report, 0),
              "Nichts eingefügt: für ferien.ics bitte zuerst ein Kalenderjahr eintragen");
    report.files = {{"/a/ferien.ics", ImportOutcome::Read, ImportFileKind::ICalendar, 12, 0},
                    {"/a/alt.ics", ImportOutcome::Read, ImportFileKind::ICalendar, 0, 0}};
    EXPECT_EQ(DropReportLine(report, 2027),
              "Nichts eingefügt: die 12 Termine aus ferien.ics stehen schon im Feld; alt.ics "
              "enthält keine Termine oder Geburtstage für 2027");
    // A school year is named by both its years.
    EXPECT_EQ(DropReportLine(report, std::string_view("2027/28")),
              "Nichts eingefügt: die 12 Termine aus ferien.ics stehen schon im Feld; alt.ics "
              "enthält keine Termine oder Geburtstage für 2027/28");
}

}  // namespace
}  // namespace orvalo
