#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <string>
#include <vector>

#include "pdf/pdf_printer.h"
#include "pdf/system_printer.h"
#include "print/null_job_services.h"
#include "print/print_job.h"
#include "print/virtual_page.h"
#include "support/pdf_tools.h"
#include "support/recording_services.h"
#include "support/required_parts.h"
#include "support/small_file_system.h"

namespace orvalo {
namespace {

QByteArray ReadAll(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll();
}

// Pages of a PDF as a viewer counts them.
int PdfPages(const QString& path) {
    return static_cast<int>(test::ShownPageSizes(path.toStdString()).size());
}

// Prints `pages` pages of one line each and ends every page as the layouts do.
void DrawPages(PrinterPort& printer, const std::string& name, int pages) {
    std::unique_ptr<SpoolJob> job = printer.BeginDocument(name);
    for (int p = 0; p < pages; ++p) {
        job->Canvas().DrawLine(10, 10, 500, 500);
        job->Canvas().EndPage();
    }
    job->EndDocument();
}

std::string NoPrinter() { return {}; }

std::string In(const QTemporaryDir& dir, const char* name) {
    return QDir(dir.path()).filePath(QString::fromUtf8(name)).toStdString();
}

void WriteFile(const std::string& path, const QByteArray& bytes) {
    QFile f(QString::fromStdString(path));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Pages with a line and a text each, so that every page adds to the file.
void DrawTextPages(PrinterPort& printer, int pages) {
    std::unique_ptr<SpoolJob> job = printer.BeginDocument("Orvalo1");
    for (int p = 0; p < pages; ++p) {
        job->Canvas().SetFont("times new roman", 80, 400, 0);
        job->Canvas().PutText(100, 100 + p, "Seite " + std::to_string(p) + " des Kalenders");
        job->Canvas().DrawLine(10, 10 + p, 2000, 2000);
        job->Canvas().EndPage();
    }
    job->EndDocument();
}

TEST(SystemPrinter, WithoutAPrinterOnePrintGoesIntoOnePdfNamedAfterTheCalendar) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    SystemPrinter printer(dir.path().toStdString(), NoPrinter);
    // The wall calendar: two sheet runs both named after page 1, then a spool restart.
    printer.BeginPrint(1, "/home/anna/familie2027.kal");
    DrawPages(printer, "Orvalo1", 2);
    DrawPages(printer, "Orvalo1", 3);
    DrawPages(printer, "Orvalo25", 1);
    const PdfPrintOutcome outcome = printer.EndPrint();
    EXPECT_EQ(printer.PrinterJobs(), 0);
    EXPECT_EQ(outcome.result, PdfResult::Written);
    EXPECT_EQ(outcome.path, In(dir, "familie2027.pdf"));
    EXPECT_EQ(outcome.pages, 6);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"familie2027.pdf"});
    // No blank page after the last EndPage.
    EXPECT_EQ(PdfPages(QString::fromStdString(outcome.path)), 6);
}

TEST(SystemPrinter, ThePdfTakesTheFirstFreeNameAndNeverOverwrites) {
    struct Case {
        const char* calendarFile;
        std::vector<const char*> taken;
        const char* expected;
    };
    const Case cases[] = {
        {"familie2027.kal", {}, "familie2027.pdf"},
        {"/x/y/familie2027.kal", {"familie2027.pdf"}, "familie2027-2.pdf"},
        {"familie2027.kal", {"familie2027.pdf", "familie2027-2.pdf"}, "familie2027-3.pdf"},
        {"Familie.KAL", {}, "Familie.pdf"},
        {"kalender.2027.kal", {}, "kalender.2027.pdf"},
        {"", {}, "Orvalo.pdf"},
        {"", {"Orvalo.pdf"}, "Orvalo-2.pdf"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.calendarFile);
        QTemporaryDir dir;
        for (const char* name : c.taken) WriteFile(In(dir, name), "keep me");
        SystemPrinter printer(dir.path().toStdString(), NoPrinter);
        printer.BeginPrint(4, c.calendarFile);
        DrawPages(printer, "Orvalo1", 1);
        const PdfPrintOutcome outcome = printer.EndPrint();
        EXPECT_EQ(outcome.result, PdfResult::Written);
        EXPECT_EQ(outcome.path, In(dir, c.expected));
        for (const char* name : c.taken)
            EXPECT_EQ(ReadAll(QString::fromStdString(In(dir, name))), "keep me") << name;
    }
}

TEST(SystemPrinter, EachPrintCommandGetsAFileOfItsOwn) {
    QTemporaryDir dir;
    SystemPrinter printer(dir.path().toStdString(), NoPrinter);
    for (int print = 0; print < 2; ++print) {
        printer.BeginPrint(1, "familie.kal");
        DrawPages(printer, "Orvalo1", 1);
        EXPECT_EQ(printer.EndPrint().result, PdfResult::Written);
    }
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files),
              (QStringList{"familie-2.pdf", "familie.pdf"}));
}

