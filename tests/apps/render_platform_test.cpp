// orvalo-render in a desktop session that names a window system it cannot reach: a Wayland
// desktop exports QT_QPA_PLATFORM=wayland, an X one may say xcb, and a run from a service or a
// build has no display at all. Every output must come out as on the offscreen platform, byte
// for byte, with the same messages and exit 0.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "support/file_text.h"
#include "support/render_process.h"

namespace orvalo {
namespace {

namespace fs = std::filesystem;

struct Output {
    const char* what;
    std::vector<std::string> args;  // after the calendar file; OUT is the output's path
    const char* file;               // the file written, empty for stdout only
};

const std::vector<Output> kOutputs = {
    {"day lines", {"--days"}, ""},
    {"print trace", {"--trace", "OUT"}, "out.txt"},
    {"PDF", {"--pdf", "OUT"}, "out.pdf"},
    {"preview image", {"--preview", "--png", "OUT"}, "out.png"},
    {"preview trace", {"--preview", "--zoom", "3", "--trace", "OUT"}, "out.txt"},
};

// What a session may say about its window system, none of which can be reached here.
const std::vector<std::vector<std::pair<std::string, std::string>>> kSessions = {
    {{"QT_QPA_PLATFORM", "wayland"}, {"XDG_SESSION_TYPE", "wayland"}},
    {{"QT_QPA_PLATFORM", "xcb"}, {"XDG_SESSION_TYPE", "x11"}},
    {{"QT_QPA_PLATFORM", "wayland;xcb"}},
    {{"QT_QPA_PLATFORM", "keine-solche-plattform"}, {"QT_QPA_PLATFORMTHEME", "gtk3"}},
};

const std::vector<std::string> kNoDisplay = {"DISPLAY", "WAYLAND_DISPLAY"};

// The creation date is the moment of the run; everything else is the same in every run.
std::string WithoutCreationDate(const std::string& pdf) {
    return std::regex_replace(pdf, std::regex(R"(/CreationDate \([^)]*\))"), "/CreationDate ()");
}

struct Result {
    test::RenderRun run;
    std::string bytes;
};

class RenderPlatform : public ::testing::TestWithParam<const char*> {
  protected:
    void SetUp() override { ASSERT_TRUE(dir_.isValid()); }

    Result Run(const Output& output,
               const std::vector<std::pair<std::string, std::string>>& session) const {
        const fs::path out = fs::path(dir_.path().toStdString()) / output.file;
        std::vector<std::string> args = {GetParam()};
        for (const std::string& a : output.args) args.push_back(a == "OUT" ? out.string() : a);
        // In the examples' folder, where their picture paths lead.
        const std::string examples = (fs::path(ORVALO_SOURCE_DIR) / "examples").string();
        Result r;
        r.run = test::RunRender(args, examples, session, kNoDisplay);
        if (*output.file != '\0') {
            r.bytes = test::ReadAll(out);
            fs::remove(out);
            if (fs::path(output.file).extension() == ".pdf") r.bytes = WithoutCreationDate(r.bytes);
        }
        return r;
    }

    QTemporaryDir dir_;
};

TEST_P(RenderPlatform, EveryOutputIsTheOffscreenOneWhateverPlatformTheSessionNames) {
    for (const Output& output : kOutputs) {
        SCOPED_TRACE(output.what);
        const Result offscreen = Run(output, {{"QT_QPA_PLATFORM", "offscreen"}});
        ASSERT_TRUE(offscreen.run.finished);
        ASSERT_EQ(offscreen.run.exitCode, 0) << offscreen.run.err;
        if (*output.file != '\0') {
            ASSERT_FALSE(offscreen.bytes.empty());
        } else {
            ASSERT_FALSE(offscreen.run.out.empty());
        }
        for (const auto& session : kSessions) {
            SCOPED_TRACE("QT_QPA_PLATFORM=" + session.front().second);
            const Result r = Run(output, session);
            ASSERT_TRUE(r.run.finished);
            EXPECT_EQ(r.run.exitCode, 0) << r.run.err;
            EXPECT_EQ(r.run.err, offscreen.run.err);
            EXPECT_EQ(r.run.out, offscreen.run.out);
            EXPECT_TRUE(r.bytes == offscreen.bytes)
                << r.bytes.size() << " bytes, offscreen " << offscreen.bytes.size();
        }
    }
}

// A picture calendar reads its photos through Qt's image readers, a planner draws turned
// pages; the wall calendar draws both sheet sides.
INSTANTIATE_TEST_SUITE_P(Products, RenderPlatform,
                         ::testing::Values("fotos.kal", "planner_week.kal", "default.kal"),
                         [](const ::testing::TestParamInfo<const char*>& product) {
                             std::string name = product.param;
                             return name.substr(0, name.find('.'));
                         });

}  // namespace
}  // namespace orvalo
