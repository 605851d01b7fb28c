// orvalo-render meeting font files it cannot open: a user's own "times new roman" cut off or
// emptied where it lies, kept answers that name a folder, a FIFO or a face the file lacks. Every
// text is printed all the same, in fontconfig's next match, and the run says which file failed;
// no FIFO is waited for, and the answers' file is replaced, never written through a link.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QTemporaryDir>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "support/file_text.h"
#include "support/pdf_tools.h"
#include "support/render_process.h"

namespace orvalo {
namespace {

namespace fs = std::filesystem;

const std::string kExamples = (fs::path(ORVALO_SOURCE_DIR) / "examples").string();
const fs::path kDejaVu = "/usr/share/fonts/truetype/dejavu";

// Rewrites a file where it lies, as a copy over it does: the folder does not change, so
// neither fontconfig's own cache nor the kept answers notice.
void OverwriteInPlace(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Every kept answer of the file for weight 400 of "times new roman" made to name file at index.
void KeptAnswerNames(const fs::path& answers, const std::string& file, int index) {
    const std::string text = test::ReadAll(answers);
    std::string out;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t end = text.find('\n', at);
        std::string line = text.substr(at, end - at);
        if (line.starts_with("M\t400\ttimes new roman\t"))
            line = "M\t400\ttimes new roman\t" + std::to_string(index) + "\t" + file;
        out += line + "\n";
        at = end + 1;
    }
    OverwriteInPlace(answers, out);
}

// A home of its own whose ~/.fonts holds the user's "times new roman" (DejaVu Serif, which the
// font configuration prefers for that name), a font configuration that reads only that folder
// and Liberation's, and a cache folder for the answers.
class RenderBrokenFonts : public ::testing::Test {
  protected:
    void SetUp() override {
        if (const std::string missing = test::MissingPdfTool(); !missing.empty())
            ORVALO_SKIP_MISSING_PART(missing + " is not installed");
        if (!fs::exists(kDejaVu / "DejaVuSerif.ttf"))
            ORVALO_SKIP_MISSING_PART("fonts-dejavu is not installed");
        ASSERT_TRUE(dir_.isValid());
        root_ = dir_.path().toStdString();
        fs::create_directories(Fonts());
        fs::copy_file(kDejaVu / "DejaVuSerif.ttf", Regular());
        fs::copy_file(kDejaVu / "DejaVuSerif-Bold.ttf", Fonts() / "timesbd.ttf");
        std::ofstream(root_ / "fonts.conf")
            << "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM "
               "\"urn:fontconfig:fonts.dtd\">\n"
               "<fontconfig>\n  <dir>"
            << Fonts().string()
            << "</dir>\n  <dir>/usr/share/fonts/truetype/liberation</dir>\n  <cachedir>"
            << (root_ / "fc-cache").string()
            << "</cachedir>\n  <alias binding=\"strong\"><family>times new roman</family>"
               "<prefer><family>DejaVu Serif</family></prefer></alias>\n</fontconfig>\n";
    }

    fs::path Fonts() const { return root_ / "home" / ".fonts"; }
    fs::path Regular() const { return Fonts() / "times.ttf"; }
    fs::path Answers() const { return root_ / "cache" / "orvalo-planer" / "font-matches"; }

    test::RenderRun Print(const std::string& pdf) {
        return test::RunRender({"monthly.kal", "--pdf", (root_ / pdf).string()}, kExamples,
                               {{"HOME", (root_ / "home").string()},
                                {"XDG_CACHE_HOME", (root_ / "cache").string()},
                                {"FONTCONFIG_FILE", (root_ / "fonts.conf").string()}},
                               {"FONTCONFIG_PATH", "FONTCONFIG_SYSROOT"});
    }

