#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "support/file_text.h"

namespace orvalo {
namespace {

namespace fs = std::filesystem;

struct PlanerRun {
    int exitCode = -1;
    std::string err;
};

PlanerRun RunPlaner(const std::string& environment, const std::string& args = "") {
    const fs::path err =
        fs::temp_directory_path() / ("orvalo_no_display_" + std::to_string(::getpid()));
    const std::string command = "cd '" + fs::temp_directory_path().string() +
                                "' && env -u DISPLAY " + "-u WAYLAND_DISPLAY -u QT_QPA_PLATFORM " +
                                environment + " timeout 20 " ORVALO_PLANER_BIN " " + args +
                                " 2> '" + err.string() + "'";
    const int status = std::system(command.c_str());
    PlanerRun run{WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status),
                  test::ReadAll(err)};
    fs::remove(err);
    return run;
}

// Without any display the program says so in German and names both ways that work
// without one, instead of Qt's abort; a display that is named but not there is told alike.
TEST(NoDisplay, TheProgramSaysWhatToUseInsteadAndExits2) {
    for (const char* environment : {"", "DISPLAY=:9731"}) {
        SCOPED_TRACE(environment);
        const PlanerRun run = RunPlaner(environment);
        EXPECT_EQ(run.exitCode, 2) << run.err;
        EXPECT_NE(run.err.find("Es ist keine Anzeige da"), std::string::npos) << run.err;
        EXPECT_NE(run.err.find("scripts/start.sh"), std::string::npos) << run.err;
        EXPECT_NE(run.err.find("orvalo-render"), std::string::npos) << run.err;
        EXPECT_EQ(run.err.find("Reinstalling"), std::string::npos) << run.err;
    }
}

// A wrong command line is told in German before any display is looked for.
TEST(NoDisplay, AWrongCommandLineIsToldInGermanAndExits2) {
    const struct {
        const char* args;
        const char* said;
    } cases[] = {
        {"--bunt", "orvalo-planer: Unbekannte Option --bunt.\nAufruf: orvalo-planer"},
        {"a.kal b.kal",
         "orvalo-planer: Es ist mehr als eine Kalenderdatei angegeben.\nAufruf: orvalo-planer"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args);
        const PlanerRun run = RunPlaner("", c.args);
        EXPECT_EQ(run.exitCode, 2) << run.err;
        EXPECT_EQ(run.err.rfind(c.said, 0), 0u) << run.err;
    }
}

}  // namespace
}  // namespace orvalo
