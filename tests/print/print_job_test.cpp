#include "print/print_job.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "output/null_canvas.h"
#include "output/recording_canvas.h"
#include "output/trace_writer.h"
#include "print/null_job_services.h"
#include "print/print_command.h"
#include "support/recording_services.h"

namespace orvalo {
namespace {

// The 300-dpi printer of the examples: 2400 pixels over 203 mm, 3300 over 280 mm.
DeviceInfo Printer300() {
    DeviceInfo d;
    d.widthPx = 2400;
    d.heightPx = 3300;
    d.widthMm = 203;
    d.heightMm = 280;
    d.logPixelsX = d.logPixelsY = 300;
    return d;
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

std::vector<std::string> JobNames(const Recording& recording) {
    std::vector<std::string> names;
    for (const RecordedJob& job : recording.jobs) names.push_back(job.name);
    return names;
}

// Draws `pages` pages of one line each, ending every page as the layouts do.
Layout PagesLayout(int pages) {
    return [pages](PrintRun& run, int) {
        for (int copy = 1; copy <= run.Copies(); ++copy) {
            for (int p = 0; p < pages; ++p) {
                run.Line(0, 0, 100, 0);
                run.EndPage();
                run.PageTurn();
            }
        }
    };
}

struct Fixture {
    Document doc;
    PrintJob job;
    Recording recording;
    FixedWidthMeasurer measurer{10};
    RecordingPrinter printer{recording, Printer300(), measurer};
    RecordingServices services;

    Fixture() { doc.table.SetSlot(slot::kCalendarKind, "2"); }
    std::string Trace() const { return TraceText(recording); }
    void Print(const Layout& layout) {
        job.PrintMode = true;
        RunPrintJob(doc, job, OutputTargets{&printer, nullptr}, services, layout);
        job.PrintMode = false;
    }
    PageMapping PrintAndCaptureMapping() {
        PageMapping seen;
        Print([&seen](PrintRun& run, int) { seen = run.job.mapping; });
        return seen;
    }
};

TEST(PageMapping, PrinterResolutionGivesTheScaleAndTruncatedPoints) {
    Fixture f;
    const PageMapping m = f.PrintAndCaptureMapping();
    EXPECT_NEAR(m.hScale, 1.182266, 1e-6);
    EXPECT_NEAR(m.vScale, 3300.0 / 280 / 10, 1e-12);
    EXPECT_EQ(m.X(200), 236);  // 236.45 truncated
    EXPECT_EQ(m.FontHeight(50), 58);
    // A centred text subtracts its width before truncation: 236.45 - 10.5 = 225.95.
    EXPECT_EQ(m.X(200, -10.5), 225);
    const PageMapping shifted{1.182266, 1, -0.7, 0};
    EXPECT_EQ(shifted.X(0), 0);  // toward zero, not down
}

TEST(PageMapping, AlignmentShiftsTheWholePage) {
    struct Case {
        double alignment;
        double shiftMm;
    };
    for (const Case c : {Case{1, -24}, Case{25, 0}, Case{50, 25}}) {
        Fixture f;
        f.doc.HorizontalAlignment = c.alignment;
        f.doc.VerticalAlignment = c.alignment;
        const PageMapping m = f.PrintAndCaptureMapping();
        EXPECT_NEAR(m.hOffset, c.shiftMm * 2400 / 203, 1e-9) << c.alignment;
        EXPECT_NEAR(m.vOffset, c.shiftMm * 3300 / 280, 1e-9) << c.alignment;
    }
}

TEST(PageMapping, OwnFormatScalesAgainstTheStandardPage) {
    struct Case {
        const char* kind;
        const char* format;
        const char* width;
        const char* height;
        double hFactor;
        double vFactor;
    };
    const Case cases[] = {
        {"1", "eigen", "105", "148.5", 0.5, 0.5},
        {"9", "eigen", "105", "74", 0.5, 0.5},  // planners measure against 148 mm
        {"4", "eigen", "210", "148", 1, 148.0 / 297},
        {"1", "eigen", "0", "148.5", 1, 1},
        {"1", "eigen", "105", "", 1, 1},
        {"1", "an", "105", "148.5", 1, 1},
    };
    for (const Case& c : cases) {
        Fixture f;
        f.doc.table.SetSlot(slot::kCalendarKind, c.kind);
        f.doc.table.SetSlot(slot::kPageFormat, c.format);
        f.doc.table.SetSlot(slot::kOwnWidth, c.width);
        f.doc.table.SetSlot(slot::kOwnHeight, c.height);
        const PageMapping m = f.PrintAndCaptureMapping();
        SCOPED_TRACE(std::string(c.kind) + " " + c.format + " " + c.width + "x" + c.height);
        EXPECT_NEAR(m.hScale, 2400.0 / 203 / 10 * c.hFactor, 1e-12);
        EXPECT_NEAR(m.vScale, 3300.0 / 280 / 10 * c.vFactor, 1e-12);
    }
}

TEST(PrintJobRun, SpoolJobRestartsEvery25Pages) {
    Fixture f;
    f.Print(PagesLayout(26));
    EXPECT_EQ(JobNames(f.recording), (std::vector<std::string>{"Orvalo1", "Orvalo25"}));
    const std::vector<std::string> lines = Lines(f.Trace());
    int pagesInFirstJob = 0;
    for (const std::string& line : lines) {
        if (line == "enddoc") break;
        if (line == "endpage") ++pagesInFirstJob;
    }
    EXPECT_EQ(pagesInFirstJob, 24);
    EXPECT_EQ(f.services.progress.front(), "1. Seite wird gedruckt ");
    EXPECT_EQ(f.services.progress.back(), "26 Seiten gedruckt");
    EXPECT_EQ(f.job.PageCounter, 0);
    EXPECT_EQ(Lines(f.Trace()).back(), "enddoc");
}

TEST(PrintJobRun, MonthlyCalendarPrintsEveryPageAsAJob) {
    Fixture f;
    f.doc.table.SetSlot(slot::kCalendarKind, "4");
    f.Print(PagesLayout(3));
    // The job opened after the last page stays empty.
    EXPECT_EQ(JobNames(f.recording),
              (std::vector<std::string>{"Orvalo1", "Orvalo2", "Orvalo3", "Orvalo4"}));
    const std::vector<std::string> lines = Lines(f.Trace());
    EXPECT_EQ(lines[lines.size() - 2].rfind("job \"Orvalo4\"", 0), 0u);
    EXPECT_EQ(f.services.progress.back(), "3 Seiten gedruckt");
}

TEST(PrintJobRun, OwnFormatIsAppliedAgainAfterEverySpoolRestart) {
    Fixture f;
    f.doc.table.SetSlot(slot::kCalendarKind, "4");
    f.doc.table.SetSlot(slot::kPageFormat, "eigen");
    f.doc.table.SetSlot(slot::kOwnWidth, "105");
    f.doc.table.SetSlot(slot::kOwnHeight, "148.5");
    std::vector<double> scales;
    f.Print([&scales](PrintRun& run, int) {
        for (int p = 0; p < 2; ++p) {
            scales.push_back(run.job.mapping.hScale);
            run.EndPage();
            run.PageTurn();
        }
    });
    ASSERT_EQ(scales.size(), 2u);
    EXPECT_NEAR(scales[0], 2400.0 / 203 / 20, 1e-12);
    EXPECT_DOUBLE_EQ(scales[1], scales[0]);
}

TEST(PrintJobRun, CopiesAreTheLoopCountOfTheCopyCount) {
    struct Case {
        const char* copyCount;
        int copies;
    };
    for (const Case c : {Case{"", 0}, Case{"abc", 0}, Case{"0.5", 0}, Case{"-2", 0}, Case{"1", 1},
                         Case{"2.5", 2}, Case{" 3x", 3}}) {
        Fixture f;
        f.doc.CopyCount = c.copyCount;
        int seen = -1;
        f.Print([&seen](PrintRun& run, int) { seen = run.Copies(); });
        EXPECT_EQ(seen, c.copies) << '"' << c.copyCount << '"';
    }
    Fixture none;
    none.doc.CopyCount = "";
    none.Print(PagesLayout(5));
    EXPECT_EQ(none.services.progress.back(), "0 Seiten gedruckt");
}

TEST(PrintJobRun, LayoutGetsTheTruncatedKindAndTheYear) {
    struct Case {
        const char* kind;
        int expected;
    };
    for (const Case c :
         {Case{"4.7", 4}, Case{"10", 10}, Case{"abc", 0}, Case{"1e300", 2147483647}}) {
        Fixture f;
        f.doc.table.SetSlot(slot::kCalendarKind, c.kind);
        f.doc.table.SetSlot(slot::kYear, "2027");
        int kind = -1;
        double year = 0;
        f.Print([&](PrintRun& run, int k) {
            kind = k;
            year = run.date.year;
        });
        EXPECT_EQ(kind, c.expected) << c.kind;
        EXPECT_EQ(year, 2027);
    }
    // A kind without a layout still opens and closes its spool job.
    Fixture f;
    f.Print(Layout{});
    EXPECT_EQ(Lines(f.Trace()).size(), 2u);
    EXPECT_EQ(f.services.progress.back(), "0 Seiten gedruckt");
}

TEST(PrintJobRun, BirthdayIsTakenOnlyWhenBiorhythmIsOn) {
    Fixture f;
    f.job.birthday = {1, 2, 1950};
    f.doc.table.SetSlot(slot::kBirthDay, "24");
    f.doc.table.SetSlot(slot::kBirthMonth, "12");
    f.doc.table.SetSlot(slot::kBirthYear, "1970");
    f.doc.table.SetSlot(slot::kBiorhythm, "aus");
    f.Print(Layout{});
    EXPECT_EQ(f.job.birthday.year, 1950);
    f.doc.table.SetSlot(slot::kBiorhythm, "an");
    f.Print(Layout{});
    EXPECT_EQ(f.job.birthday.day, 24);
    EXPECT_EQ(f.job.birthday.month, 12);
    EXPECT_EQ(f.job.birthday.year, 1970);
}

TEST(PrintJobRun, ColoursOtherThanBlackNeedColourPrinting) {
    for (const char* setting : {"aus", "an"}) {
        Fixture f;
        f.doc.ColourPrinting = setting;
        f.Print([](PrintRun& run, int) {
            run.Colour(colour::kRed);
            run.Colour(colour::kBlack);
        });
        const bool red = f.Trace().find("colour 255 0 0\n") != std::string::npos;
        EXPECT_EQ(red, std::string(setting) == "an") << setting;
        EXPECT_NE(f.Trace().find("colour 0 0 0\n"), std::string::npos) << setting;
    }
}

TEST(PrintJobRun, ShowsProgressTextsWhilePrinting) {
    Fixture f;
    f.Print([](PrintRun& run, int) {
        run.ShowProgress(40);
        run.EndPage();
        run.PageTurn();
        run.ShowProgress(100);
    });
    EXPECT_EQ(f.services.progress,
              (std::vector<std::string>{"1. Seite wird gedruckt ", "1. Seite wird gedruckt - 40 %",
                                        "2. Seite wird gedruckt ", "2. Seite wird gedruckt - 100 %",
                                        "1 Seiten gedruckt"}));
    EXPECT_EQ(f.services.log.front(), "progress 1. Seite wird gedruckt ");
    EXPECT_EQ(f.services.log[1], "spool on");
    EXPECT_EQ(f.job.ProgressPercent, 100);
}

struct PreviewFixture {
    Document doc;
    PrintJob job;
    Recording recording;
    FixedWidthMeasurer measurer{10};
    RecordingCanvas canvas{recording, DeviceInfo{540, 748, 142.875, 197.9083, 96, 96}, measurer};
    RecordingServices services;
    Recording printed;
    RecordingPrinter printer{printed, Printer300(), measurer};

    PreviewFixture() {
        doc.table.SetSlot(slot::kCalendarKind, "3");
        job.previewHScale = 0.25;
        job.previewVScale = 0.5;
    }
};

TEST(PreviewRun, ScrollingMovesTheDrawingBy30UnitsAStep) {
    PreviewFixture f;
    f.job.PreviewScrollX = 640;
    f.job.PreviewScrollY = 10;
    f.doc.FirstMonth = 0;
    f.doc.LastMonth = 0;
    f.doc.CopyCount = "7";
    int copies = 0;
    RunPreview(f.doc, f.job, f.canvas, f.services, [&copies](PrintRun& run, int) {
        copies = run.Copies();
        run.Line(0, 0, 800, 600);
        run.EndPage();
        run.PageTurn();
        run.ShowProgress(50);
    });
    EXPECT_EQ(TraceText(f.recording),
              "line -19200 -300 -19000 0\n");  // no page ends in the preview
    EXPECT_EQ(copies, 1);
    EXPECT_EQ(f.doc.FirstMonth, 1);
    EXPECT_EQ(f.doc.LastMonth, 12);
    EXPECT_EQ(f.job.PageCounter, 0);
    EXPECT_TRUE(f.services.progress.empty());
    EXPECT_EQ(f.services.log, (std::vector<std::string>{"clear", "busy", "arrow", "valid"}));
    EXPECT_TRUE(f.printed.jobs.empty());
    EXPECT_TRUE(f.printed.DrewNothing());
}

TEST(PreviewRun, ResetsTheRunValues) {
    PreviewFixture f;
    f.doc.table.SetSlot(slot::kCalendarKind, "1");
    f.job.SheetSide = 2;
    f.job.WeekCounter = 30;
    f.job.PrintMode = true;
    int side = 0, weeks = -1;
    bool printing = true;
    RunPreview(f.doc, f.job, f.canvas, f.services, [&](PrintRun& run, int) {
        side = run.job.SheetSide;
        weeks = run.job.WeekCounter;
        printing = run.Printing();
    });
    EXPECT_EQ(side, 1);
    EXPECT_EQ(weeks, 0);
    EXPECT_FALSE(printing);
}

TEST(PrintCommand, WallCalendarPrintsBothSidesWithThePromptBetween) {
    Fixture f;
    f.doc.table.SetSlot(slot::kCalendarKind, "1");
    f.job.WeekCounter = 17;
    std::vector<std::string> events;
    const Layout layout = [&events](PrintRun& run, int) {
        events.push_back("side " + std::to_string(run.job.SheetSide) + " weeks " +
                         std::to_string(run.job.WeekCounter) +
                         (run.Printing() ? " printing" : " preview"));
        run.job.WeekCounter += 26;
        run.Line(0, 0, 1, 1);
        run.EndPage();
        run.PageTurn();
    };
    RunPrintCommand(f.doc, f.job, OutputTargets{&f.printer, nullptr}, f.services, layout,
                    [&events] { events.push_back("close preview"); });
    EXPECT_EQ(events, (std::vector<std::string>{"side 1 weeks 0 printing", "close preview",
                                                "side 2 weeks 26 printing"}));
    const auto alerts =
        std::count_if(f.services.log.begin(), f.services.log.end(),
                      [](const std::string& e) { return e.rfind("alert", 0) == 0; });
    EXPECT_EQ(alerts, 1);
    EXPECT_NE(std::find(f.services.log.begin(), f.services.log.end(),
                        "alert 1 Bitte die zweite Blattseite des Kalenders einlegen! 1 [ Ok ]"),
              f.services.log.end());
    EXPECT_EQ(JobNames(f.recording), (std::vector<std::string>{"Orvalo1", "Orvalo1"}));
    EXPECT_FALSE(f.job.PrintMode);
}

TEST(PrintCommand, OtherKindsPrintOnceWithoutAQuestion) {
    for (const char* kind : {"2", "3", "4", "5", "9", "0"}) {
        Fixture f;
        f.doc.table.SetSlot(slot::kCalendarKind, kind);
        int runs = 0, closed = 0;
        RunPrintCommand(
            f.doc, f.job, OutputTargets{&f.printer, nullptr}, f.services,
            [&runs](PrintRun&, int) { ++runs; }, [&closed] { ++closed; });
        EXPECT_EQ(runs, 1) << kind;
        EXPECT_EQ(closed, 1) << kind;
        for (const std::string& e : f.services.log) EXPECT_NE(e.rfind("alert", 0), 0u) << kind;
    }
}

}  // namespace
}  // namespace orvalo

namespace orvalo {
namespace {

// A printer whose spool jobs write down how they end.
class EndingsPrinter final : public PrinterPort {
  public:
    std::unique_ptr<SpoolJob> BeginDocument(std::string_view jobName) override {
        log.push_back("begin " + std::string(jobName));
        return std::make_unique<Job>(log);
    }
    std::vector<std::string> log;

