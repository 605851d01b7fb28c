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
    EXPECT_NE(photos.err.find("orvalo-render-qt.so ist weder neben orvalo-render noch in "),
              std::string::npos)
        << photos.err;

    const test::RenderRun png =
        test::RunRenderAt(tool.string(), Args({"monthly.kal", "--preview", "--png", "OUT/m.png"}),
                          kExamples.string());
    EXPECT_EQ(png.exitCode, 2);
    EXPECT_NE(png.err.find("konnte nicht geschrieben werden (das Qt-Modul fehlt)"),
              std::string::npos)
        << png.err;
    EXPECT_FALSE(fs::exists(root_ / "m.png"));

    const test::RenderRun import = test::RunRenderAt(
        tool.string(), Args({"monthly.kal", "--import", "OUT/fest.ics", "--days"}),
        kExamples.string());
    EXPECT_EQ(import.exitCode, 2);
    EXPECT_NE(import.err.find("orvalo-render-import.so ist weder neben orvalo-render noch in "),
              std::string::npos)
        << import.err;
    EXPECT_EQ(import.out, "");
}

// The tool alone in a folder of the test's, with the module given beside it.
fs::path ToolBeside(const fs::path& root, const char* module, const std::string& bytes) {
    const fs::path bin = root / "bin";
    fs::remove_all(bin);
    fs::create_directories(bin);
    fs::copy_file(kBuiltTool, bin / "orvalo-render");
    std::ofstream(bin / module, std::ios::binary) << bytes;
    return bin / "orvalo-render";
}

TEST_F(RenderModules, AModuleOfAnotherBuildIsRefused) {
    // The same sources as the tool's own module, but another build's identity.
    const fs::path tool = ToolBeside(root_, "orvalo-render-import.so",
                                     test::ReadAll(ORVALO_OTHER_BUILD_IMPORT_MODULE));
    const test::RenderRun run = test::RunRenderAt(
        tool.string(), Args({"monthly.kal", "--import", "OUT/fest.ics", "--days"}),
        kExamples.string());
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.exitCode, 2) << run.err;
    EXPECT_NE(run.err.find((tool.parent_path() / "orvalo-render-import.so").string() +
                           " gehört zu einem anderen Build von orvalo-render: Importe sind nicht "
                           "möglich."),
              std::string::npos)
        << run.err;
    EXPECT_EQ(run.out, "");
}

// dlopen would map a cut-off module past its end, and the first touch of the missing part
// would kill the run with SIGBUS: every damaged module is refused before it is loaded.
TEST_F(RenderModules, ADamagedModuleIsRefusedBeforeItIsLoaded) {
    const fs::path built = kBuiltTool.parent_path();
    const std::string qt = test::ReadAll(built / "orvalo-render-qt.so");
    const std::string import = test::ReadAll(built / "orvalo-render-import.so");
    ASSERT_GT(qt.size(), 300000u);
    ASSERT_GT(import.size(), 300000u);
    std::string wrongClass = import;
    wrongClass[4] = 1;  // ELFCLASS32
    std::string farHeaders = import;
    farHeaders[0x20] = '\xff';  // e_phoff far past the end
    farHeaders[0x26] = '\x7f';
    struct Case {
        const char* what;
        const char* module;
        std::string bytes;
        std::vector<std::string> args;
        const char* why;
    };
    const std::vector<std::string> photos = {"fotos.kal", "--pdf", "OUT/f.pdf"};
    const std::vector<std::string> imports = {"monthly.kal", "--import", "OUT/fest.ics", "--days"};
    const std::vector<Case> cases = {
        {"the Qt module's first 300 kB", "orvalo-render-qt.so", qt.substr(0, 300000), photos,
         "abgeschnitten: ein Segment reicht bis Byte"},
        // Its segments may all lie in the part that arrived; it is cut off all the same.
        {"the import module's first 300 kB", "orvalo-render-import.so", import.substr(0, 300000),
         imports, "abgeschnitten: "},
        {"all but its last byte", "orvalo-render-import.so", import.substr(0, import.size() - 1),
         imports, "abgeschnitten: ihre Abschnittsköpfe liegen hinter ihrem Ende"},
        {"its first 4 kB", "orvalo-render-import.so", import.substr(0, 4096), imports,
         "abgeschnitten: ein Segment reicht bis Byte"},
        {"its ELF header only", "orvalo-render-import.so", import.substr(0, 64), imports,
         "abgeschnitten: ihre Programmköpfe liegen hinter ihrem Ende"},
        {"program headers past its end", "orvalo-render-import.so", farHeaders, imports,
         "abgeschnitten: ihre Programmköpfe liegen hinter ihrem Ende"},
        {"of another machine's class", "orvalo-render-import.so", wrongClass, imports,
         "keine Programmbibliothek für diesen Rechner"},
        {"an empty file", "orvalo-render-import.so", "", imports, "keine ELF-Datei"},
        {"a text", "orvalo-render-import.so", "kein Modul\n", imports, "keine ELF-Datei"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path tool = ToolBeside(root_, c.module, c.bytes);
        const test::RenderRun run =
            test::RunRenderAt(tool.string(), Args(c.args), kExamples.string());
        ASSERT_TRUE(run.finished);
        EXPECT_EQ(run.exitCode, 2) << run.err;
        const std::string said =
            (tool.parent_path() / c.module).string() + " kann nicht geladen werden: " + c.why;
        EXPECT_NE(run.err.find(said), std::string::npos) << run.err;
        EXPECT_NE(run.err.find("sind nicht möglich."), std::string::npos) << run.err;
    }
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
