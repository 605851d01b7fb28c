#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <string>

#include "output/null_job_services.h"
#include "output/pdf_printer.h"
#include "output/print_job.h"
#include "output/system_printer.h"
#include "output/virtual_page.h"
#include "support/recording_services.h"

namespace orvalo {
namespace {

QByteArray ReadAll(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll();
}

// Pages of a PDF written by Qt: one "/Type /Page" object per page.
int PdfPages(const QString& path) {
    const QByteArray bytes = ReadAll(path);
    return static_cast<int>(bytes.count("/Type /Page\n") + bytes.count("/Type /Page "));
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

TEST(SystemPrinter, WithoutAPrinterEveryJobBecomesAPdfFileOfItsOwn) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    SystemPrinter printer(dir.path().toStdString(), [] { return QPrinterInfo(); });
    // The wall calendar's two runs are both named after page 1.
    DrawPages(printer, "Orvalo1", 2);
    DrawPages(printer, "Orvalo1", 3);
    DrawPages(printer, "Orvalo25", 1);
    EXPECT_EQ(printer.PrinterJobs(), 0);
    const QDir d(dir.path());
    ASSERT_EQ(printer.PdfFilesWritten().size(), 3u);
    EXPECT_EQ(printer.PdfFilesWritten()[0], d.filePath("Orvalo1.pdf").toStdString());
    EXPECT_EQ(printer.PdfFilesWritten()[1], d.filePath("Orvalo1-2.pdf").toStdString());
    EXPECT_EQ(printer.PdfFilesWritten()[2], d.filePath("Orvalo25.pdf").toStdString());
    // No blank page after the last EndPage.
    EXPECT_EQ(PdfPages(d.filePath("Orvalo1.pdf")), 2);
    EXPECT_EQ(PdfPages(d.filePath("Orvalo1-2.pdf")), 3);
    EXPECT_EQ(PdfPages(d.filePath("Orvalo25.pdf")), 1);
}

TEST(SystemPrinter, WithoutAPrinterThePdfPageFitsTheProduct) {
    struct Case {
        int kind;
        const char* mediaBox;  // points
    };
    // A4 portrait 595 x 842 pt; a planner's A5 landscape 210 x 148 mm = 595 x 420 pt.
    for (const Case c : {Case{1, "/MediaBox [0 0 595.000000 842.000000]"},
                         Case{10, "/MediaBox [0 0 595.000000 420.000000]"},
                         Case{4, "/MediaBox [0 0 595.000000 842.000000]"}}) {
        SCOPED_TRACE(c.kind);
        QTemporaryDir dir;
        SystemPrinter printer(dir.path().toStdString(), [] { return QPrinterInfo(); });
        printer.SetFallbackKind(c.kind);
        DrawPages(printer, "Orvalo1", 1);
        ASSERT_EQ(printer.PdfFilesWritten().size(), 1u);
        const QByteArray bytes = ReadAll(QString::fromStdString(printer.PdfFilesWritten()[0]));
        const qsizetype at = bytes.indexOf("/MediaBox");
        ASSERT_GE(at, 0);
        EXPECT_TRUE(bytes.mid(at, 64).startsWith(c.mediaBox)) << bytes.mid(at, 64).toStdString();
    }
}

TEST(SystemPrinter, AnExistingFileIsNeverOverwritten) {
    QTemporaryDir dir;
    const QString taken = QDir(dir.path()).filePath("Orvalo1.pdf");
    {
        QFile f(taken);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("keep me");
    }
    SystemPrinter printer(dir.path().toStdString(), [] { return QPrinterInfo(); });
    DrawPages(printer, "Orvalo1", 1);
    EXPECT_EQ(ReadAll(taken), "keep me");
    ASSERT_EQ(printer.PdfFilesWritten().size(), 1u);
    EXPECT_EQ(printer.PdfFilesWritten()[0],
              QDir(dir.path()).filePath("Orvalo1-2.pdf").toStdString());
}

TEST(SystemPrinter, AJobWithoutADrawingWritesNoFile) {
    QTemporaryDir dir;
    SystemPrinter printer(dir.path().toStdString(), [] { return QPrinterInfo(); });
    {
        std::unique_ptr<SpoolJob> job = printer.BeginDocument("Orvalo4");
        job->Canvas().SetFont("times new roman", 50, 400, 0);
        job->Canvas().SetColour(255, 0, 0);
        job->Canvas().TextWidth("nur gemessen");
        job->Canvas().EndPage();
        job->EndDocument();
    }
    EXPECT_TRUE(printer.PdfFilesWritten().empty());
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty());
}

TEST(SystemPrinter, MonthlyCalendarRunLeavesNoEmptyTrailingJobFile) {
    // Kind 4 restarts the spool job after every page; the job opened after the last page
    // draws nothing and must not become a file.
    QTemporaryDir dir;
    SystemPrinter printer(dir.path().toStdString(), [] { return QPrinterInfo(); });
    Document doc;
    doc.table.SetSlot(slot::kCalendarKind, "4");
    PrintJob job;
    job.PrintMode = true;
    RecordingServices services;
    RunPrintJob(doc, job, OutputTargets{&printer, nullptr}, services, [](PrintRun& run, int) {
        for (int page = 0; page < 3; ++page) {
            run.Line(0, 0, 1000, 1000);
            run.EndPage();
            run.PageTurn();
        }
    });
    const QDir d(dir.path());
    EXPECT_EQ(d.entryList(QDir::Files), (QStringList{"Orvalo1.pdf", "Orvalo2.pdf", "Orvalo3.pdf"}));
    EXPECT_EQ(services.progress.back(), "3 Seiten gedruckt");
}

// The user stops a print without a printer on its 30th page: the file of the job being
// written goes, the finished one stays, and only it is reported.
TEST(SystemPrinter, CancelledPrintRemovesOnlyTheFileBeingWritten) {
    class CancelOnPage30 final : public NullJobServices {
      public:
        void SetProgressText(std::string_view text) override { last = text; }
        bool CancelRequested() override { return ++pages == 30; }
        int pages = 0;
        std::string last;
    } services;
    QTemporaryDir dir;
    SystemPrinter printer(dir.path().toStdString(), [] { return QPrinterInfo(); });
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
    const QDir d(dir.path());
    EXPECT_EQ(d.entryList(QDir::Files), QStringList{"Orvalo1.pdf"});
    EXPECT_EQ(PdfPages(d.filePath("Orvalo1.pdf")), 24);
    EXPECT_EQ(printer.PdfFilesWritten(),
              std::vector<std::string>{d.filePath("Orvalo1.pdf").toStdString()});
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
    const QByteArray bytes = ReadAll(QString::fromStdString(path));
    EXPECT_TRUE(bytes.contains("/MediaBox [0 0 595.") || bytes.contains("/MediaBox [0 0 595 "))
        << bytes.left(2000).toStdString();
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

}  // namespace
}  // namespace orvalo