TEST(SystemPrinter, WithoutAPrinterThePdfPageFitsTheProduct) {
    struct Case {
        int kind;
        double width, height;  // points, as a viewer shows the page
    };
    // A4 210 x 297 mm = 595.28 x 841.89 pt, the wall calendar read turned; a planner's A5
    // landscape sheet 210 x 148 mm = 595.28 x 419.53 pt, read turned as a portrait page.
    for (const Case c :
         {Case{1, 841.89, 595.28}, Case{10, 419.53, 595.28}, Case{4, 595.28, 841.89}}) {
        SCOPED_TRACE(c.kind);
        QTemporaryDir dir;
        SystemPrinter printer(dir.path().toStdString(), NoPrinter);
        printer.BeginPrint(c.kind, "seiten.kal");
        DrawPages(printer, "Orvalo1", 1);
        const PdfPrintOutcome outcome = printer.EndPrint();
        ASSERT_EQ(outcome.result, PdfResult::Written);
        const std::vector<test::PageBox> pages = test::ShownPageSizes(outcome.path);
        ASSERT_EQ(pages.size(), 1u);
        EXPECT_NEAR(pages[0].width, c.width, 0.01);
        EXPECT_NEAR(pages[0].height, c.height, 0.01);
    }
}

TEST(SystemPrinter, APrintWithoutADrawingWritesNoFile) {
    QTemporaryDir dir;
    SystemPrinter printer(dir.path().toStdString(), NoPrinter);
    printer.BeginPrint(1, "leer.kal");
    {
        std::unique_ptr<SpoolJob> job = printer.BeginDocument("Orvalo4");
        job->Canvas().SetFont("times new roman", 50, 400, 0);
        job->Canvas().SetColour(255, 0, 0);
        job->Canvas().TextWidth("nur gemessen");
        job->Canvas().EndPage();
        job->EndDocument();
    }
    EXPECT_EQ(printer.EndPrint().result, PdfResult::Empty);
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty());
}

TEST(SystemPrinter, MonthlyCalendarRestartsLandInTheOneFile) {
    // Kind 4 restarts the spool job after every page; the job opened after the last page
    // draws nothing and adds no page.
    QTemporaryDir dir;
    SystemPrinter printer(dir.path().toStdString(), NoPrinter);
    Document doc;
    doc.table.SetSlot(slot::kCalendarKind, "4");
    PrintJob job;
    job.PrintMode = true;
    RecordingServices services;
    printer.BeginPrint(4, "monat.kal");
    RunPrintJob(doc, job, OutputTargets{&printer, nullptr}, services, [](PrintRun& run, int) {
        for (int page = 0; page < 3; ++page) {
            run.Line(0, 0, 1000, 1000);
            run.EndPage();
            run.PageTurn();
        }
    });
    const PdfPrintOutcome outcome = printer.EndPrint();
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"monat.pdf"});
    EXPECT_EQ(outcome.pages, 3);
    EXPECT_EQ(PdfPages(QString::fromStdString(outcome.path)), 3);
    EXPECT_EQ(services.progress.back(), "3 Seiten gedruckt");
}

TEST(SystemPrinter, AbortedPrintLeavesNoFile) {
    QTemporaryDir dir;
    SystemPrinter printer(dir.path().toStdString(), NoPrinter);
    printer.BeginPrint(1, "abbruch.kal");
    DrawPages(printer, "Orvalo1", 2);
    ASSERT_TRUE(QFile::exists(QString::fromStdString(In(dir, "abbruch.pdf"))));
    printer.AbortPrint();
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty());
    EXPECT_EQ(printer.EndPrint().result, PdfResult::Empty);
}

