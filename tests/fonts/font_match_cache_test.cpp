#include "fonts/font_match_cache.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QTemporaryDir>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "support/file_text.h"

namespace orvalo {
namespace {

namespace fs = std::filesystem;

const FontMatch kSerifBold{"/usr/share/fonts/truetype/liberation/LiberationSerif-Bold.ttf", 0};
const FontMatch kSerif{"/usr/share/fonts/truetype/liberation/LiberationSerif-Regular.ttf", 0};

void Write(const fs::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// A font setting of the test's own: one configuration file, a folder of fonts, a place a
// user's configuration would appear, and the process's environment.
class FontMatchCacheTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        root_ = dir_.path().toStdString();
        Write(root_ / "fonts.conf", "<fontconfig/>\n");
        fs::create_directories(root_ / "fonts");
        setting_.files = {(root_ / "fonts.conf").string()};
        setting_.folders = {(root_ / "fonts").string(), (root_ / "user.conf").string()};
        setting_.environment = FontEnvironment();
        file_ = (root_ / "cache" / "orvalo-planer" / "font-matches").string();
    }

    // The file written with two answers.
    void Written() {
        FontMatchCache cache(file_);
        EXPECT_FALSE(cache.Holds());
        cache.Remember("times new roman", 700, kSerifBold, setting_);
        cache.Remember("times new roman", 400, kSerif, setting_);
        ASSERT_TRUE(fs::exists(file_));
    }

