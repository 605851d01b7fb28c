// orvalo-render meeting bad files: what is no regular file, a full disk, texts holding NUL.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QProcess>
#include <QStringList>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "document/calendar_file.h"
#include "support/render_process.h"
#include "support/required_parts.h"
#include "support/small_file_system.h"

namespace orvalo {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

// Long enough for a loaded machine; a run that hangs on its input is killed and fails.
constexpr int kRunTimeoutMs = 60000;

using Result = test::RenderRun;

Result Render(const std::vector<std::string>& args) { return test::RunRender(args); }

std::string ReadBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class RenderFilesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("orvalo_render_files_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        Document doc;
        doc.table.SetSlot(slot::kYear, "2027");
        doc.table.SetSlot(slot::kDayInfo, "3.5 Geburtstag Oma");
        doc.table.SetSlot(slot::kCalendarKind, "1");
        ASSERT_EQ(SaveCalendarFile(doc, Path("alt.kal")), FileResult::Ok);
    }
    void TearDown() override { fs::remove_all(dir_); }
    std::string Path(const char* name) const { return (dir_ / name).string(); }

    fs::path dir_;
};

TEST_F(RenderFilesTest, InputsThatAreNoRegularFileAreRefusedAtOnce) {
    ASSERT_EQ(::mkfifo(Path("rohr.kal").c_str(), 0600), 0);
    fs::create_symlink("/dev/zero", Path("nullen.kal"));
    fs::create_symlink("/dev/urandom", Path("zufall.par"));
    struct Case {
        std::vector<std::string> args;
        const char* says;
    };
    const Case cases[] = {
        {{Path("rohr.kal"), "--days"}, "Die Kalenderdatei konnte nicht gelesen werden"},
        {{Path("nullen.kal"), "--days"}, "Die Kalenderdatei konnte nicht gelesen werden"},
        {{Path("alt.kal"), "--par", Path("rohr.kal"), "--days"},
         "Die Parameterdatei konnte nicht gelesen werden"},
        {{Path("alt.kal"), "--par", Path("zufall.par"), "--days"},
         "Die Parameterdatei konnte nicht gelesen werden"},
    };
    for (const Case& c : cases) {
        const Result r = Render(c.args);
        ASSERT_TRUE(r.finished) << c.args[0];
        EXPECT_EQ(r.exitCode, 2) << c.args[0];
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
        EXPECT_EQ(r.out, "") << c.args[0];
    }
}

TEST_F(RenderFilesTest, SaveOntoNoRegularFileIsRefused) {
    ASSERT_EQ(::mkfifo(Path("rohr.kal").c_str(), 0600), 0);
    fs::create_symlink("/dev/null", Path("nichts.kal"));
    for (const char* target : {"rohr.kal", "nichts.kal"}) {
        const Result r = Render({Path("alt.kal"), "--save", Path(target)});
        ASSERT_TRUE(r.finished) << target;
        EXPECT_NE(r.exitCode, 0) << target;
        EXPECT_NE(r.err.find("ist keine gewöhnliche Datei; sie bleibt, wie sie ist."),
                  std::string::npos)
            << r.err;
    }
    EXPECT_TRUE(fs::is_fifo(Path("rohr.kal")));
    EXPECT_TRUE(fs::is_symlink(Path("nichts.kal")));
    EXPECT_TRUE(fs::is_character_file("/dev/null"));
}

TEST_F(RenderFilesTest, SaveOntoAFullDiskFailsAndKeepsTheOldFile) {
    test::SmallFileSystem disk("render");
    if (!disk.Mounted()) ORVALO_SKIP_MISSING_PART(disk.Reason());
    fs::copy_file(Path("alt.kal"), disk.Path("OUT.kal"));
    const std::string old = ReadBytes(disk.Path("OUT.kal"));
    ASSERT_TRUE(disk.Fill());
    const Result r = Render({Path("alt.kal"), "--save", disk.Path("OUT.kal")});
    EXPECT_NE(r.exitCode, 0);
    EXPECT_NE(r.err.find("konnte nicht geschrieben werden"), std::string::npos) << r.err;
    EXPECT_EQ(ReadBytes(disk.Path("OUT.kal")), old);
    EXPECT_EQ(disk.Names(), (std::vector<std::string>{"OUT.kal", "fill"}));
}

// Every output tells why it could not be written, the PDF as the trace and the image do,
// whether the disk is full from the start or fills up on the way.
TEST_F(RenderFilesTest, EveryOutputOntoAFullDiskSaysWhy) {
    test::SmallFileSystem disk("render_why");
    if (!disk.Mounted()) ORVALO_SKIP_MISSING_PART(disk.Reason());
    struct Case {
        std::vector<std::string> options;  // the target comes last
        const char* name;
    };
    const Case cases[] = {
        {{"--pdf"}, "wand.pdf"},
        {{"--trace"}, "wand.txt"},
        {{"--preview", "--png"}, "wand.png"},
    };
    const std::string why = "(Schreibfehler: kein Platz mehr auf dem Datenträger).";
    for (const std::uintmax_t room : {std::uintmax_t{0}, std::uintmax_t{8 * 1024}}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + " with " + std::to_string(room) + " bytes free");
            ASSERT_TRUE(disk.FillBut(room));
            std::vector<std::string> args = {Path("alt.kal")};
            args.insert(args.end(), c.options.begin(), c.options.end());
            args.push_back(disk.Path(c.name));
            const Result r = Render(args);
            EXPECT_EQ(r.exitCode, 2) << r.err;
            EXPECT_NE(r.err.find("Die Datei " + disk.Path(c.name) +
                                 " konnte nicht geschrieben werden " + why),
                      std::string::npos)
                << r.err;
            EXPECT_EQ(disk.Names(), std::vector<std::string>{"fill"});
        }
    }
}

