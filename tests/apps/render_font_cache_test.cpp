// orvalo-render keeps fontconfig's answers in the user's cache folder: a run whose setting is
// unchanged reads no font configuration at all and prints the same PDF; a changed
// configuration file or environment is read again and its answers are used.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "support/file_text.h"
#include "support/pdf_tools.h"
#include "support/render_process.h"

namespace orvalo {
namespace {

namespace fs = std::filesystem;

const std::string kExamples = (fs::path(ORVALO_SOURCE_DIR) / "examples").string();

std::string WithoutCreationDate(const std::string& pdf) {
    return std::regex_replace(pdf, std::regex(R"(/CreationDate \([^)]*\))"), "/CreationDate ()");
}

// A font configuration of its own that sends "times new roman" to family.
std::string ConfigPreferring(const std::string& family) {
    return "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"urn:fontconfig:fonts.dtd\">\n"
           "<fontconfig>\n  <dir>/usr/share/fonts</dir>\n"
           "  <cachedir>/var/cache/fontconfig</cachedir>\n"
           "  <alias binding=\"strong\"><family>times new roman</family>"
           "<prefer><family>" +
           family + "</family></prefer></alias>\n</fontconfig>\n";
}

bool UsesFont(const std::string& pdf, const std::string& font) {
    for (const std::string& line : test::FontLines(pdf))
        if (line.find(font) != std::string::npos) return true;
    return false;
}

class RenderFontCache : public ::testing::Test {
  protected:
    void SetUp() override {
        if (const std::string missing = test::MissingPdfTool(); !missing.empty())
            ORVALO_SKIP_MISSING_PART(missing + " is not installed");
        ASSERT_TRUE(dir_.isValid());
        root_ = dir_.path().toStdString();
    }

    // A print of the monthly calendar; stdout carries fontconfig's word on each configuration
    // file it reads.
    test::RenderRun Print(const std::string& pdf,
                          std::vector<std::pair<std::string, std::string>> environment = {}) {
        environment.emplace_back("XDG_CACHE_HOME", (root_ / "cache").string());
        environment.emplace_back("FC_DEBUG", "1024");
        return test::RunRender({"monthly.kal", "--pdf", (root_ / pdf).string()}, kExamples,
                               environment);
    }

    QTemporaryDir dir_;
    fs::path root_;
};

TEST_F(RenderFontCache, ARunWithTheSettingUnchangedReadsNoConfigurationAndPrintsTheSame) {
    const test::RenderRun first = Print("first.pdf");
    ASSERT_EQ(first.exitCode, 0) << first.err;
    EXPECT_NE(first.out.find("Loading config file"), std::string::npos) << first.out;
    EXPECT_TRUE(fs::exists(root_ / "cache" / "orvalo-planer" / "font-matches"));

    const test::RenderRun second = Print("second.pdf");
    ASSERT_EQ(second.exitCode, 0) << second.err;
    EXPECT_EQ(second.out, "");
    EXPECT_EQ(second.err, first.err);
    EXPECT_TRUE(WithoutCreationDate(test::ReadAll(root_ / "second.pdf")) ==
                WithoutCreationDate(test::ReadAll(root_ / "first.pdf")));
}

TEST_F(RenderFontCache, AChangedConfigurationIsReadAgainAndItsFontsAreUsed) {
    const fs::path config = root_ / "fonts.conf";
    const std::vector<std::pair<std::string, std::string>> own = {
        {"FONTCONFIG_FILE", config.string()}};
    std::ofstream(config) << ConfigPreferring("DejaVu Serif");

    const test::RenderRun plain = Print("plain.pdf");
    ASSERT_EQ(plain.exitCode, 0) << plain.err;
    EXPECT_TRUE(UsesFont((root_ / "plain.pdf").string(), "LiberationSerif"));

    // Another configuration file named: read, and its fonts used.
    const test::RenderRun serif = Print("serif.pdf", own);
    ASSERT_EQ(serif.exitCode, 0) << serif.err;
    EXPECT_NE(serif.out.find("Loading config file"), std::string::npos);
    EXPECT_TRUE(UsesFont((root_ / "serif.pdf").string(), "DejaVuSerif"));
    EXPECT_FALSE(UsesFont((root_ / "serif.pdf").string(), "LiberationSerif"));

    const test::RenderRun again = Print("again.pdf", own);
    ASSERT_EQ(again.exitCode, 0) << again.err;
    EXPECT_EQ(again.out, "");
    EXPECT_TRUE(UsesFont((root_ / "again.pdf").string(), "DejaVuSerif"));

    // The file edited: read again.
    std::ofstream(config) << ConfigPreferring("DejaVu Sans");
    const test::RenderRun sans = Print("sans.pdf", own);
    ASSERT_EQ(sans.exitCode, 0) << sans.err;
    EXPECT_NE(sans.out.find("Loading config file"), std::string::npos);
    EXPECT_TRUE(UsesFont((root_ / "sans.pdf").string(), "DejaVuSans"));
    EXPECT_FALSE(UsesFont((root_ / "sans.pdf").string(), "DejaVuSerif"));

    // And back without it: the system's answers again.
    const test::RenderRun back = Print("back.pdf");
    ASSERT_EQ(back.exitCode, 0) << back.err;
    EXPECT_TRUE(UsesFont((root_ / "back.pdf").string(), "LiberationSerif"));
}

}  // namespace
}  // namespace orvalo
