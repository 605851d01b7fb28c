// orvalo-render finds a calendar's pictures as the program does after "Laden", from the
// calendar's folder, and its exit status tells a batch whether every picture was there.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "document/calendar_file.h"
#include "support/pdf_tools.h"
#include "support/render_process.h"

namespace orvalo {
namespace {

namespace fs = std::filesystem;

fs::path TemporaryFolder(const char* name) {
    std::string pattern = (fs::temp_directory_path() / (std::string(name) + "_XXXXXX")).string();
    EXPECT_NE(mkdtemp(pattern.data()), nullptr);
    return pattern;
}

int ImagesIn(const std::string& pdf) {
    const std::string list = test::RunCommand("pdfimages -list " + test::Quoted(pdf)).out;
    int lines = 0;
    for (char c : list) lines += c == '\n' ? 1 : 0;
    return lines - 2;  // two heading lines
}

TEST(RenderPictures, AreFoundFromTheCalendarsFolderWhereverTheToolIsStarted) {
    const std::string missing = test::MissingPdfTool();
    if (!missing.empty()) ORVALO_SKIP_MISSING_PART(missing + " is not installed");
    const fs::path elsewhere = TemporaryFolder("render_pictures");
    const std::string kal = std::string(ORVALO_SOURCE_DIR) + "/examples/fotos.kal";
    const test::RenderRun run = test::RunRender({kal, "--pdf", "fotos.pdf"}, elsewhere.string(),
                                                {{"QT_QPA_PLATFORM", "offscreen"}});
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.err.find("nicht gefunden"), std::string::npos) << run.err;
    // The output is written where it was named, from the folder the tool started in.
    ASSERT_TRUE(fs::exists(elsewhere / "fotos.pdf"));
    EXPECT_EQ(ImagesIn((elsewhere / "fotos.pdf").string()), 12);
    fs::remove_all(elsewhere);
}

TEST(RenderPictures, AMissingPictureIsToldTheRestPrintsAndTheStatusIsOne) {
    const std::string missing = test::MissingPdfTool();
    if (!missing.empty()) ORVALO_SKIP_MISSING_PART(missing + " is not installed");
    const fs::path folder = TemporaryFolder("render_missing");
    const fs::path examples = fs::path(ORVALO_SOURCE_DIR) / "examples";
    fs::copy(examples / "fotos.kal", folder / "fotos.kal");
    fs::copy(examples / "bilder", folder / "bilder", fs::copy_options::recursive);
    fs::remove(folder / "bilder" / "fotos" / "mai.jpg");
    const fs::path out = TemporaryFolder("render_missing_out");
    const test::RenderRun run =
        test::RunRender({(folder / "fotos.kal").string(), "--pdf", "fotos.pdf"}, out.string(),
                        {{"QT_QPA_PLATFORM", "offscreen"}});
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.exitCode, 1) << run.err;
    EXPECT_NE(run.err.find("mai.jpg"), std::string::npos) << run.err;
    ASSERT_TRUE(fs::exists(out / "fotos.pdf"));
    EXPECT_EQ(ImagesIn((out / "fotos.pdf").string()), 11);
    fs::remove_all(folder);
    fs::remove_all(out);
}

// A calendar that selects no product prints no page: said, nothing written, status 2.
TEST(RenderPictures, APdfWithoutAnyPageIsNoOutputAndExitsTwo) {
    const fs::path folder = TemporaryFolder("render_nothing");
    const fs::path kal = folder / "leer.kal";
    Document doc;
    doc.table.SetSlot(slot::kYear, "2027");
    doc.table.SetSlot(slot::kCalendarKind, "7");
    ASSERT_EQ(SaveCalendarFile(doc, kal.string()), FileResult::Ok);
    const test::RenderRun run =
        test::RunRender({kal.string(), "--pdf", "leer.pdf"}, folder.string());
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.exitCode, 2) << run.err;
    EXPECT_NE(run.err.find("leer.pdf"), std::string::npos) << run.err;
    EXPECT_FALSE(fs::exists(folder / "leer.pdf"));
    fs::remove_all(folder);
}

}  // namespace
}  // namespace orvalo