// The three outputs, each with the options before its target.
struct OutputCase {
    std::vector<std::string> options;
    const char* name;
};
const OutputCase kOutputs[] = {
    {{"--pdf"}, "wand.pdf"},
    {{"--trace"}, "wand.txt"},
    {{"--preview", "--png"}, "wand.png"},
};

mode_t ModeOf(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

TEST_F(RenderFilesTest, AReplacedOutputKeepsItsModeAndTheLongestNamesAreWritten) {
    for (const OutputCase& c : kOutputs) {
        SCOPED_TRACE(c.name);
        const std::string target = Path(c.name);
        std::ofstream(target) << "alt";
        ASSERT_EQ(::chmod(target.c_str(), 0600), 0);
        std::vector<std::string> args = {Path("alt.kal")};
        args.insert(args.end(), c.options.begin(), c.options.end());
        args.push_back(target);
        const Result r = Render(args);
        ASSERT_EQ(r.exitCode, 0) << r.err;
        EXPECT_NE(ReadBytes(target), "alt");
        EXPECT_EQ(ModeOf(target), 0600u);

        // Names of 248 to 255 bytes, where a temporary name made longer than its target's
        // would be too long for the file system.
        for (const std::size_t length : {std::size_t{248}, std::size_t{255}}) {
            const std::string name =
                std::string(length - 4, 'w') + std::string(c.name).substr(4, 4);
            args.back() = (dir_ / name).string();
            const Result named = Render(args);
            EXPECT_EQ(named.exitCode, 0) << named.err;
            EXPECT_GT(fs::file_size(dir_ / name), 3u) << length;
        }
    }
    // No temporary file is left beside them.
    for (const auto& entry : fs::directory_iterator(dir_))
        EXPECT_FALSE(entry.path().filename().string().starts_with(".orvalo-")) << entry.path();
}

// A user's read-only file is refused as --save refuses it; root may write any file, so as root
// the tool runs as nobody.
TEST_F(RenderFilesTest, AReadOnlyOutputIsRefusedAndLeftAsItIs) {
    std::vector<std::string> prefix;
    if (::geteuid() == 0) {
        if (!test::OnPath("setpriv")) ORVALO_SKIP_MISSING_PART("setpriv is not installed");
        prefix = {"--reuid=65534", "--regid=65534", "--clear-groups", ORVALO_RENDER_BIN};
        fs::permissions(dir_, fs::perms::all);
    }
    for (const OutputCase& c : kOutputs) {
        SCOPED_TRACE(c.name);
        const std::string target = Path(c.name);
        std::ofstream(target) << "alt";
        ASSERT_EQ(::chmod(target.c_str(), 0444), 0);
        std::vector<std::string> args = prefix;
        args.push_back(Path("alt.kal"));
        args.insert(args.end(), c.options.begin(), c.options.end());
        args.push_back(target);
        const Result r = prefix.empty()
                             ? Render(args)
                             : test::RunRenderAt("setpriv", args, {}, {{"HOME", dir_.string()}});
        ASSERT_TRUE(r.finished);
        EXPECT_EQ(r.exitCode, 2) << r.err;
        EXPECT_NE(r.err.find("Die Datei " + target +
                             " konnte nicht geschrieben werden (sie ist schreibgeschützt)."),
                  std::string::npos)
            << r.err;
        EXPECT_EQ(ReadBytes(target), "alt");
        EXPECT_EQ(ModeOf(target), 0444u);
    }
    for (const auto& entry : fs::directory_iterator(dir_))
        EXPECT_FALSE(entry.path().filename().string().starts_with(".orvalo-")) << entry.path();
}

TEST_F(RenderFilesTest, DaysPrintTextsWithNulWhole) {
    Document doc;
    doc.table.SetSlot(slot::kYear, "2027");
    doc.table.SetSlot(slot::kDayInfo, "1.1 vor\0nach\r\n2.1 zweiter Tag"s);
    ASSERT_EQ(SaveCalendarFile(doc, Path("nul.kal")), FileResult::Ok);
    const Result r = Render({Path("nul.kal"), "--days"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.out.find("1.1. Fr|Neujahr||vor\0nach|-\n"s), std::string::npos)
        << r.out.substr(0, 80);
    EXPECT_NE(r.out.find("2.1. Sa|||zweiter Tag|-\n"), std::string::npos);
    EXPECT_NE(r.out.find("31.12. Fr|"), std::string::npos);
}

TEST_F(RenderFilesTest, DaysIntoAFullOutputFail) {
    std::FILE* full = std::fopen("/dev/full", "w");
    if (full == nullptr) ORVALO_SKIP_MISSING_PART("no /dev/full on this system");
    std::fclose(full);
    QProcess p;
    p.setStandardOutputFile("/dev/full");
    p.start(ORVALO_RENDER_BIN, {QString::fromStdString(Path("alt.kal")), "--days"});
    ASSERT_TRUE(p.waitForFinished(kRunTimeoutMs));
    EXPECT_NE(p.exitCode(), 0);
}

}  // namespace
}  // namespace orvalo
