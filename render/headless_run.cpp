#include "render/headless_run.h"

#include "fonts/freetype_text_measurer.h"
#include "layouts/layout_for_kind.h"
#include "output/device_units.h"
#include "pdf/print_description.h"
#include "print/print_command.h"
#include "print/virtual_page.h"

namespace orvalo {

DeviceInfo HeadlessPrinterPage(const Document& doc, const HeadlessPrint& print) {
    const int kind =
        print.testCorner ? static_cast<int>(CalendarKind::WallHalfYear) : doc.CalendarKindValue();
    return VirtualPrinterPage(kind, print.dpi,
                              print.testCorner ? PlannerPaper::A5 : PrintedPaper(doc));
}

void PrintHeadless(Document& doc, PrinterPort& printer, JobServices& services,
                   PictureDecoder& decoder, const HeadlessPrint& print) {
    PrintJob job;
    if (print.testCorner) {
        PrintTestCorner(doc, job, printer, services);
        return;
    }
    PictureState pictures;
    pictures.decoder = &decoder;
    pictures.folder = print.pictureFolder;
    doc.FirstMonth = print.firstMonth;
    doc.LastMonth = print.lastMonth;
    RunPrintCommand(doc, job, OutputTargets{&printer, nullptr}, services, LayoutForKind(pictures),
                    nullptr);
}

void PreviewHeadless(Document& doc, PageCanvas& canvas, JobServices& services,
                     PictureDecoder& decoder, const HeadlessPreview& preview) {
    const DeviceInfo surface = PreviewWindowSurface();
    PrintJob job;
    job.previewHScale = PreviewScale(surface.widthPx, surface.widthMm, preview.zoom);
    job.previewVScale = PreviewScale(surface.heightPx, surface.heightMm, preview.zoom);
    job.PreviewScrollX = preview.scrollX;
    job.PreviewScrollY = preview.scrollY;
    PictureState pictures;
    pictures.decoder = &decoder;
    pictures.folder = preview.pictureFolder;
    RunPreview(doc, job, canvas, services, LayoutForKind(pictures));
}

void RecordPrint(Document& doc, Recording& into, JobServices& services, PictureDecoder& decoder,
                 const HeadlessPrint& print) {
    FreeTypeTextMeasurer measurer;
    RecordingPrinter printer(into, HeadlessPrinterPage(doc, print), measurer);
    PrintHeadless(doc, printer, services, decoder, print);
}

void RecordPreview(Document& doc, Recording& into, JobServices& services, PictureDecoder& decoder,
                   const HeadlessPreview& preview) {
    FreeTypeTextMeasurer measurer;
    RecordingCanvas canvas(into, PreviewWindowSurface(), measurer);
    PreviewHeadless(doc, canvas, services, decoder, preview);
}

PdfPrint PrintPdf(Document& doc, const std::string& path, JobServices& services,
                  PictureDecoder& decoder, const HeadlessPrint& print,
                  std::string_view calendarFile) {
    // The test page is read as printed, whatever the product.
    PdfStyle style = StyleOfPrint(doc, doc.CalendarKindValue(), calendarFile);
    if (print.testCorner) style.holding = PageHolding::AsDrawn;
    SinglePdfPrinter printer(path, HeadlessPrinterPage(doc, print), std::move(style));
    PrintHeadless(doc, printer, services, decoder, print);
    PdfPrint result;
    result.result = printer.Finish();
    result.pages = printer.Pages();
    return result;
}

}  // namespace orvalo
