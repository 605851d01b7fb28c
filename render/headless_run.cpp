#include "render/headless_run.h"

#include "document/number_text.h"
#include "fonts/freetype_text_measurer.h"
#include "layouts/layout_for_kind.h"
#include "output/device_units.h"
#include "pdf/print_description.h"
#include "platform_qt/qpainter_canvas.h"
#include "platform_qt/qt_picture_decoder.h"
#include "print/print_command.h"
#include "print/virtual_page.h"

namespace orvalo {

namespace {

constexpr double kInchesPerMetre = 1000 / kMmPerInch;

}  // namespace

DeviceInfo HeadlessPrinterPage(const Document& doc, const HeadlessPrint& print) {
    const int kind =
        print.testCorner ? static_cast<int>(CalendarKind::WallHalfYear) : doc.CalendarKindValue();
    return VirtualPrinterPage(kind, print.dpi,
                              print.testCorner ? PlannerPaper::A5 : PrintedPaper(doc));
}

void PrintHeadless(Document& doc, PrinterPort& printer, JobServices& services,
                   const HeadlessPrint& print) {
    PrintJob job;
    if (print.testCorner) {
        PrintTestCorner(doc, job, printer, services);
        return;
    }
    // Declared before the pictures: decodes running ahead must not outlive it.
    QtPictureDecoder decoder;
    PictureState pictures;
    pictures.decoder = &decoder;
    doc.FirstMonth = 0;
    doc.LastMonth = 0;
    RunPrintCommand(doc, job, OutputTargets{&printer, nullptr}, services, LayoutForKind(pictures),
                    nullptr);
}

void PreviewHeadless(Document& doc, PageCanvas& canvas, JobServices& services,
                     const HeadlessPreview& preview) {
    const DeviceInfo surface = PreviewWindowSurface();
    PrintJob job;
    job.previewHScale = PreviewScale(surface.widthPx, surface.widthMm, preview.zoom);
    job.previewVScale = PreviewScale(surface.heightPx, surface.heightMm, preview.zoom);
    job.PreviewScrollX = preview.scrollX;
    job.PreviewScrollY = preview.scrollY;
    // Declared before the pictures: decodes running ahead must not outlive it.
    QtPictureDecoder decoder;
    PictureState pictures;
    pictures.decoder = &decoder;
    RunPreview(doc, job, canvas, services, LayoutForKind(pictures));
}

void RecordPrint(Document& doc, Recording& into, JobServices& services,
                 const HeadlessPrint& print) {
    FreeTypeTextMeasurer measurer;
    RecordingPrinter printer(into, HeadlessPrinterPage(doc, print), measurer);
    PrintHeadless(doc, printer, services, print);
}

void RecordPreview(Document& doc, Recording& into, JobServices& services,
                   const HeadlessPreview& preview) {
    FreeTypeTextMeasurer measurer;
    RecordingCanvas canvas(into, PreviewWindowSurface(), measurer);
    PreviewHeadless(doc, canvas, services, preview);
}

PdfPrint PrintPdf(Document& doc, const std::string& path, JobServices& services,
                  const HeadlessPrint& print, std::string_view calendarFile) {
    // The test page is read as printed, whatever the product.
    PdfStyle style = StyleOfPrint(doc, doc.CalendarKindValue(), calendarFile);
    if (print.testCorner) style.holding = PageHolding::AsDrawn;
    SinglePdfPrinter printer(path, HeadlessPrinterPage(doc, print), std::move(style));
    PrintHeadless(doc, printer, services, print);
    PdfPrint result;
    result.result = printer.Finish();
    result.pages = printer.Pages();
    return result;
}

QImage PreviewImage() {
    const DeviceInfo surface = PreviewWindowSurface();
    QImage image(surface.widthPx, surface.heightPx, QImage::Format_RGB32);
    const int dotsPerMetre = FloorToInt(kScreenDpi * kInchesPerMetre + 0.5);
    image.setDotsPerMeterX(dotsPerMetre);
    image.setDotsPerMeterY(dotsPerMetre);
    image.fill(Qt::white);
    return image;
}

void PreviewOntoImage(Document& doc, QImage& image, JobServices& services,
                      const HeadlessPreview& preview) {
    // What the preview window's erase does before a redraw draws.
    image.fill(Qt::white);
    QPainterCanvas canvas(image, PreviewWindowSurface());
    PreviewHeadless(doc, canvas, services, preview);
    canvas.Finish();
}

}  // namespace orvalo
