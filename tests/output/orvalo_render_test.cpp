#include <gtest/gtest.h>
#include <signal.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "document/calendar_file.h"
#include "support/trace_run.h"

namespace orvalo {
namespace {

struct Result {
    int exitCode = -1;
    std::string out;
    std::string err;
};

struct RenderFixture {
    QTemporaryDir dir;
    std::string Path(const char* name) const {
        return QDir(dir.path()).filePath(name).toStdString();
    }

    Result Run(const std::vector<std::string>& args) const {
        QProcess p;
        p.setWorkingDirectory(dir.path());
        QStringList list;
        for (const std::string& a : args) list << QString::fromStdString(a);
        p.start(ORVALO_RENDER_BIN, list);
        p.waitForFinished(120000);
        return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
                p.readAllStandardOutput().toStdString(), p.readAllStandardError().toStdString()};
    }

    // A calendar of a leap year with a note and the biorhythm switched on.
    std::string WriteCalendar(const char* name, const char* kind = "3") const {
        Document doc;
        doc.table.SetSlot(slot::kYear, "2028");
        doc.table.SetSlot(slot::kDayInfo, "24.12 Bei Oma");
        doc.table.SetSlot(slot::kCalendarKind, kind);
        doc.table.SetSlot(slot::kBiorhythm, "an");
        doc.table.SetSlot(slot::kBirthDay, "10");
        doc.table.SetSlot(slot::kBirthMonth, "3");
        doc.table.SetSlot(slot::kBirthYear, "1990");
        doc.HorizontalAlignment = 30;
        const std::string path = Path(name);
        EXPECT_EQ(SaveCalendarFile(doc, path), FileResult::Ok);
        return path;
    }
};

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find('\n', start);
        lines.push_back(text.substr(start, end - start));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return lines;
}

TEST(OrvaloRender, BadUsageAndMissingInputsExitWith2) {
    RenderFixture f;
    const std::string kal = f.WriteCalendar("a.kal");
    struct Case {
        std::vector<std::string> args;
        const char* message;
    };
    const Case cases[] = {
        {{}, "no calendar file"},
        {{kal}, "nothing to do"},
        {{kal, "--bogus"}, "unknown option"},
        {{kal, "--preview"}, "--preview needs"},
        {{kal, "--png", "x.png"}, "--png works only"},
        {{kal, "--test-corner"}, "--test-corner needs"},
        {{kal, "--preview", "--png", "x.png", "--zoom", "4"}, "--zoom"},
        {{kal, "--trace", "t.txt", "--dpi", "abc"}, "--dpi"},
        {{kal, "--pdf"}, "--pdf needs"},
        {{kal, "--preview", "--trace", "t.txt", "--scroll", "1"}, "--scroll"},
        {{f.Path("missing.kal"), "--days"}, "missing.kal"},
        {{kal, "--days", "--par", f.Path("missing.par")}, "missing.par"},
    };
    for (const Case& c : cases) {
        const Result r = f.Run(c.args);
        std::string joined;
        for (const std::string& a : c.args) joined += a + " ";
        EXPECT_EQ(r.exitCode, 2) << joined;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << joined << "\n" << r.err;
        EXPECT_TRUE(r.out.empty()) << joined;
    }
}

TEST(OrvaloRender, DaysListsEveryExistingDateOfTheYear) {
    RenderFixture f;
    const Result r = f.Run({f.WriteCalendar("a.kal"), "--days"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const std::vector<std::string> lines = Lines(r.out);
    ASSERT_EQ(lines.size(), 366u);  // 2028 is a leap year
    EXPECT_EQ(lines[0].rfind("1.1. Sa|", 0), 0u) << lines[0];
    EXPECT_EQ(lines[59].rfind("29.2. Di|", 0), 0u) << lines[59];
    EXPECT_EQ(lines[60].rfind("1.3. Mi|", 0), 0u) << lines[60];
    const std::string& christmasEve = lines[358];
    EXPECT_EQ(christmasEve.rfind("24.12. So|", 0), 0u) << christmasEve;
    EXPECT_NE(christmasEve.find("|Bei Oma|"), std::string::npos) << christmasEve;
    for (const std::string& line : lines) {
        // Five fields; the last holds four numbers 0..30.
        ASSERT_EQ(std::count(line.begin(), line.end(), '|'), 4) << line;
        const std::string bio = line.substr(line.rfind('|') + 1);
        int a = -1, b = -1, c = -1, d = -1;
        ASSERT_EQ(std::sscanf(bio.c_str(), "%d %d %d %d", &a, &b, &c, &d), 4) << line;
        for (int v : {a, b, c, d}) EXPECT_TRUE(v >= 0 && v <= 30) << line;
    }
}

TEST(OrvaloRender, TestCornerTraceIsTheTestPageOfTheLoadedAlignment) {
    RenderFixture f;
    const std::string kal = f.WriteCalendar("a.kal", "9");
    const Result r =
        f.Run({kal, "--test-corner", "--trace", f.Path("t.txt"), "--pdf", f.Path("t.pdf")});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    QFile trace(QString::fromStdString(f.Path("t.txt")));
    ASSERT_TRUE(trace.open(QIODevice::ReadOnly));
    Document doc;
    ASSERT_EQ(LoadCalendarFile(doc, kal), FileResult::Ok);
    EXPECT_EQ(trace.readAll().toStdString(), TraceTestCorner(doc, 600));
    QFile pdf(QString::fromStdString(f.Path("t.pdf")));
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    EXPECT_TRUE(pdf.readAll().startsWith("%PDF"));
}

TEST(OrvaloRender, PreviewImageHasTheWindowsSize) {
    RenderFixture f;
    const Result r = f.Run({f.WriteCalendar("a.kal"), "--preview", "--zoom", "3", "--scroll", "5",
                            "7", "--png", f.Path("p.png"), "--trace", f.Path("p.txt")});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const QImage image(QString::fromStdString(f.Path("p.png")));
    EXPECT_EQ(image.size(), QSize(540, 748));
    EXPECT_TRUE(QFile::exists(QString::fromStdString(f.Path("p.txt"))));
}

TEST(OrvaloRender, SaveWritesTheCalendarAgain) {
    RenderFixture f;
    const std::string kal = f.WriteCalendar("a.kal");
    const Result r = f.Run({kal, "--save", f.Path("b.kal")});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    Document a, b;
    ASSERT_EQ(LoadCalendarFile(a, kal), FileResult::Ok);
    ASSERT_EQ(LoadCalendarFile(b, f.Path("b.kal")), FileResult::Ok);
    for (int n = 1; n < ParameterTable::kSlotCount; ++n)
        EXPECT_EQ(a.table.Slot(n), b.table.Slot(n)) << n;
    EXPECT_EQ(a.HorizontalAlignment, b.HorizontalAlignment);

    const Result unwritable = f.Run({kal, "--save", f.Path("no/such/dir/b.kal")});
    EXPECT_NE(unwritable.exitCode, 0);
    EXPECT_NE(unwritable.err.find("cannot write"), std::string::npos);
}

}  // namespace
}  // namespace orvalo

