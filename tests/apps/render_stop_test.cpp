// orvalo-render stopped by SIGTERM or SIGINT in the middle of its work, as `timeout` stops
// it: it ends with the signal's status and leaves no output behind.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QProcess>
#include <QStringList>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "document/calendar_file.h"
#include "support/required_parts.h"

namespace orvalo {
namespace {

namespace fs = std::filesystem;

// Long enough for a loaded machine: a run the signal does not end is killed and fails.
constexpr int kRunTimeoutMs = 60000;

struct Stopped {
    bool finished = false;
    int exitCode = -1;
    std::string err;
};

// orvalo-render under `timeout --preserve-status -s SIGNAL AFTER`, its output into stdoutFile
// when one is given.
Stopped RunStopped(const std::string& signal, const std::string& after,
                   const std::vector<std::string>& args, const std::string& workingDir,
                   const std::string& stdoutFile = {}) {
    QProcess p;
    p.setWorkingDirectory(QString::fromStdString(workingDir));
    if (!stdoutFile.empty()) p.setStandardOutputFile(QString::fromStdString(stdoutFile));
    QStringList list{"--preserve-status", "-s", QString::fromStdString(signal),
                     QString::fromStdString(after), ORVALO_RENDER_BIN};
    for (const std::string& a : args) list << QString::fromStdString(a);
    p.start("timeout", list);
    Stopped run;
    run.finished = p.waitForFinished(kRunTimeoutMs);
    if (!run.finished) {
        p.kill();
        p.waitForFinished();
    }
    run.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    run.err = p.readAllStandardError().toStdString();
    return run;
}

std::set<std::string> Names(const fs::path& dir) {
    std::set<std::string> names;
    for (const fs::directory_entry& e : fs::directory_iterator(dir))
        names.insert(e.path().filename().string());
    return names;
}

class RenderStopTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!test::OnPath("timeout"))
            ORVALO_SKIP_MISSING_PART("timeout (coreutils) is not installed");
        dir_ = fs::temp_directory_path() /
               ("orvalo_render_stop_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    std::string Path(const std::string& name) const { return (dir_ / name).string(); }

    // The day planner: 402 pages a copy.
    void SavePlanner(const std::string& name, const std::string& notes) {
        Document doc;
        doc.table.SetSlot(slot::kYear, "2027");
        doc.table.SetSlot(slot::kCalendarKind, "10");
        doc.table.SetSlot(slot::kDayInfo, notes);
        ASSERT_EQ(SaveCalendarFile(doc, Path(name)), FileResult::Ok);
    }

    fs::path dir_;
};

TEST_F(RenderStopTest, AStopSignalEndsALongPrintWithItsStatusAndNoOutput) {
    // Every date under a flood of ranges, as a school's imported holidays of many years.
    std::string notes = "3.5 Geburtstag Oma\r\n";
    for (int n = 0; n < 2000; ++n)
        notes += std::to_string(n % 28 + 1) + "." + std::to_string(n % 12 + 1) + ". Ferien " +
                 std::to_string(n) + " (bis 31.12.)\r\n";
    SavePlanner("planer.kal", notes);
    struct Case {
        const char* signal;
        int status;
        std::vector<std::string> outputs;
    };
    const Case cases[] = {
        {"TERM", 143, {"--pdf", "out.pdf", "--trace", "out.txt"}},
        {"INT", 130, {"--pdf", "out.pdf"}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args{"planer.kal", "--copies", "999"};
        args.insert(args.end(), c.outputs.begin(), c.outputs.end());
        const Stopped run = RunStopped(c.signal, "1", args, dir_.string());
        ASSERT_TRUE(run.finished) << c.signal << " did not end the print";
        EXPECT_EQ(run.exitCode, c.status) << c.signal << ": " << run.err;
        EXPECT_EQ(run.err, "") << c.signal;
        // Neither the output nor its temporary file is left.
        EXPECT_EQ(Names(dir_), std::set<std::string>{"planer.kal"}) << c.signal;
    }
}

TEST_F(RenderStopTest, AStopSignalEndsARunBlockedOnItsOutput) {
    // Long notes on every date: the day lines are more than a pipe holds, and nobody reads
    // them, so the run waits in its write when the signal comes.
    std::string notes;
    for (int month = 1; month <= 12; ++month)
        for (int day = 1; day <= 28; ++day)
            notes += std::to_string(day) + "." + std::to_string(month) + ". " +
                     std::string(3000, 'x') + "\r\n";
    SavePlanner("planer.kal", notes);
    const std::string fifo = Path("lines");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    const Stopped run = RunStopped("TERM", "1", {"planer.kal", "--days"}, dir_.string(), fifo);
    ::close(reader);
    ASSERT_TRUE(run.finished) << "TERM did not end the blocked run";
    EXPECT_EQ(run.exitCode, 143) << run.err;
}

}  // namespace
}  // namespace orvalo
