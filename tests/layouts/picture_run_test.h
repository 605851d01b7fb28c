#pragma once

// The base of the picture tests: a run onto a recording preview surface and printer with
// square pixels, one device unit per tenth of a millimetre (so mm x 10 reads off directly), the
// alerts it shows, and a folder of its own for the picture files a test writes.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "layouts/picture_bmp_writer.h"
#include "layouts/picture_files.h"
#include "output/recording_canvas.h"
#include "output/text_measurer.h"
#include "print/null_job_services.h"
#include "print/print_job.h"

namespace orvalo::picture_test {

struct ShownAlert {
    AlertKind kind;
    std::string text;
    int defaultButton;
    std::string buttons;
};

class AlertRecorder final : public NullJobServices {
  public:
    std::vector<ShownAlert> alerts;
    int Alert(AlertKind kind, std::string_view text, int defaultButton,
              std::string_view buttons) override {
        alerts.push_back({kind, std::string(text), defaultButton, std::string(buttons)});
        return 1;
    }
};

class PictureRunTest : public ::testing::Test {
  protected:
    explicit PictureRunTest(const std::string& folderPrefix)
        : dir_(std::filesystem::temp_directory_path() /
               (folderPrefix + std::to_string(getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name())) {
        std::filesystem::create_directories(dir_);
        recording_.keepsBitmapBytes = true;
        StartRun(false);
    }
    ~PictureRunTest() override {
        run_.reset();
        std::filesystem::remove_all(dir_);
    }

    // A fresh run, printing (with its spool job open) or previewing.
    void StartRun(bool printing) {
        run_.reset();
        job_.PrintMode = printing;
        run_ =
            std::make_unique<PrintRun>(doc_, job_, OutputTargets{&*printer_, &*canvas_}, services_);
        if (printing) run_->OpenSpool();
        job_.mapping = PageMapping{1, 1, 0, 0};
    }
    std::string PathOf(const std::string& name) const { return (dir_ / name).string(); }
    std::string Write(const std::string& name, const std::vector<std::uint8_t>& bytes) {
        EXPECT_TRUE(WriteFile(PathOf(name), bytes));
        return PathOf(name);
    }
    // The preview surface and the printer's page become device; the run starts anew.
    void UseDevice(DeviceInfo device) {
        run_.reset();
        canvas_.emplace(recording_, device, measurer_);
        printer_.emplace(recording_, device, measurer_);
        StartRun(job_.PrintMode);
    }
    // What the preview and the printer drew, in order.
    std::vector<BitmapOp> Bitmaps() const { return recording_.AllBitmaps(); }
    // Forgets what was drawn; an open spool job stays open.
    void ForgetDrawing() { recording_.pages.assign(1, RecordedPage{}); }

    static constexpr DeviceInfo kA4At300{2480, 3508, 210, 297, 300, 300};
    std::filesystem::path dir_;
    Document doc_;
    PrintJob job_;
    Recording recording_;
    FixedWidthMeasurer measurer_{1};
    std::optional<RecordingCanvas> canvas_{std::in_place, recording_, kA4At300, measurer_};
    std::optional<RecordingPrinter> printer_{std::in_place, recording_, kA4At300, measurer_};
    AlertRecorder services_;
    PictureState pictures_;
    std::unique_ptr<PrintRun> run_;
};

}  // namespace orvalo::picture_test