namespace orvalo {
namespace {

TEST(OrvaloRender, CopyCountsThatCannotBeMeantAreRefused) {
    RenderFixture f;
    const std::string kal = f.WriteCalendar("a.kal");
    for (const char* copies : {"0", "abc", "1e9", "1000", "", "-3"}) {
        const Result r = f.Run({kal, "--pdf", f.Path("out.pdf"), "--copies", copies});
        EXPECT_EQ(r.exitCode, 2) << copies;
        EXPECT_NE(r.err.find("--copies must be a number from 1 to 999"), std::string::npos)
            << copies << "\n"
            << r.err;
        EXPECT_FALSE(QFile::exists(QString::fromStdString(f.Path("out.pdf")))) << copies;
    }
    EXPECT_EQ(f.Run({kal, "--trace", f.Path("t.txt"), "--copies", "2"}).exitCode, 0);
}

// A stop signal ends the run at the end of a page; the output it was writing is not left
// behind cut off.
TEST(OrvaloRender, StopSignalEndsThePrintWithoutItsOutput) {
    struct Case {
        int signal;
        const char* output;
        int exitCode;
    };
    for (const Case c :
         {Case{SIGINT, "--pdf", 130}, Case{SIGTERM, "--pdf", 143}, Case{SIGTERM, "--trace", 143}}) {
        SCOPED_TRACE(std::string(c.output) + " " + std::to_string(c.signal));
        RenderFixture f;
        // The four-day planner: about 90 pages a copy.
        const std::string kal = f.WriteCalendar("a.kal", "9");
        const std::string out = f.Path("out");
        QProcess p;
        p.setWorkingDirectory(f.dir.path());
        p.start(ORVALO_RENDER_BIN,
                {QString::fromStdString(kal), c.output, QString::fromStdString(out), "--copies",
                 "999", "--dpi", "100"});
        ASSERT_TRUE(p.waitForStarted());
        // 999 copies take far longer than this; the run is well under way.
        ASSERT_FALSE(p.waitForFinished(1500)) << p.readAllStandardError().toStdString();
        ::kill(static_cast<pid_t>(p.processId()), c.signal);
        ASSERT_TRUE(p.waitForFinished(60000));
        EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(p.exitCode(), c.exitCode) << p.readAllStandardError().toStdString();
        EXPECT_FALSE(QFile::exists(QString::fromStdString(out)));
    }
}

// Alignments far outside the scroll bars' range come only from a file; the page is shifted
// off the sheet but drawn without any overflow (the sanitizer build checks).
TEST(OrvaloRender, HugeAlignmentsDrawWithoutOverflow) {
    RenderFixture f;
    for (const double alignment : {-1e8, 1e8, -1e300}) {
        for (const char* kind : {"1", "3", "9"}) {
            SCOPED_TRACE(std::to_string(alignment) + " kind " + kind);
            Document doc;
            doc.table.SetSlot(slot::kYear, "2027");
            doc.table.SetSlot(slot::kCalendarKind, kind);
            doc.HorizontalAlignment = alignment;
            doc.VerticalAlignment = alignment;
            const std::string kal = f.Path("huge.kal");
            ASSERT_EQ(SaveCalendarFile(doc, kal), FileResult::Ok);
            const Result r = f.Run({kal, "--pdf", f.Path("huge.pdf"), "--dpi", "100"});
            EXPECT_EQ(r.exitCode, 0) << r.err;
            const Result corner = f.Run({kal, "--test-corner", "--pdf", f.Path("corner.pdf")});
            EXPECT_EQ(corner.exitCode, 0) << corner.err;
        }
    }
}

}  // namespace
}  // namespace orvalo
