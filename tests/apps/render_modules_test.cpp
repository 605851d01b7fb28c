// orvalo-render maps Qt only for pictures that are no BMP files and for the preview image, and
// libical only for imports: each comes from a module loaded when a run needs it. A run that
// needs a module it cannot find says so and fails, and the others go on without it.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/file_text.h"
#include "support/render_process.h"

namespace orvalo {
namespace {

namespace fs = std::filesystem;

const fs::path kExamples = fs::path(ORVALO_SOURCE_DIR) / "examples";
const fs::path kBuiltTool = ORVALO_RENDER_BIN;

constexpr const char* kEvent =
    "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nBEGIN:VEVENT\r\nDTSTART;VALUE=DATE:20270505\r\n"
    "SUMMARY:Sommerfest\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n";

// The libraries a run loads, as the dynamic loader reports them.
bool Loaded(const test::RenderRun& run, const std::string& library) {
    return run.err.find("file=" + library) != std::string::npos ||
           run.err.find("/" + library) != std::string::npos;
}

class RenderModules : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        root_ = dir_.path().toStdString();
        std::ofstream(root_ / "fest.ics", std::ios::binary) << kEvent;
    }

    std::vector<std::string> Args(const std::vector<std::string>& args) const {
        std::vector<std::string> out;
        for (const std::string& a : args)
            out.push_back(a.starts_with("OUT/") ? (root_ / a.substr(4)).string() : a);
        return out;
    }

    QTemporaryDir dir_;
    fs::path root_;
};

struct LoadCase {
    const char* what;
    std::vector<std::string> args;
    bool qt;
    bool ical;
};

TEST_F(RenderModules, EachRunLoadsQtAndLibicalOnlyWhenItNeedsThem) {
    const std::vector<LoadCase> cases = {
        {"BMP pictures as PDF", {"monthly.kal", "--pdf", "OUT/m.pdf"}, false, false},
        {"BMP pictures as trace", {"monthly.kal", "--trace", "OUT/m.txt"}, false, false},
        {"a planner as PDF", {"planner_week.kal", "--pdf", "OUT/w.pdf"}, false, false},
        {"the day lines", {"default.kal", "--days"}, false, false},
        {"photos as PDF", {"fotos.kal", "--pdf", "OUT/f.pdf"}, true, false},
        {"the preview image", {"monthly.kal", "--preview", "--png", "OUT/m.png"}, true, false},
        {"an import", {"monthly.kal", "--import", "OUT/fest.ics", "--days"}, false, true},
    };
    for (const LoadCase& c : cases) {
        SCOPED_TRACE(c.what);
        const test::RenderRun run =
            test::RunRender(Args(c.args), kExamples.string(), {{"LD_DEBUG", "files"}});
        ASSERT_TRUE(run.finished);
        ASSERT_EQ(run.exitCode, 0) << run.err;
        EXPECT_EQ(Loaded(run, "libQt6Core.so"), c.qt);
        EXPECT_EQ(Loaded(run, "orvalo-render-qt.so"), c.qt);
        EXPECT_EQ(Loaded(run, "libical.so"), c.ical);
        EXPECT_EQ(Loaded(run, "orvalo-render-import.so"), c.ical);
    }
}

TEST_F(RenderModules, ARunWhoseModuleIsMissingSaysSoAndFails) {
    // The tool alone in a folder, with the package's library folder beside it empty.
    fs::create_directories(root_ / "bin");
    fs::create_directories(root_ / "bin" / ORVALO_MODULE_DIR_FROM_BIN);
    const fs::path tool = root_ / "bin" / "orvalo-render";
    fs::copy_file(kBuiltTool, tool);

    const test::RenderRun bmp = test::RunRenderAt(
        tool.string(), Args({"monthly.kal", "--pdf", "OUT/m.pdf"}), kExamples.string());
    EXPECT_EQ(bmp.exitCode, 0) << bmp.err;
    EXPECT_EQ(bmp.err, "");
    EXPECT_TRUE(test::ReadAll(root_ / "m.pdf").starts_with("%PDF-"));

    const test::RenderRun photos = test::RunRenderAt(
        tool.string(), Args({"fotos.kal", "--pdf", "OUT/f.pdf"}), kExamples.string());
    EXPECT_EQ(photos.exitCode, 2);
    EXPECT_NE(photos.err.find("cannot find orvalo-render-qt.so"), std::string::npos) << photos.err;

    const test::RenderRun png =
        test::RunRenderAt(tool.string(), Args({"monthly.kal", "--preview", "--png", "OUT/m.png"}),
                          kExamples.string());
    EXPECT_EQ(png.exitCode, 2);
    EXPECT_NE(png.err.find("cannot write"), std::string::npos) << png.err;
    EXPECT_FALSE(fs::exists(root_ / "m.png"));

    const test::RenderRun import = test::RunRenderAt(
        tool.string(), Args({"monthly.kal", "--import", "OUT/fest.ics", "--days"}),
        kExamples.string());
    EXPECT_EQ(import.exitCode, 2);
    EXPECT_NE(import.err.find("cannot find orvalo-render-import.so"), std::string::npos)
        << import.err;
    EXPECT_EQ(import.out, "");
}

TEST_F(RenderModules, AnInstalledToolFindsItsModulesInThePackagesLibraryFolder) {
    const fs::path modules = root_ / "bin" / ORVALO_MODULE_DIR_FROM_BIN;
    fs::create_directories(root_ / "bin");
    fs::create_directories(modules);
    const fs::path tool = root_ / "bin" / "orvalo-render";
    fs::copy_file(kBuiltTool, tool);
    for (const char* module : {"orvalo-render-qt.so", "orvalo-render-import.so"})
        fs::copy_file(kBuiltTool.parent_path() / module, modules / module);

    const test::RenderRun copied = test::RunRenderAt(
        tool.string(), Args({"fotos.kal", "--pdf", "OUT/copied.pdf"}), kExamples.string());
    const test::RenderRun built =
        test::RunRender(Args({"fotos.kal", "--pdf", "OUT/built.pdf"}), kExamples.string());
    ASSERT_EQ(copied.exitCode, 0) << copied.err;
    ASSERT_EQ(built.exitCode, 0) << built.err;
    EXPECT_EQ(copied.err, built.err);
    EXPECT_EQ(fs::file_size(root_ / "copied.pdf"), fs::file_size(root_ / "built.pdf"));

    const test::RenderRun import = test::RunRenderAt(
        tool.string(), Args({"monthly.kal", "--import", "OUT/fest.ics", "--days"}),
        kExamples.string());
    ASSERT_EQ(import.exitCode, 0) << import.err;
    EXPECT_NE(import.out.find("Sommerfest"), std::string::npos);
}

}  // namespace
}  // namespace orvalo