    QTemporaryDir dir_;
    fs::path root_;
};

std::string Said(const fs::path& file) {
    return "Die Schriftdatei " + file.string() +
           " für \"times new roman\" (Stärke 400) lässt sich nicht öffnen: ";
}

struct Damage {
    const char* what;
    std::function<fs::path(const fs::path& root, const fs::path& regular, const fs::path& answers)>
        make;  // gives the file that fails
    int index;
    const char* why;
};

TEST_F(RenderBrokenFonts, AFontThatCannotBeOpenedGivesWayToTheNextMatchAndIsTold) {
    const test::RenderRun good = Print("gut.pdf");
    ASSERT_EQ(good.exitCode, 0) << good.err;
    ASSERT_EQ(good.err, "");
    ASSERT_TRUE(test::ReadAll(Answers()).find(Regular().string()) != std::string::npos);
    const std::size_t words = test::Words((root_ / "gut.pdf").string()).size();
    const std::string regular = test::ReadAll(Regular());

    const std::vector<Damage> damages = {
        {"cut off where it lies",
         [](const fs::path&, const fs::path& font, const fs::path&) {
             OverwriteInPlace(font, test::ReadAll(font).substr(0, 5000));
             return font;
         },
         0, "FreeType findet in ihr keinen Schriftschnitt 0 "},
        {"emptied where it lies",
         [](const fs::path&, const fs::path& font, const fs::path&) {
             OverwriteInPlace(font, "");
             return font;
         },
         0, "sie ist leer; "},
        {"a kept answer naming a folder",
         [](const fs::path& root, const fs::path&, const fs::path& answers) {
             KeptAnswerNames(answers, (root / "home").string(), 0);
             return root / "home";
         },
         0, "sie ist keine gewöhnliche Datei; "},
        {"a kept answer naming a FIFO",
         [](const fs::path& root, const fs::path&, const fs::path& answers) {
             const fs::path fifo = root / "rohr.ttf";
             EXPECT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
             KeptAnswerNames(answers, fifo.string(), 0);
             return fifo;
         },
         0, "sie ist keine gewöhnliche Datei; "},
        {"a kept answer naming a face the file lacks",
         [](const fs::path&, const fs::path& font, const fs::path& answers) {
             KeptAnswerNames(answers, font.string(), 3);
             return font;
         },
         3, "FreeType findet in ihr keinen Schriftschnitt 3 "},
    };
    for (const Damage& d : damages) {
        SCOPED_TRACE(d.what);
        // Each from the good state, with its answers kept.
        OverwriteInPlace(Regular(), regular);
        ASSERT_EQ(Print("gut.pdf").exitCode, 0);
        const fs::path failing = d.make(root_, Regular(), Answers());
        for (const char* run : {"first", "second"}) {
            SCOPED_TRACE(run);
            const test::RenderRun broken = Print("kaputt.pdf");
            ASSERT_TRUE(broken.finished);
            EXPECT_EQ(broken.exitCode, 0) << broken.err;
            EXPECT_NE(broken.err.find(Said(failing) + d.why), std::string::npos) << broken.err;
            // The texts of that weight are printed in another font, not left out.
            const std::size_t printed = test::Words((root_ / "kaputt.pdf").string()).size();
            EXPECT_GE(printed * 10, words * 9) << printed << " of " << words << " words";
            // A kept answer that failed is let go; a first answer that fails is not kept, so
            // the next run looks again and tells again.
            EXPECT_EQ(test::ReadAll(Answers()).find("\t" + std::to_string(d.index) + "\t" +
                                                    failing.string() + "\n"),
                      std::string::npos);
            if (failing != Regular() || d.index != 0) break;
        }
    }
}

TEST_F(RenderBrokenFonts, WithoutAnswersFileACutOffFontIsToldAndReplacedToo) {
    // A cache folder others may write into is not used at all.
    fs::create_directories(root_ / "cache");
    fs::permissions(root_ / "cache", fs::perms::all);
    // fontconfig has seen the font whole; then it is cut off where it lies.
    ASSERT_EQ(Print("vorher.pdf").exitCode, 0);
    EXPECT_FALSE(fs::exists(Answers()));
    OverwriteInPlace(Regular(), test::ReadAll(Regular()).substr(0, 20000));
    const test::RenderRun run = Print("ohne.pdf");
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.err.find(Said(Regular())), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("Für \"times new roman\" (Stärke 400) wird stattdessen "),
              std::string::npos)
        << run.err;
    EXPECT_FALSE(fs::exists(Answers()));
    EXPECT_GT(test::Words((root_ / "ohne.pdf").string()).size(), 100u);
}

TEST_F(RenderBrokenFonts, TheAnswersFileReplacesALinkInItsPlace) {
    fs::create_directories(Answers().parent_path());
    fs::permissions(root_ / "cache", fs::perms::owner_all);
    fs::permissions(Answers().parent_path(), fs::perms::owner_all);
    const fs::path victim = root_ / "home" / "brief.txt";
    std::ofstream(victim) << "Lieber Hans";
    fs::create_symlink(victim, Answers());
    const test::RenderRun run = Print("link.pdf");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(test::ReadAll(victim), "Lieber Hans");
    EXPECT_FALSE(fs::is_symlink(Answers()));
    EXPECT_NE(test::ReadAll(Answers()).find("times new roman"), std::string::npos);
}

}  // namespace
}  // namespace orvalo
