// orvalo-render: prints, previews, traces and checks a calendar file without a display.

#include <QCoreApplication>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "day_lines.h"
#include "document/calendar_file.h"
#include "layouts/layout_for_kind.h"
#include "output/cell_font.h"
#include "output/pdf_printer.h"
#include "output/print_command.h"
#include "output/qpainter_canvas.h"
#include "output/trace_canvas.h"
#include "output/virtual_page.h"
#include "render_options.h"
#include "render_services.h"
#include "start_up_overlap.h"

namespace orvalo {
namespace {

constexpr int kUsageError = 2;
constexpr int kInputError = 2;
constexpr int kOutputError = 1;
constexpr double kInchesPerMetre = 1 / 0.0254;
constexpr int kScreenDpi = 96;

void Complain(const std::string& message) {
    std::fprintf(stderr, "orvalo-render: %s\n", message.c_str());
}

bool WriteText(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    out.close();
    if (!out) Complain("cannot write " + path);
    return static_cast<bool>(out);
}

// The print command, or the test page, onto a printer port.
void PrintOnto(Document& doc, PrinterPort& printer, const RenderOptions& o) {
    RenderServices services;
    PrintJob job;
    if (o.testCorner) {
        PrintTestCorner(doc, job, printer, services);
        return;
    }
    PictureState pictures;
    doc.FirstMonth = 0;
    doc.LastMonth = 0;
    RunPrintCommand(doc, job, OutputTargets{&printer, nullptr}, services, LayoutForKind(pictures),
                    nullptr);
}

DeviceInfo PrinterPage(const Document& doc, const RenderOptions& o) {
    // The test page is an A4 page whatever the product.
    return VirtualPrinterPage(o.testCorner ? 1 : doc.CalendarKindValue(), o.dpi);
}

bool WritePdf(Document doc, const RenderOptions& o) {
    SinglePdfPrinter printer(o.pdf, PrinterPage(doc, o));
    PrintOnto(doc, printer, o);
    switch (printer.Finish()) {
        case PdfResult::Written:
            return true;
        case PdfResult::Empty:
            Complain("nothing was printed, " + o.pdf + " not written");
            return true;
        case PdfResult::Failed:
            Complain("cannot write " + o.pdf);
            return false;
    }
    return false;
}

bool WritePrintTrace(Document doc, const RenderOptions& o) {
    std::string trace;
    TracePrinter printer(PrinterPage(doc, o), trace);
    PrintOnto(doc, printer, o);
    return WriteText(o.trace, trace);
}

void PreviewOnto(Document& doc, PageCanvas& canvas, JobServices& services, const RenderOptions& o) {
    const DeviceInfo surface = PreviewWindowSurface();
    PrintJob job;
    job.previewHScale = PreviewScale(surface.widthPx, surface.widthMm, o.zoom);
    job.previewVScale = PreviewScale(surface.heightPx, surface.heightMm, o.zoom);
    job.PreviewScrollX = o.scrollX;
    job.PreviewScrollY = o.scrollY;
    PictureState pictures;
    RunPreview(doc, job, canvas, services, LayoutForKind(pictures));
}

bool WritePreview(const Document& loaded, const RenderOptions& o) {
    bool ok = true;
    const DeviceInfo surface = PreviewWindowSurface();
    if (!o.png.empty()) {
        Document doc = loaded;
        QImage image(surface.widthPx, surface.heightPx, QImage::Format_RGB32);
        const int dotsPerMetre = FloorToInt(kScreenDpi * kInchesPerMetre + 0.5);
        image.setDotsPerMeterX(dotsPerMetre);
        image.setDotsPerMeterY(dotsPerMetre);
        image.fill(Qt::white);
        {
            RenderServices services(&image);
            QPainterCanvas canvas(image, surface);
            PreviewOnto(doc, canvas, services, o);
        }
        if (!image.save(ToQString(o.png), "PNG")) {
            Complain("cannot write " + o.png);
            ok = false;
        }
    }
    if (!o.trace.empty()) {
        Document doc = loaded;
        std::string trace;
        TraceCanvas canvas(surface, trace);
        RenderServices services;
        PreviewOnto(doc, canvas, services, o);
        ok = WriteText(o.trace, trace) && ok;
    }
    return ok;
}

int Run(const RenderOptions& o) {
    Document doc;
    switch (LoadCalendarFile(doc, o.input)) {
        case FileResult::Ok:
            break;
        case FileResult::Missing:
            Complain("calendar file not found: " + o.input);
            return kInputError;
        case FileResult::Failed:
            Complain("cannot read calendar file: " + o.input);
            return kInputError;
    }
    if (o.parGiven || QFile::exists(ToQString(o.par))) {
        switch (LoadParameterFile(doc.holidayChoices, o.par)) {
            case FileResult::Ok:
                break;
            case FileResult::Missing:
                Complain("parameter file not found: " + o.par);
                return kInputError;
            case FileResult::Failed:
                Complain("cannot read parameter file: " + o.par);
                return kInputError;
        }
    }
    doc.CopyCount = o.copies;

    bool ok = true;
    if (o.days) std::fputs(DayLines(doc).c_str(), stdout);
    if (!o.save.empty() && SaveCalendarFile(doc, o.save) != FileResult::Ok) {
        Complain("cannot write " + o.save);
        ok = false;
    }
    if (o.preview) {
        ok = WritePreview(doc, o) && ok;
    } else {
        if (!o.pdf.empty()) ok = WritePdf(doc, o) && ok;
        if (!o.trace.empty()) ok = WritePrintTrace(doc, o) && ok;
    }
    return ok ? 0 : kOutputError;
}

}  // namespace
}  // namespace orvalo

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    const std::optional<orvalo::RenderOptions> options = orvalo::ParseRenderOptions(args, error);
    if (!options) {
        std::fprintf(stderr, "orvalo-render: %s\n%s", error.c_str(), orvalo::kRenderUsage);
        return orvalo::kUsageError;
    }
    // The tool shows no window: unless told otherwise, Qt draws on its offscreen platform,
    // and a run that draws nothing needs no GUI at all.
    if (std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    int qtArgc = 1;
    const bool draws = options->preview || !options->pdf.empty() || !options->trace.empty();
    orvalo::StartUpOverlap startUp(draws);
    std::unique_ptr<QCoreApplication> app;
    if (draws) {
        app = std::make_unique<QGuiApplication>(qtArgc, argv);
    } else {
        app = std::make_unique<QCoreApplication>(qtArgc, argv);
    }
    startUp.ApplicationMade(!options->preview && !options->pdf.empty());
    const int status = orvalo::Run(*options);
    startUp.Finish();
    return orvalo::EndProcess(status);
}
