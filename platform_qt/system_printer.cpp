#include "platform_qt/system_printer.h"

#include <cups/cups.h>

#include <QPageLayout>
#include <QPrinter>
#include <algorithm>

#include "platform_qt/cell_font.h"
#include "platform_qt/qpainter_canvas.h"
#include "print/virtual_page.h"

namespace orvalo {

namespace {

constexpr int kFallbackDpi = 600;

// Qt's CUPS engine ignores QPrinter::abort() and hands the job to the server when painting
// ends; so the newest active job of ours with the job's title is cancelled there at once.
void CancelOnServer(const QString& printer, const QString& title) {
    const QByteArray queue = printer.toUtf8();
    cups_job_t* jobs = nullptr;
    const int count =
        cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, queue.constData(), 1, CUPS_WHICHJOBS_ACTIVE);
    int newest = 0;
    for (int i = 0; i < count; ++i)
        if (jobs[i].title != nullptr && title == QString::fromUtf8(jobs[i].title))
            newest = std::max(newest, jobs[i].id);
    cupsFreeJobs(count, jobs);
    if (newest > 0) cupsCancelJob2(CUPS_HTTP_DEFAULT, queue.constData(), newest, 0);
}

DeviceInfo InfoOf(QPrinter& printer) {
    DeviceInfo d;
    const QRect px = printer.pageLayout().fullRectPixels(printer.resolution());
    const QRectF mm = printer.pageLayout().fullRect(QPageLayout::Millimeter);
    d.widthPx = px.width();
    d.heightPx = px.height();
    d.widthMm = mm.width();
    d.heightMm = mm.height();
    d.logPixelsX = printer.logicalDpiX();
    d.logPixelsY = printer.logicalDpiY();
    return d;
}

// One spool job on a real printer; the printer starts the job at the first drawing.
class PrinterJob final : public SpoolJob {
  public:
    PrinterJob(const QPrinterInfo& info, std::string_view name)
        : printer_(info, QPrinter::HighResolution),
          canvas_(Setup(printer_, name),
                  PaintDeviceHooks{[this] { return &printer_; }, [this] { printer_.newPage(); }}) {}
    ~PrinterJob() override { PrinterJob::EndDocument(); }
    PageCanvas& Canvas() override { return canvas_; }
    void EndDocument() override { canvas_.Finish(); }
    void Abort() override {
        printer_.abort();
        const bool submitted = canvas_.Opened();
        canvas_.Finish();
        if (submitted) CancelOnServer(printer_.printerName(), printer_.docName());
    }

  private:
    static DeviceInfo Setup(QPrinter& printer, std::string_view name) {
        printer.setDocName(ToQString(name));
        printer.setFullPage(true);  // coordinates from the sheet's corner
        return InfoOf(printer);
    }

    QPrinter printer_;
    QPainterCanvas canvas_;
};

}  // namespace

DeviceInfo FallbackPrinterPage(int kind) { return VirtualPrinterPage(kind, kFallbackDpi); }

SystemPrinter::SystemPrinter(std::string fallbackDir, PrinterLookup defaultPrinter,
                             int fallbackNameLimit)
    : defaultPrinter_(std::move(defaultPrinter)),
      fallback_(std::move(fallbackDir), FallbackPrinterPage(), fallbackNameLimit) {}

void SystemPrinter::BeginPrint(int kind, std::string_view calendarFile) {
    fallback_.BeginPrint(PrintFileBaseName(calendarFile), FallbackPrinterPage(kind));
}

std::unique_ptr<SpoolJob> SystemPrinter::BeginDocument(std::string_view jobName) {
    const QPrinterInfo info = defaultPrinter_ ? defaultPrinter_() : QPrinterInfo();
    if (info.isNull()) return fallback_.BeginDocument(jobName);
    ++printerJobs_;
    return std::make_unique<PrinterJob>(info, jobName);
}

PdfPrintOutcome SystemPrinter::EndPrint() { return fallback_.EndPrint(); }

void SystemPrinter::AbortPrint() { fallback_.AbortPrint(); }

}  // namespace orvalo