  private:
    class Job final : public SpoolJob {
      public:
        explicit Job(std::vector<std::string>& log) : log_(log) {}
        PageCanvas& Canvas() override { return canvas_; }
        void EndDocument() override { log_.push_back("end"); }
        void Abort() override { log_.push_back("abort"); }

      private:
        std::vector<std::string>& log_;
        NullCanvas canvas_;
    };
};

// The user presses "Druck abbrechen" before the cancelAt-th look (0: never).
class CancellingServices final : public NullJobServices {
  public:
    explicit CancellingServices(int cancelAt) : cancelAt_(cancelAt) {}
    void SetProgressText(std::string_view text) override { progress.emplace_back(text); }
    void ShowSpoolWindow(bool open) override { spoolOpen = open; }
    int Alert(AlertKind, std::string_view text, int, std::string_view) override {
        alerts.emplace_back(text);
        return 1;
    }
    bool CancelRequested() override { return ++checks == cancelAt_; }

    int checks = 0;
    bool spoolOpen = false;
    std::vector<std::string> progress;
    std::vector<std::string> alerts;

  private:
    int cancelAt_;
};

TEST(PrintJobCancel, StopsAtTheEndOfThePageAndAbortsOnlyTheOpenJob) {
    using Log = std::vector<std::string>;
    struct Case {
        int cancelAt;  // page whose end sees the request
        Log expected;
    };
    const Case cases[] = {
        {3, {"begin Orvalo1", "abort"}},
        {24, {"begin Orvalo1", "abort"}},
        {25, {"begin Orvalo1", "end", "begin Orvalo25", "abort"}},
        {0, {"begin Orvalo1", "end", "begin Orvalo25", "end", "begin Orvalo50", "end"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cancelAt);
        Document doc;
        doc.table.SetSlot(slot::kCalendarKind, "2");
        doc.table.SetSlot(slot::kYear, "2027");
        doc.CopyCount = "3";
        PrintJob job;
        EndingsPrinter printer;
        CancellingServices services(c.cancelAt);
        int drawn = 0;
        const Layout layout = [&drawn](PrintRun& run, int) {
            for (int copy = 1; copy <= run.Copies(); ++copy) {
                for (int p = 0; p < 20; ++p) {
                    ++drawn;
                    run.Line(0, 0, 100, 0);
                    run.EndPrintedPage();
                }
            }
        };
        RunPrintCommand(doc, job, OutputTargets{&printer, nullptr}, services, layout, nullptr);
        EXPECT_EQ(printer.log, c.expected);
        EXPECT_EQ(drawn, c.cancelAt == 0 ? 60 : c.cancelAt);
        EXPECT_EQ(job.Cancelled, c.cancelAt != 0);
        EXPECT_EQ(services.progress.back(),
                  c.cancelAt == 0 ? "60 Seiten gedruckt" : std::string(kPrintCancelledText));
        EXPECT_FALSE(services.spoolOpen);
        EXPECT_FALSE(job.PrintMode);
        EXPECT_EQ(job.PageCounter, 0);
    }
}

TEST(PrintJobCancel, WallCalendarCancelledOnItsFirstSheetAsksForNoSecond) {
    Document doc;
    doc.table.SetSlot(slot::kCalendarKind, "1");
    doc.table.SetSlot(slot::kYear, "2027");
    doc.CopyCount = "5";
    PrintJob job;
    EndingsPrinter printer;
    CancellingServices services(2);
    bool closed = false;
    RunPrintCommand(doc, job, OutputTargets{&printer, nullptr}, services, PagesLayout(1),
                    [&closed] { closed = true; });
    EXPECT_EQ(printer.log, (std::vector<std::string>{"begin Orvalo1", "abort"}));
    EXPECT_TRUE(services.alerts.empty());
    EXPECT_FALSE(closed);  // the preview stays
    // The next print starts afresh.
    CancellingServices later(0);
    printer.log.clear();
    RunPrintCommand(doc, job, OutputTargets{&printer, nullptr}, later, PagesLayout(1), nullptr);
    EXPECT_FALSE(job.Cancelled);
    EXPECT_EQ(later.alerts, (std::vector<std::string>{std::string(kSecondSheetPrompt)}));
    EXPECT_EQ(printer.log,
              (std::vector<std::string>{"begin Orvalo1", "end", "begin Orvalo1", "end"}));
}

TEST(PrintJobCancel, ThePreviewAndTheStartOfARunNeverAsk) {
    Document doc;
    doc.table.SetSlot(slot::kCalendarKind, "2");
    PrintJob job;
    NullCanvas surface;
    CancellingServices services(1);
    RunPreview(doc, job, surface, services, PagesLayout(3));
    EXPECT_EQ(services.checks, 0);
    EXPECT_FALSE(job.Cancelled);
}

TEST(PrintRefusals, OnlyCopyCountsAndYearsThatCanBeMeantAreAccepted) {
    struct Case {
        const char* text;
        bool copies;
        bool year;
    };
    const Case cases[] = {
        {"1", true, true},      {"999", true, true},    {" 3 ", true, true},
        {"2.5", true, true},    {"2027", false, true},  {"-5", false, true},
        {"1e9", false, true},   {"1000", false, true},  {"999.5", false, true},
        {"0", false, false},    {"0.5", false, false},  {"", false, false},
        {"abc", false, false},  {"5abc", false, false}, {"1e", false, false},
        {"inf", false, false},  {"nan", false, false},  {"-", false, false},
        {"0x10", false, false}, {"1 2", false, false},  {"+7", true, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CopyCountAccepted(c.text), c.copies) << '"' << c.text << '"';
        EXPECT_EQ(YearAccepted(c.text), c.year) << '"' << c.text << '"';
    }
}

// Alignments and scroll positions from a file can be anything; the device must still be able
// to subtract any two coordinates.
TEST(PageMapping, DeviceCoordinatesStayFarInsideInt) {
    struct Case {
        double offset;
        double tenths;
        int expected;
    };
    const Case cases[] = {
        {0, 200, 236},
        {-1e8, 200, -kDeviceCoordinateLimit},
        {1e8, 200, kDeviceCoordinateLimit},
        {0, 1e300, kDeviceCoordinateLimit},
        {0, -1e300, -kDeviceCoordinateLimit},
        {-kDeviceCoordinateLimit + 1000.5, 0, -kDeviceCoordinateLimit + 1001},  // toward zero
    };
    for (const Case& c : cases) {
        const PageMapping m{1.182266, 1.182266, c.offset, c.offset};
        EXPECT_EQ(m.X(c.tenths), c.expected) << c.offset << " " << c.tenths;
        EXPECT_EQ(m.Y(c.tenths), c.expected) << c.offset << " " << c.tenths;
    }
    const PageMapping tall{1, 1e300, 0, 0};
    EXPECT_EQ(tall.FontHeight(10), kDeviceCoordinateLimit);
}

}  // namespace
}  // namespace orvalo