TEST(SystemPrinter, NoFreeNameIsAFailureAndTouchesNoFile) {
    QTemporaryDir dir;
    for (const char* name : {"voll.pdf", "voll-2.pdf", "voll-3.pdf"})
        WriteFile(In(dir, name), "keep me");
    SystemPrinter printer(dir.path().toStdString(), NoPrinter, 3);
    printer.BeginPrint(1, "voll.kal");
    DrawPages(printer, "Orvalo1", 1);
    const PdfPrintOutcome outcome = printer.EndPrint();
    EXPECT_EQ(outcome.result, PdfResult::Failed);
    EXPECT_EQ(outcome.failure, PdfFailure::NoFreeName);
    EXPECT_EQ(outcome.path, In(dir, "voll.pdf"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 3);
    for (const char* name : {"voll.pdf", "voll-2.pdf", "voll-3.pdf"})
        EXPECT_EQ(ReadAll(QString::fromStdString(In(dir, name))), "keep me");
}

TEST(SystemPrinter, AReadOnlyFolderIsAFailure) {
    test::SmallFileSystem disk("printer_read_only");
    if (!disk.Mounted()) ORVALO_SKIP_MISSING_PART(disk.Reason());
    ASSERT_TRUE(disk.MakeReadOnly());
    SystemPrinter printer(disk.Dir(), NoPrinter);
    printer.BeginPrint(1, "familie.kal");
    DrawPages(printer, "Orvalo1", 1);
    const PdfPrintOutcome outcome = printer.EndPrint();
    EXPECT_EQ(outcome.result, PdfResult::Failed);
    EXPECT_EQ(outcome.failure, PdfFailure::CannotCreate);
    EXPECT_EQ(outcome.path, disk.Path("familie.pdf"));
}

TEST(SystemPrinter, AFullDiskIsAFailureAndLeavesNoBrokenFile) {
    test::SmallFileSystem disk("printer_full");
    if (!disk.Mounted()) ORVALO_SKIP_MISSING_PART(disk.Reason());
    ASSERT_TRUE(disk.FillBut(8 * 1024));
    SystemPrinter printer(disk.Dir(), NoPrinter);
    printer.BeginPrint(1, "familie.kal");
    DrawTextPages(printer, 60);
    const PdfPrintOutcome outcome = printer.EndPrint();
    EXPECT_EQ(outcome.result, PdfResult::Failed);
    EXPECT_EQ(outcome.failure, PdfFailure::Incomplete);
    EXPECT_FALSE(QFile::exists(QString::fromStdString(disk.Path("familie.pdf"))));
}

// The user stops a print without a printer on its 30th page, in its second spool job: the
// one PDF of the whole print goes, and nothing is reported as written.
TEST(SystemPrinter, CancelledPrintRemovesItsOnePdf) {
    class CancelOnPage30 final : public NullJobServices {
      public:
        void SetProgressText(std::string_view text) override { last = text; }
        bool CancelRequested() override { return ++pages == 30; }
        int pages = 0;
        std::string last;
    } services;
    QTemporaryDir dir;
    SystemPrinter printer(dir.path().toStdString(), NoPrinter);
    Document doc;
    doc.table.SetSlot(slot::kCalendarKind, "2");
    PrintJob job;
    job.PrintMode = true;
    printer.BeginPrint(2, "abbruch.kal");
    RunPrintJob(doc, job, OutputTargets{&printer, nullptr}, services, [](PrintRun& run, int) {
        for (int page = 0; page < 100; ++page) {
            run.Line(0, 0, 1000, 1000);
            run.EndPrintedPage();
        }
    });
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty());
    EXPECT_EQ(printer.EndPrint().result, PdfResult::Empty);
    EXPECT_EQ(services.last, "Druck abgebrochen");
    EXPECT_TRUE(job.Cancelled);
}

TEST(SinglePdfPrinter, AllJobsGoIntoOneFileEachOnNewPages) {
    QTemporaryDir dir;
    const std::string path = QDir(dir.path()).filePath("all.pdf").toStdString();
    SinglePdfPrinter printer(path, VirtualPrinterPage(9, 300));
    DrawPages(printer, "Orvalo1", 2);
    {
        // A job that ends without EndPage still gives the next job a page of its own.
        std::unique_ptr<SpoolJob> job = printer.BeginDocument("Orvalo25");
        job->Canvas().DrawLine(1, 1, 100, 1);
        job->EndDocument();
    }
    DrawPages(printer, "Orvalo26", 1);
    DrawPages(printer, "Orvalo27", 0);
    EXPECT_EQ(printer.Finish(), PdfResult::Written);
    EXPECT_EQ(printer.Pages(), 4);
    EXPECT_EQ(PdfPages(QString::fromStdString(path)), 4);
    // A5 landscape: 210 x 148 mm = 595.3 x 419.5 pt.
    for (const test::PageBox& page : test::ShownPageSizes(path)) {
        EXPECT_NEAR(page.width, 595.28, 0.01);
        EXPECT_NEAR(page.height, 419.53, 0.01);
    }
}

TEST(SinglePdfPrinter, NothingDrawnWritesNothingAndAnUnwritablePathFails) {
    QTemporaryDir dir;
    const std::string path = QDir(dir.path()).filePath("none.pdf").toStdString();
    SinglePdfPrinter empty(path, VirtualPrinterPage(1, 300));
    DrawPages(empty, "Orvalo1", 0);
    EXPECT_EQ(empty.Finish(), PdfResult::Empty);
    EXPECT_FALSE(QFile::exists(QString::fromStdString(path)));

    SinglePdfPrinter broken(QDir(dir.path()).filePath("no/such/dir/x.pdf").toStdString(),
                            VirtualPrinterPage(1, 300));
    DrawPages(broken, "Orvalo1", 1);
    EXPECT_EQ(broken.Finish(), PdfResult::Failed);
}

TEST(SinglePdfPrinter, AFullDiskFailsAndRemovesTheCutFile) {
    test::SmallFileSystem disk("printer_single");
    if (!disk.Mounted()) ORVALO_SKIP_MISSING_PART(disk.Reason());
    ASSERT_TRUE(disk.FillBut(8 * 1024));
    const std::string path = disk.Path("out.pdf");
    SinglePdfPrinter printer(path, VirtualPrinterPage(1, 300));
    DrawTextPages(printer, 60);
    EXPECT_EQ(printer.Finish(), PdfResult::Failed);
    EXPECT_FALSE(QFile::exists(QString::fromStdString(path)));
}

}  // namespace
}  // namespace orvalo
