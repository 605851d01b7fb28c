#include "fonts/font_match_cache.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QTemporaryDir>
#include <cstdio>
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
        cache.Remember("times new roman", 700, kSerifBold);
        cache.Remember("times new roman", 400, kSerif);
        // Written once, at the end of the run.
        EXPECT_FALSE(fs::exists(file_));
        EXPECT_TRUE(cache.Save(setting_));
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
    cache.Remember("times new roman", 700, kSerifBold);
    EXPECT_FALSE(cache.Save(setting_));
    EXPECT_EQ(cache.Find("times new roman", 700), kSerifBold);
    EXPECT_FALSE(FontMatchCache("/proc/orvalo-planer/font-matches").Holds());
    // A home that is not there is not made.
    const fs::path missingHome = root_ / "weg";
    FontMatchCache homeless((missingHome / ".cache" / "orvalo-planer" / "font-matches").string());
    homeless.Remember("times new roman", 700, kSerifBold);
    EXPECT_FALSE(homeless.Save(setting_));
    EXPECT_FALSE(fs::exists(missingHome));
    // The cache folder itself is made when missing.
    fs::create_directory(missingHome);
    homeless.Remember("times new roman", 400, kSerif);
    EXPECT_TRUE(homeless.Save(setting_));
    EXPECT_TRUE(fs::exists(missingHome / ".cache" / "orvalo-planer" / "font-matches"));
}

TEST_F(FontMatchCacheTest, NamesWithTabsOrLineBreaksAreNotKept) {
    FontMatchCache cache(file_);
    cache.Remember("times\tnew roman", 700, kSerifBold);
    cache.Remember("times new roman", 700, FontMatch{"/fonts/two\nlines.ttf", 0});
    EXPECT_TRUE(cache.Save(setting_));
    EXPECT_FALSE(fs::exists(file_));
    cache.Remember("times new roman", 400, kSerif);
    EXPECT_TRUE(cache.Save(setting_));
    FontMatchCache next(file_);
    EXPECT_EQ(next.Find("times new roman", 400), kSerif);
    EXPECT_EQ(next.Find("times new roman", 700), std::nullopt);
}

TEST_F(FontMatchCacheTest, AnAnswerChangedOrLetGoIsWrittenSoOnce) {
    Written();
    FontMatchCache next(file_);
    ASSERT_TRUE(next.Holds());
    next.Remember("times new roman", 700, kSerifBold);
    EXPECT_FALSE(next.Changed());
    next.Remember("times new roman", 700, kSerif);
    next.Forget("times new roman", 400);
    EXPECT_TRUE(next.Changed());
    EXPECT_TRUE(next.Save(setting_));
    FontMatchCache after(file_);
    EXPECT_EQ(after.Find("times new roman", 700), kSerif);
    EXPECT_EQ(after.Find("times new roman", 400), std::nullopt);
}

// A link where the file lies is replaced by the file, never followed: as root with a user's
// cache folder, or in a folder someone else made, it would replace whatever it points to.
TEST_F(FontMatchCacheTest, ALinkInTheFilesPlaceIsReplacedNotFollowed) {
    const fs::path victim = root_ / "fremd.txt";
    Write(victim, "fremd");
    fs::create_directories(fs::path(file_).parent_path());
    fs::permissions(root_ / "cache", fs::perms::owner_all);
    fs::permissions(fs::path(file_).parent_path(), fs::perms::owner_all);
    for (const fs::path& target : {victim, root_ / "neu.txt"}) {
        SCOPED_TRACE(target.string());
        fs::remove(file_);
        fs::create_symlink(target, file_);
        FontMatchCache cache(file_);
        cache.Remember("times new roman", 700, kSerifBold);
        EXPECT_TRUE(cache.Save(setting_));
        EXPECT_EQ(test::ReadAll(victim), "fremd");
        EXPECT_FALSE(fs::exists(root_ / "neu.txt"));
        EXPECT_FALSE(fs::is_symlink(file_));
        EXPECT_EQ(FontMatchCache(file_).Find("times new roman", 700), kSerifBold);
    }
}

struct Folders {
    const char* what;
    std::function<bool(const fs::path& cache, const fs::path& own)> make;
};

// Answers in a folder someone else may write into are neither read nor written.
TEST_F(FontMatchCacheTest, AFolderThatIsNotTheUsersAloneIsNotUsed) {
    const std::vector<Folders> cases = {
        {"cache folder writable by all",
         [](const fs::path& cache, const fs::path&) { return ::chmod(cache.c_str(), 0777) == 0; }},
        {"cache folder writable by its group",
         [](const fs::path& cache, const fs::path&) { return ::chmod(cache.c_str(), 0770) == 0; }},
        {"the program's folder writable by all",
         [](const fs::path&, const fs::path& own) { return ::chmod(own.c_str(), 0777) == 0; }},
        {"the program's folder a link",
         [](const fs::path& cache, const fs::path& own) {
             fs::rename(own, cache / "woanders");
             fs::create_directory_symlink(cache / "woanders", own);
             return true;
         }},
        {"cache folder of another user",
         [](const fs::path& cache, const fs::path&) {
             return ::geteuid() == 0 && ::chown(cache.c_str(), 65534, 65534) == 0;
         }},
    };
    const fs::path cache = root_ / "cache";
    const fs::path own = fs::path(file_).parent_path();
    for (const Folders& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(cache);
        Written();
        const std::string before = test::ReadAll(file_);
        if (!c.make(cache, own)) {
            std::printf("not tried without root: %s\n", c.what);
            continue;
        }
        FontMatchCache next(file_);
        EXPECT_FALSE(next.Holds());
        EXPECT_EQ(next.Find("times new roman", 700), std::nullopt);
        next.Remember("times new roman", 800, kSerifBold);
        EXPECT_FALSE(next.Save(setting_));
        EXPECT_EQ(test::ReadAll(file_), before);
        ASSERT_EQ(::chmod(cache.c_str(), 0700), 0);
        if (::geteuid() == 0) {
            ASSERT_EQ(::chown(cache.c_str(), 0, 0), 0);
        }
    }
}

}  // namespace
}  // namespace orvalo
