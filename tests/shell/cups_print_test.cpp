#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "pdf/system_printer.h"
#include "platform_qt/qt_picture_decoder.h"
#include "print/print_command.h"
#include "support/file_text.h"
#include "support/required_parts.h"
#include "support/scripted_dialogs.h"
#include "windows/main_window.h"
#include "windows/printer_settings_window.h"
#include "windows/program.h"
#include "windows/window_job_services.h"

namespace orvalo {
namespace {

namespace fs = std::filesystem;
namespace ps = printer_settings;

using test::ReadAll;

std::string Output(const std::string& command) {
    std::string out;
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
        char buffer[4096];
        for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
        ::pclose(pipe);
    }
    return out;
}

bool Run(const std::string& command);

// The share of dark pixels of the first page rendered in grey at a screen's resolution, at
// which the fine lines and letters of a vector page still come out dark.
double InkShare(const fs::path& pdf, const fs::path& stem) {
    if (!Run("pdftoppm -q -gray -r 72 -f 1 -l 1 '" + pdf.string() + "' '" + stem.string() + "'"))
        return -1;
    fs::path pgm;
    for (const auto& e : fs::directory_iterator(stem.parent_path()))
        if (e.path().extension() == ".pgm") pgm = e.path();
    std::istringstream in(ReadAll(pgm));
    fs::remove(pgm);
    std::string magic;
    int w = 0, h = 0, max = 0;
    in >> magic >> w >> h >> max;
    in.get();
    if (magic != "P5" || w <= 0 || h <= 0) return -1;
    long dark = 0;
    for (long i = 0; i < long{w} * h; ++i)
        if (in.get() < 128) ++dark;
    return static_cast<double>(dark) / (long{w} * h);
}

bool Run(const std::string& command) { return std::system(command.c_str()) == 0; }

int PdfPages(const fs::path& pdf) {
    const std::string info = Output("pdfinfo '" + pdf.string() + "' 2>/dev/null");
    const size_t at = info.find("Pages:");
    return at == std::string::npos ? -1 : std::atoi(info.c_str() + at + 6);
}

// A CUPS server of its own: configuration, spool, logs and socket in a temporary directory,
// with a cups-pdf queue as its default printer, whose PDFs land in out/.
class CupsServer {
  public:
    bool Start(std::string& why) {
        for (const char* tool :
             {"/usr/sbin/cupsd", "/usr/sbin/lpadmin", "/usr/bin/lpstat", "/usr/bin/pdfinfo",
              "/usr/bin/pdftotext", "/usr/lib/cups/backend/cups-pdf"}) {
            if (!fs::exists(tool)) {
                why = std::string(tool) +
                      " is missing (cups, printer-driver-cups-pdf, poppler-utils)";
                return false;
            }
        }
        if (::geteuid() != 0) {
            why = "cupsd and the cups-pdf backend need root";
            return false;
        }
        queue_ = "orvalo" + std::to_string(::getpid());
        root_ = fs::temp_directory_path() / ("orvalo_cups_" + std::to_string(::getpid()));
        fs::remove_all(root_);
        for (const char* sub : {"etc", "spool", "cache", "state", "log", "tmp", "out", "pdfspool"})
            fs::create_directories(root_ / sub);
        for (const char* sub : {"tmp", "out", "pdfspool"})
            fs::permissions(root_ / sub, fs::perms::all | fs::perms::sticky_bit);
        socket_ = (root_ / "cups.sock").string();
        std::ofstream(root_ / "etc/cupsd.conf")
            << "Listen " << socket_ << "\n"
            << "LogLevel warn\nBrowsing No\nWebInterface No\nDefaultAuthType None\n"
            << "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
            << "<Policy default>\n  <Limit All>\n    Order deny,allow\n  </Limit>\n</Policy>\n";
        std::ofstream(root_ / "etc/cups-files.conf")
            << "ServerRoot " << (root_ / "etc").string() << "\n"
            << "RequestRoot " << (root_ / "spool").string() << "\n"
            << "TempDir " << (root_ / "tmp").string() << "\n"
            << "CacheDir " << (root_ / "cache").string() << "\n"
            << "StateDir " << (root_ / "state").string() << "\n"
            << "ErrorLog " << (root_ / "log/error_log").string() << "\n"
            << "AccessLog " << (root_ / "log/access_log").string() << "\n"
            << "PageLog " << (root_ / "log/page_log").string() << "\n"
            << "SystemGroup root\nSandboxing Relaxed\n";
        // cups-pdf reads the configuration named after the device URI's queue part.
        pdfConf_ = fs::path("/etc/cups") / ("cups-pdf-" + queue_ + ".conf");
        {
            std::ofstream conf(pdfConf_);
            if (!conf) {
                why = "cannot write " + pdfConf_.string() + " for the cups-pdf queue";
                return false;
            }
            conf << "Out " << (root_ / "out").string() << "\n"
                 << "AnonDirName " << (root_ / "out").string() << "\n"
                 << "Spool " << (root_ / "pdfspool").string() << "\n"
                 << "Label 2\nTitlePref 1\n";
        }
        const std::string start = "/usr/sbin/cupsd -f -c '" + (root_ / "etc/cupsd.conf").string() +
                                  "' -s '" + (root_ / "etc/cups-files.conf").string() + "' > '" +
                                  (root_ / "log/cupsd.out").string() + "' 2>&1 & echo $! > '" +
                                  (root_ / "cupsd.pid").string() + "'";
        if (!Run(start)) {
            why = "cupsd could not be started";
            return false;
        }
        pid_ = std::atoi(ReadAll(root_ / "cupsd.pid").c_str());
        for (int i = 0; i < 100 && !fs::exists(socket_); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        if (pid_ <= 0 || !fs::exists(socket_)) {
            why = "cupsd did not come up: " + ReadAll(root_ / "log/cupsd.out") +
                  ReadAll(root_ / "log/error_log");
            return false;
        }
        const std::string host = " -h '" + socket_ + "'";
        if (!Run("/usr/sbin/lpadmin" + host + " -p " + queue_ + " -E -v cups-pdf:/" + queue_ +
                 " -P /usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd 2>/dev/null") ||
            !Run("/usr/sbin/lpadmin" + host + " -d " + queue_)) {
            why =
                "lpadmin could not set up the cups-pdf queue: " + ReadAll(root_ / "log/error_log");
            return false;
        }
        ::setenv("CUPS_SERVER", socket_.c_str(), 1);
        return true;
    }

    ~CupsServer() {
        if (const char* keep = std::getenv("ORVALO_KEEP_CUPS_OUT")) {
            std::error_code ignored;
            fs::copy(root_ / "out", keep, fs::copy_options::recursive, ignored);
            fs::copy(root_ / "log", keep, fs::copy_options::recursive, ignored);
        }
        if (pid_ > 0) {
            ::kill(pid_, SIGTERM);
            for (int i = 0; i < 50 && ::kill(pid_, 0) == 0; ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        std::error_code ignored;
        if (!pdfConf_.empty()) fs::remove(pdfConf_, ignored);
        if (!root_.empty()) fs::remove_all(root_, ignored);
    }

    // The PDFs of the queue once no job is pending any more.
    std::vector<fs::path> FinishedPdfs(size_t expected) {
        std::vector<fs::path> pdfs;
        for (int i = 0; i < 600; ++i) {
            pdfs.clear();
            for (const auto& e : fs::directory_iterator(root_ / "out"))
                if (e.path().extension() == ".pdf") pdfs.push_back(e.path());
            const bool idle =
                Output("/usr/bin/lpstat -h '" + socket_ + "' -o " + queue_ + " 2>/dev/null")
                    .empty();
            if (idle && pdfs.size() >= expected) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        std::sort(pdfs.begin(), pdfs.end());
        return pdfs;
    }

    std::string Log() { return ReadAll(root_ / "log/error_log"); }
    fs::path LogDir() const { return root_ / "log"; }
    const std::string& queue() const { return queue_; }

  private:
    fs::path root_;
    fs::path pdfConf_;
    std::string socket_;
    std::string queue_;
    int pid_ = 0;
};

// The print command of the window, through the system's default printer, which is a real
// CUPS queue producing PDF files.
TEST(CupsPrint, PocketAndWallCalendarReachTheQueue) {
    CupsServer cups;
    std::string why;
    if (!cups.Start(why)) ORVALO_SKIP_MISSING_PART("no CUPS server for the test: " << why);

    const fs::path work =
        fs::temp_directory_path() / ("orvalo_cups_work_" + std::to_string(::getpid()));
    fs::remove_all(work);
    fs::create_directories(work);
    const fs::path old = fs::current_path();
    fs::current_path(work);
    fs::copy_file(fs::path(ORVALO_TEST_DATA) / "shell" / "pocket.kal", work / "default.kal");
    fs::copy_file(fs::path(ORVALO_TEST_DATA) / "shell" / "wall.kal", work / "wall.kal");

    ScriptedDialogs dialogs;
    SystemPrinter printer(work.string());
    {
        QtPictureDecoder decoder;
        // As the program is hooked up: the status names the printer that took the job.
        PrinterHookup hookup{&printer, nullptr, nullptr};
        hookup.printEnded = [&printer] {
            return PrintFileReport{PrintFileOutcome::None, "", printer.PrinterUsed()};
        };
        Program program(dialogs, hookup, decoder);
        ASSERT_TRUE(program.Start());
        dialogs.Click(window::kMain, main_window::kPrint);
        program.DispatchPending();
        dialogs.Click(ps::kWindowNumber, ps::kOk);
        program.DispatchPending();
        EXPECT_EQ(dialogs.TextOf(ps::kWindowNumber, ps::kStatus),
                  "1 Seiten gedruckt – Drucker „" + cups.queue() + "“");

        // A printer's sheet must be turned between the wall calendar's half-years.
        dialogs.fileAnswers = {(work / "wall.kal").string()};
        dialogs.Click(window::kMain, main_window::kLoad);
        dialogs.Click(window::kMain, main_window::kPrint);
        program.DispatchPending();
        dialogs.Click(ps::kWindowNumber, ps::kOk);
        program.DispatchPending();
        EXPECT_EQ(std::count_if(dialogs.alerts.begin(), dialogs.alerts.end(),
                                [](const auto& a) { return a.text == kSecondSheetPrompt; }),
                  1);
    }
    EXPECT_EQ(printer.PrinterJobs(), 3);  // pocket calendar once, wall calendar per sheet side
    EXPECT_EQ(printer.EndPrint().result, PdfResult::Empty);
    for (const auto& entry : fs::directory_iterator(work))
        EXPECT_NE(entry.path().extension(), ".pdf") << entry.path();

    const std::vector<fs::path> pdfs = cups.FinishedPdfs(3);
    fs::current_path(old);
    ASSERT_EQ(pdfs.size(), 3u) << cups.Log();
    for (const fs::path& pdf : pdfs) {
        SCOPED_TRACE(pdf.string());
        EXPECT_NE(pdf.filename().string().find("Orvalo1"), std::string::npos);
        EXPECT_EQ(PdfPages(pdf), 1);
    }
    // cups-pdf goes through PostScript, which leaves the glyphs without their Unicode names,
    // so pdftotext cannot read the words back: the job names come from the server's page log
    // and each page must carry a calendar's worth of ink.
    const std::string pageLog = ReadAll(cups.LogDir() / "page_log");
    size_t named = 0;
    for (size_t at = 0; (at = pageLog.find(" Orvalo1 ", at)) != std::string::npos; ++at) ++named;
    EXPECT_EQ(named, 3u) << pageLog;
    for (const fs::path& pdf : pdfs) {
        SCOPED_TRACE(pdf.string());
        EXPECT_NE(Output("pdfinfo '" + pdf.string() + "' 2>/dev/null").find("Orvalo1"),
                  std::string::npos);
        const double ink = InkShare(pdf, work / "page");
        EXPECT_GT(ink, 0.02);
        EXPECT_LT(ink, 0.6);
        EXPECT_FALSE(Output("pdftotext '" + pdf.string() + "' - 2>/dev/null").empty());
    }
    fs::remove_all(work);
}

// "Druck abbrechen" on page 30 of a long print: the first spool job (pages 1 to 24) has
// gone to the queue and is printed, the open one is aborted and never reaches the printer.
TEST(CupsPrint, CancelledPrintAbortsTheOpenSpoolJob) {
    CupsServer cups;
    std::string why;
    if (!cups.Start(why)) ORVALO_SKIP_MISSING_PART("no CUPS server for the test: " << why);

    const fs::path work =
        fs::temp_directory_path() / ("orvalo_cups_cancel_" + std::to_string(::getpid()));
    fs::remove_all(work);
    fs::create_directories(work);
    ScriptedDialogs dialogs;
    dialogs.cancelAtCheck = 30;
    SystemPrinter printer(work.string());
    {
        WindowJobServices services(dialogs);
        Document doc;
        doc.table.SetSlot(slot::kCalendarKind, "2");
        PrintJob job;
        job.PrintMode = true;
        RunPrintJob(doc, job, OutputTargets{&printer, nullptr}, services, [](PrintRun& run, int) {
            for (int page = 0; page < 100; ++page) {
                run.Line(0, 0, 1000, 1000);
                run.EndPrintedPage();
            }
        });
        EXPECT_TRUE(job.Cancelled);
    }
    EXPECT_EQ(printer.PrinterJobs(), 2);
    EXPECT_EQ(printer.EndPrint().result, PdfResult::Empty);
    const std::vector<fs::path> pdfs = cups.FinishedPdfs(1);
    // Give an aborted job that slipped through the time to show up.
    std::this_thread::sleep_for(std::chrono::seconds(3));
    const std::vector<fs::path> later = cups.FinishedPdfs(1);
    ASSERT_EQ(later.size(), 1u) << cups.Log();
    EXPECT_EQ(PdfPages(later[0]), 24);
    EXPECT_EQ(pdfs, later);
    fs::remove_all(work);
}

// A planner two pages a side reaches the queue as one job of landscape A4 sheets, asked for
// on A4 and, for double-sided paper, turned on the short edge; the server's page log tells
// what the job asked for.
TEST(CupsPrint, TwoPagesASideAskForA4TurnedOnTheShortEdge) {
    CupsServer cups;
    std::string why;
    if (!cups.Start(why)) ORVALO_SKIP_MISSING_PART("no CUPS server for the test: " << why);

    const fs::path work =
        fs::temp_directory_path() / ("orvalo_cups_two_up_" + std::to_string(::getpid()));
    fs::remove_all(work);
    fs::create_directories(work);
    struct Case {
        PlannerPaper paper;
        const char* entry;
        const char* sides;
    };
    const Case cases[] = {{PlannerPaper::TwoOnA4Duplex, "a4-2-duplex", "two-sided-short-edge"},
                          {PlannerPaper::TwoOnA4, "a4-2", "one-sided"}};
    SystemPrinter printer(work.string());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        ScriptedDialogs dialogs;
        WindowJobServices services(dialogs);
        Document doc;
        doc.table.SetSlot(slot::kCalendarKind, "8");
        doc.holidayChoices.SetEntry(kPlannerPaperEntry, c.entry);
        printer.BeginPrint(8, (work / "plan.kal").string(), doc, c.paper);
        PrintJob job;
        job.PrintMode = true;
        RunPrintJob(doc, job, OutputTargets{&printer, nullptr}, services, [](PrintRun& run, int) {
            for (int page = 0; page < 6; ++page) {
                run.Line(0, 0, 1000, 1000);
                run.EndPrintedPage();
            }
        });
        EXPECT_EQ(printer.EndPrint().result, PdfResult::Empty);
    }
    EXPECT_EQ(printer.PrinterJobs(), 2);
    const std::vector<fs::path> pdfs = cups.FinishedPdfs(2);
    ASSERT_EQ(pdfs.size(), 2u) << cups.Log();
    // Six pages: two sheets' sides on double-sided paper, three sides cut and stacked.
    std::vector<int> pages;
    for (const fs::path& pdf : pdfs) pages.push_back(PdfPages(pdf));
    std::sort(pages.begin(), pages.end());
    EXPECT_EQ(pages, (std::vector<int>{3, 4}));
    const std::string pageLog = ReadAll(cups.LogDir() / "page_log");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        EXPECT_NE(pageLog.find(std::string(" A4 ") + c.sides), std::string::npos) << pageLog;
    }
    fs::remove_all(work);
}

}  // namespace
}  // namespace orvalo
