// orvalo-render with a school year: --start-month for one run, --days over the span, an
// imported holiday range over New Year, and --months with its refusals.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <sstream>
#include <string>
#include <vector>

#include "document/calendar_file.h"
#include "support/render_process.h"

namespace orvalo {
namespace {

using Result = test::RenderRun;

class RenderSchoolYear : public ::testing::Test {
  protected:
    std::string Path(const std::string& name) const {
        return QDir(dir_.path()).filePath(QString::fromStdString(name)).toStdString();
    }

    std::string WriteCalendar(double startMonth, const std::string& kind = "1") const {
        Document doc;
        doc.table.SetSlot(slot::kYear, "2027");
        doc.table.SetSlot(slot::kCalendarKind, kind);
        doc.table.SetSlot(slot::kDayInfo, "4.10. Elternabend");
        doc.PrintHolidays = "an";
        doc.StartMonth = startMonth;
        const std::string path = Path("schule.kal");
        EXPECT_EQ(SaveCalendarFile(doc, path), FileResult::Ok);
        return path;
    }

    std::string WriteFile(const std::string& name, const std::string& text) const {
        const std::string path = Path(name);
        QFile f(QString::fromStdString(path));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text.data(), static_cast<qint64>(text.size()));
        return path;
    }

    Result Run(const std::vector<std::string>& args) const {
        return test::RunRender(args, dir_.path().toStdString());
    }

    QTemporaryDir dir_;
};

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// --days lists the span's dates in order, each with its own year's facts; --start-month
// overrides the file's value for the run and leaves the file as it is.
TEST_F(RenderSchoolYear, DaysListTheSpanFromItsFirstDateToItsLast) {
    const std::string kal = WriteCalendar(1);
    const std::string ics =
        WriteFile("ferien.ics",
                  "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Orvalo//Test//DE\r\n"
                  "BEGIN:VEVENT\r\nUID:w\r\nSUMMARY:Weihnachtsferien\r\n"
                  "DTSTART;VALUE=DATE:20271223\r\nDTEND;VALUE=DATE:20280108\r\nEND:VEVENT\r\n"
                  "END:VCALENDAR\r\n");
    const Result school = Run({kal, "--days", "--start-month", "8", "--import", ics});
    ASSERT_EQ(school.exitCode, 0) << school.err;
    const std::vector<std::string> lines = Lines(school.out);
    ASSERT_EQ(lines.size(), 366u);  // August 2027 to July 2028 holds 29 February
    EXPECT_EQ(lines.front(), "1.8. So||||-");
    EXPECT_EQ(lines.back(), "31.7. Mo||||-");
    const auto line = [&lines](const std::string& date) {
        for (const std::string& l : lines)
            if (l.rfind(date + " ", 0) == 0) return l;
        return std::string();
    };
    EXPECT_EQ(line("4.10."), "4.10. Mo|||Elternabend|-");
    EXPECT_EQ(line("23.12."), "23.12. Do|||Weihnachtsferien (bis 7. Januar)|-");
    EXPECT_EQ(line("1.1."), "1.1. Sa|Neujahr||Weihnachtsferien (bis 7. Januar)|-");
    EXPECT_EQ(line("7.1."), "7.1. Fr|||Weihnachtsferien (bis 7. Januar)|-");
    EXPECT_EQ(line("8.1."), "8.1. Sa||||-");
    // Fastnacht of 2028, from the Easter of 2028.
    EXPECT_EQ(line("29.2."), "29.2. Di||Fastnacht||-");

    // The file still starts in January.
    const Result calendarYear = Run({kal, "--days"});
    ASSERT_EQ(calendarYear.exitCode, 0) << calendarYear.err;
    EXPECT_EQ(Lines(calendarYear.out).front(), "1.1. Fr|Neujahr|||-");
    EXPECT_EQ(Lines(calendarYear.out).size(), 365u);

    // --save writes the file's own start month with the imported notes.
    const Result saved0 =
        Run({kal, "--start-month", "8", "--import", ics, "--save", Path("neu.kal")});
    ASSERT_EQ(saved0.exitCode, 0) << saved0.err;
    Document reread;
    ASSERT_EQ(LoadCalendarFile(reread, Path("neu.kal")), FileResult::Ok);
    EXPECT_EQ(reread.StartMonth, 1);
    EXPECT_NE(reread.table.Slot(slot::kDayInfo).find("Weihnachtsferien"), std::string::npos);

    // The file's own start month, when no option overrides it.
    const std::string saved = WriteCalendar(9);
    const Result september = Run({saved, "--days"});
    ASSERT_EQ(september.exitCode, 0) << september.err;
    EXPECT_EQ(Lines(september.out).front(), "1.9. Mi||||-");
    EXPECT_EQ(Lines(september.out).back(), "31.8. Do||||-");
}

TEST_F(RenderSchoolYear, RefusedStartMonthsAndMonthRangesExitTwo) {
    const std::string kal = WriteCalendar(8);
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--start-month", "0"},
          {"--start-month", "13"},
          {"--start-month", "8.5"},
          {"--start-month", "acht"},
          {"--start-month"},
          {"--months", "3"},
          {"--months", "0-2"},
          {"--months", "3-13"},
          {"--months", "a-b"},
          // In a school year from August, March comes before November.
          {"--months", "3-11"}}) {
        std::vector<std::string> call = {kal, "--pdf", Path("out.pdf")};
        call.insert(call.end(), args.begin(), args.end());
        const Result r = Run(call);
        SCOPED_TRACE(args.back());
        EXPECT_EQ(r.exitCode, 2);
        EXPECT_FALSE(r.err.empty());
        EXPECT_FALSE(QFile::exists(QString::fromStdString(Path("out.pdf"))));
    }
    // Over New Year, November to February is a range; in a calendar year it is not.
    EXPECT_EQ(Run({kal, "--pdf", Path("out.pdf"), "--months", "11-2"}).exitCode, 0);
    EXPECT_EQ(
        Run({kal, "--pdf", Path("out.pdf"), "--months", "11-2", "--start-month", "1"}).exitCode, 2);
}

}  // namespace
}  // namespace orvalo