    QTemporaryDir dir_;
    fs::path root_;
    FontSetting setting_;
    std::string file_;
};

TEST_F(FontMatchCacheTest, AnswersKeptHoldInTheNextRunWhileNothingWatchedChanged) {
    Written();
    FontMatchCache next(file_);
    EXPECT_TRUE(next.Holds());
    EXPECT_EQ(next.Find("times new roman", 700), kSerifBold);
    EXPECT_EQ(next.Find("times new roman", 400), kSerif);
    EXPECT_EQ(next.Find("times new roman", 800), std::nullopt);
    EXPECT_EQ(next.Find("Times New Roman", 700), std::nullopt);
    // Only the user reads and writes it.
    struct stat st {};
    ASSERT_EQ(::stat(file_.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

struct Change {
    const char* what;
    std::function<void(const fs::path& root)> make;
};

TEST_F(FontMatchCacheTest, AnyChangeOfTheSettingLetsTheKeptAnswersGo) {
    const std::vector<Change> changes = {
        {"configuration file rewritten",
         [](const fs::path& r) {
             Write(r / "fonts.conf", "<fontconfig><dir>/x</dir></fontconfig>");
         }},
        {"configuration file touched",
         [](const fs::path& r) {
             const timespec times[2] = {{1000, 0}, {1000, 0}};
             ::utimensat(AT_FDCWD, (r / "fonts.conf").c_str(), times, 0);
         }},
        {"configuration file removed", [](const fs::path& r) { fs::remove(r / "fonts.conf"); }},
        {"font added to a folder", [](const fs::path& r) { Write(r / "fonts" / "new.ttf", "x"); }},
        {"user configuration appeared", [](const fs::path& r) { Write(r / "user.conf", "x"); }},
        {"font folder removed", [](const fs::path& r) { fs::remove_all(r / "fonts"); }},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.what);
        fs::remove_all(root_ / "cache");
        fs::remove_all(root_ / "fonts");
        fs::remove(root_ / "user.conf");
        fs::create_directories(root_ / "fonts");
        Write(root_ / "fonts.conf", "<fontconfig/>\n");
        Written();
        ASSERT_TRUE(FontMatchCache(file_).Holds());
        change.make(root_);
        FontMatchCache next(file_);
        EXPECT_FALSE(next.Holds());
        EXPECT_EQ(next.Find("times new roman", 700), std::nullopt);
    }
}

TEST_F(FontMatchCacheTest, AnotherEnvironmentLetsTheKeptAnswersGo) {
    for (const char* name : {"LANG", "FONTCONFIG_FILE", "XDG_CONFIG_HOME"}) {
        SCOPED_TRACE(name);
        const char* before = std::getenv(name);
        const std::string kept = before != nullptr ? before : "";
        fs::remove_all(root_ / "cache");
        Written();
        ::setenv(name, "/anders", 1);
        EXPECT_FALSE(FontMatchCache(file_).Holds());
        if (before != nullptr) {
            ::setenv(name, kept.c_str(), 1);
        } else {
            ::unsetenv(name);
        }
        EXPECT_TRUE(FontMatchCache(file_).Holds());
    }
}

TEST_F(FontMatchCacheTest, ADamagedFileIsNoAnswer) {
    Written();
    const std::string whole = test::ReadAll(file_);
    const std::vector<std::pair<const char*, std::string>> damaged = {
        {"empty", ""},
        {"cut in a line", whole.substr(0, whole.size() - 5)},
        {"cut before the answers", whole.substr(0, whole.find("\nM\t") + 1)},
        {"another format", "orvalo-planer font matches 2" + whole.substr(whole.find('\n'))},
        {"an unknown line", whole + "X\tetwas\n"},
        {"a weight that is no number", whole + "M\tfett\ttimes new roman\t0\t/x.ttf\n"},
        {"binary bytes", std::string("\0\xff\n\t\t\n", 6)},
    };
    for (const auto& [what, bytes] : damaged) {
        SCOPED_TRACE(what);
        Write(file_, bytes);
        FontMatchCache cache(file_);
        if (std::string_view(what) == "cut before the answers") {
            // The setting still holds; it only knows no answer.
            EXPECT_TRUE(cache.Holds());
        } else {
            EXPECT_FALSE(cache.Holds());
        }
        EXPECT_EQ(cache.Find("times new roman", 700), std::nullopt);
    }
    // A folder where the file should be, a FIFO: no answer, and no hanging.
    fs::remove(file_);
    fs::create_directory(file_);
    EXPECT_FALSE(FontMatchCache(file_).Holds());
    fs::remove(file_);
    ASSERT_EQ(::mkfifo(file_.c_str(), 0600), 0);
    EXPECT_FALSE(FontMatchCache(file_).Holds());
}

TEST_F(FontMatchCacheTest, AFileThatCannotBeWrittenCostsNothingButTheNextRunsTime) {
    // /proc takes no folders: the answer serves this run only.
    FontMatchCache cache("/proc/orvalo-planer/font-matches");
    cache.Remember("times new roman", 700, kSerifBold, setting_);
    EXPECT_EQ(cache.Find("times new roman", 700), kSerifBold);
    EXPECT_FALSE(FontMatchCache("/proc/orvalo-planer/font-matches").Holds());
    // A home that is not there is not made.
    const fs::path missingHome = root_ / "weg";
    FontMatchCache homeless((missingHome / ".cache" / "orvalo-planer" / "font-matches").string());
    homeless.Remember("times new roman", 700, kSerifBold, setting_);
    EXPECT_FALSE(fs::exists(missingHome));
    // The cache folder itself is made when missing.
    fs::create_directory(missingHome);
    homeless.Remember("times new roman", 400, kSerif, setting_);
    EXPECT_TRUE(fs::exists(missingHome / ".cache" / "orvalo-planer" / "font-matches"));
}

TEST_F(FontMatchCacheTest, NamesWithTabsOrLineBreaksAreNotKept) {
    FontMatchCache cache(file_);
    cache.Remember("times\tnew roman", 700, kSerifBold, setting_);
    cache.Remember("times new roman", 700, FontMatch{"/fonts/two\nlines.ttf", 0}, setting_);
    EXPECT_FALSE(fs::exists(file_));
    cache.Remember("times new roman", 400, kSerif, setting_);
    FontMatchCache next(file_);
    EXPECT_EQ(next.Find("times new roman", 400), kSerif);
    EXPECT_EQ(next.Find("times new roman", 700), std::nullopt);
}

}  // namespace
}  // namespace orvalo
