#include <gtest/gtest.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "document/calendar_file.h"
#include "output/trace_writer.h"
#include "support/file_text.h"
#include "support/recorded_run.h"
#include "support/render_process.h"
#include "support/required_parts.h"

namespace orvalo {
namespace {

namespace fs = std::filesystem;

using Result = test::RenderRun;

struct RenderFixture {
    QTemporaryDir dir;
    std::string Path(const char* name) const {
        return QDir(dir.path()).filePath(name).toStdString();
    }

    Result Run(const std::vector<std::string>& args) const {
        return test::RunRender(args, dir.path().toStdString());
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
        {{}, "Es ist keine Kalenderdatei angegeben."},
        {{kal}, "Nichts zu tun"},
        {{kal, "--bogus"}, "Unbekannte Option --bogus."},
        {{kal, "--preview"}, "--preview braucht"},
        {{kal, "--png", "x.png"}, "--png geht nur mit --preview"},
        {{kal, "--test-corner"}, "--test-corner braucht"},
        {{kal, "--preview", "--png", "x.png", "--zoom", "4"}, "--zoom"},
        {{kal, "--trace", "t.txt", "--dpi", "abc"}, "--dpi"},
        {{kal, "--pdf"}, "--pdf braucht"},
        {{kal, "--preview", "--trace", "t.txt", "--scroll", "1"}, "--scroll"},
        {{f.Path("missing.kal"), "--days"}, "missing.kal"},
        {{kal, "--days", "--par", f.Path("missing.par")}, "missing.par"},
        {{kal, "--pdf", "x.pdf", "--margin", "31"}, "--margin"},
        {{kal, "--pdf", "x.pdf", "--margin", "-1"}, "--margin"},
        {{kal, "--pdf", "x.pdf", "--paper", "tablet"}, "gibt es nur für die Terminplaner"},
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
    EXPECT_EQ(trace.readAll().toStdString(), TraceText(RecordTestCorner(doc, 600)));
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
    EXPECT_NE(unwritable.err.find("konnte nicht geschrieben werden"), std::string::npos);
}

// A small tmpfs mounted for one test, filled up on demand: the real full disk.
class SmallDisk {
  public:
    explicit SmallDisk(const std::string& dir) : dir_(dir) {
        fs::create_directories(dir_);
        mounted_ = mount("tmpfs", dir_.c_str(), "tmpfs", 0, "size=64k") == 0;
        if (!mounted_) why_ = std::string("cannot mount a tmpfs: ") + std::strerror(errno);
    }
    ~SmallDisk() {
        if (mounted_) umount2(dir_.c_str(), MNT_DETACH);
    }
    bool Mounted() const { return mounted_; }
    const std::string& Why() const { return why_; }
    std::string Path(const char* name) const { return dir_ + "/" + name; }

    // Writes a file until no byte more fits.
    void Fill() const {
        std::FILE* f = std::fopen(Path("fill").c_str(), "wb");
        ASSERT_NE(f, nullptr);
        const std::vector<char> block(1024, 'x');
        while (std::fwrite(block.data(), 1, block.size(), f) == block.size()) {
        }
        std::fclose(f);
    }
    // The names in the folder, sorted.
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(dir_)) names.push_back(e.path().filename());
        std::sort(names.begin(), names.end());
        return names;
    }

