#include <gtest/gtest.h>

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdio>
#include <filesystem>
#include <string>

#include "support/required_parts.h"

namespace orvalo {
namespace {

namespace fs = std::filesystem;

std::string Output(const std::string& command) {
    std::string out;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return out;
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        out.append(buffer, n);
    pclose(pipe);
    return out;
}

int CountLinesContaining(const std::string& text, const std::string& word) {
    int count = 0;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        if (text.substr(start, end - start).find(word) != std::string::npos) ++count;
        start = end + 1;
    }
    return count;
}

// The example monthly picture calendar, printed by the tool into a PDF: the run ends as soon
// as its outputs are complete, so the file must be whole, with every page, picture and
// embedded, searchable text.
TEST(OrvaloRenderPdf, MonthlyPictureCalendarIsWholeWithPicturesAndEmbeddedText) {
    for (const char* tool :
         {"/usr/bin/pdfinfo", "/usr/bin/pdffonts", "/usr/bin/pdfimages", "/usr/bin/pdftotext"}) {
        if (!fs::exists(tool)) ORVALO_SKIP_MISSING_PART(std::string(tool) + " is not installed");
    }
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const fs::path work = dir.path().toStdString();
    fs::copy(fs::path(ORVALO_SOURCE_DIR) / "examples", work, fs::copy_options::recursive);

    QProcess render;
    render.setWorkingDirectory(dir.path());
    render.start(ORVALO_RENDER_BIN, {"monthly.kal", "--pdf", "out.pdf"});
    ASSERT_TRUE(render.waitForFinished(120000));
    ASSERT_EQ(render.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(render.exitCode(), 0) << render.readAllStandardError().toStdString();

    const std::string pdf = "'" + (work / "out.pdf").string() + "'";
    EXPECT_NE(Output("pdfinfo " + pdf).find("Pages:           13\n"), std::string::npos);

    // Two faces of "times new roman" (regular and bold), both embedded.
    const std::string fonts = Output("pdffonts " + pdf);
    EXPECT_EQ(CountLinesContaining(fonts, "LiberationSerif"), 2) << fonts;
    EXPECT_EQ(CountLinesContaining(fonts, " yes "), 2) << fonts;

    // One picture on each month page.
    const std::string images = Output("pdfimages -list " + pdf);
    EXPECT_EQ(CountLinesContaining(images, " image "), 12) << images;

    const std::string text = Output("pdftotext " + pdf + " -");
    for (const char* word : {"Familienkalender 2027", "Januar", "Dezember", "Nikolaus",
                             "Ein gutes Jahr wünscht Familie Berger"}) {
        EXPECT_NE(text.find(word), std::string::npos) << word;
    }
}

}  // namespace
}  // namespace orvalo