  private:
    std::string dir_;
    bool mounted_ = false;
    std::string why_;
};

using test::ReadAll;

void WriteAll(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

struct OutputCase {
    const char* what;
    std::vector<std::string> args;  // the output option comes last
    const char* name;
};

const OutputCase kOutputCases[] = {
    {"pdf", {}, "out.pdf"},
    {"trace", {}, "out.txt"},
    {"preview png", {"--preview"}, "out.png"},
    {"preview trace", {"--preview"}, "out.txt"},
};

std::string OptionFor(const OutputCase& c) {
    const std::string name = c.name;
    if (name.ends_with(".pdf")) return "--pdf";
    if (name.ends_with(".png")) return "--png";
    return "--trace";
}

TEST(OrvaloRender, AFullDiskLeavesTheOldFileAndNoOtherAndExitsWith2) {
    RenderFixture f;
    const std::string kal = f.WriteCalendar("a.kal");
    SmallDisk disk(f.Path("disk"));
    if (!disk.Mounted()) ORVALO_SKIP_MISSING_PART(disk.Why());
    for (const OutputCase& c : kOutputCases) {
        SCOPED_TRACE(c.what);
        const std::string target = disk.Path(c.name);
        WriteAll(target, "the old file");
        disk.Fill();
        std::vector<std::string> args = {kal};
        args.insert(args.end(), c.args.begin(), c.args.end());
        args.insert(args.end(), {OptionFor(c), target});
        const Result r = f.Run(args);
        EXPECT_EQ(r.exitCode, 2) << r.err;
        EXPECT_NE(r.err.find("Die Datei " + target + " konnte nicht geschrieben werden"),
                  std::string::npos)
            << r.err;
        EXPECT_EQ(ReadAll(target), "the old file");
        EXPECT_EQ(disk.Names(), (std::vector<std::string>{"fill", c.name}));
        fs::remove(disk.Path("fill"));
        fs::remove(target);
    }
}

TEST(OrvaloRender, OutputsReplaceTheirTargetOnlyWhenComplete) {
    RenderFixture f;
    const std::string kal = f.WriteCalendar("a.kal");
    const std::string dir = f.Path("out");
    fs::create_directories(dir);
    for (const OutputCase& c : kOutputCases) {
        SCOPED_TRACE(c.what);
        const std::string target = dir + "/" + c.name;
        WriteAll(target, "the old file");
        std::vector<std::string> args = {kal};
        args.insert(args.end(), c.args.begin(), c.args.end());
        args.insert(args.end(), {OptionFor(c), target});
        const Result r = f.Run(args);
        ASSERT_EQ(r.exitCode, 0) << r.err;
        const std::string written = ReadAll(target);
        EXPECT_GT(written.size(), 100u);
        EXPECT_NE(written, "the old file");
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename());
        EXPECT_EQ(names, std::vector<std::string>{c.name}) << "no temporary file stays";
        // Written as any new file is, not with a temporary file's private mode.
        EXPECT_NE(fs::status(target).permissions() & fs::perms::others_read, fs::perms::none);
        fs::remove(target);
    }
}

TEST(OrvaloRender, OutputsThatCannotBeWrittenExitWith2AndLeaveNothing) {
    RenderFixture f;
    const std::string kal = f.WriteCalendar("a.kal");
    // A FIFO stays a FIFO; a link is followed and stays a link.
    const std::string fifo = f.Path("fifo.txt");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    Result r = f.Run({kal, "--trace", fifo});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.err.find("sie ist keine gewöhnliche Datei"), std::string::npos) << r.err;
    EXPECT_TRUE(fs::is_fifo(fifo));

    r = f.Run({kal, "--pdf", f.Path("no/such/dir/out.pdf")});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.err.find("konnte nicht geschrieben werden"), std::string::npos) << r.err;

    const std::string real = f.Path("real.txt");
    WriteAll(real, "old");
    fs::create_symlink(real, f.Path("link.txt"));
    r = f.Run({kal, "--trace", f.Path("link.txt")});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_TRUE(fs::is_symlink(f.Path("link.txt")));
    EXPECT_EQ(ReadAll(real).rfind("job \"Orvalo1\"", 0), 0u);

    // A read-only file system: nothing can be created beside the target.
    SmallDisk disk(f.Path("disk"));
    if (!disk.Mounted()) ORVALO_SKIP_MISSING_PART(disk.Why());
    WriteAll(disk.Path("out.txt"), "the old file");
    ASSERT_EQ(mount("tmpfs", f.Path("disk").c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY, "size=64k"),
              0)
        << std::strerror(errno);
    r = f.Run({kal, "--trace", disk.Path("out.txt")});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.err.find("Die Datei " + disk.Path("out.txt") + " konnte nicht geschrieben werden"),
              std::string::npos)
        << r.err;
    EXPECT_EQ(ReadAll(disk.Path("out.txt")), "the old file");
    EXPECT_EQ(disk.Names(), std::vector<std::string>{"out.txt"});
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
        EXPECT_NE(r.err.find("--copies muss eine Zahl von 1 bis 999 sein."), std::string::npos)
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
