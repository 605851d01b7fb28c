#include "support/trace_run.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <vector>

#include "layouts/layout_for_kind.h"
#include "output/pdf_printer.h"
#include "output/print_command.h"
#include "output/trace_canvas.h"
#include "output/virtual_page.h"

namespace orvalo {

namespace {

class TraceServices final : public JobServices {
  public:
    explicit TraceServices(std::string& out) : out_(out) {}
    void SetProgressText(std::string_view) override {}
    void ShowSpoolWindow(bool) override {}
    void SetBusyCursor(bool) override {}
    int Alert(AlertKind, std::string_view text, int, std::string_view) override {
        out_ += "alert " + TraceQuoted(text) + "\n";
        return 1;
    }

  private:
    std::string& out_;
};

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

}  // namespace

std::string TracePrintCommand(Document& doc, int dpi) {
    std::string out;
    TracePrinter printer(VirtualPrinterPage(doc.CalendarKindValue(), dpi), out);
    TraceServices services(out);
    PictureState pictures;
    PrintJob job;
    doc.FirstMonth = 0;
    doc.LastMonth = 0;
    RunPrintCommand(doc, job, OutputTargets{&printer, nullptr}, services, LayoutForKind(pictures),
                    nullptr);
    return out;
}

std::string TracePrintRange(Document& doc, int first, int last, int dpi) {
    std::string out;
    TracePrinter printer(VirtualPrinterPage(doc.CalendarKindValue(), dpi), out);
    TraceServices services(out);
    PictureState pictures;
    PrintJob job;
    job.PrintMode = true;
    doc.FirstMonth = first;
    doc.LastMonth = last;
    RunPrintJob(doc, job, OutputTargets{&printer, nullptr}, services, LayoutForKind(pictures));
    return out;
}

std::string TracePreview(Document& doc, int zoom, double scrollX, double scrollY) {
    std::string out;
    const DeviceInfo surface = PreviewWindowSurface();
    TraceCanvas canvas(surface, out);
    TraceServices services(out);
    PictureState pictures;
    PrintJob job;
    job.previewHScale = PreviewScale(surface.widthPx, surface.widthMm, zoom);
    job.previewVScale = PreviewScale(surface.heightPx, surface.heightMm, zoom);
    job.PreviewScrollX = scrollX;
    job.PreviewScrollY = scrollY;
    RunPreview(doc, job, canvas, services, LayoutForKind(pictures));
    return out;
}

std::string TraceTestCorner(Document& doc, int dpi) {
    std::string out;
    TracePrinter printer(VirtualPrinterPage(1, dpi), out);
    TraceServices services(out);
    PrintJob job;
    PrintTestCorner(doc, job, printer, services);
    return out;
}

void ExpectMatchesGolden(const std::string& actual, const std::string& name) {
    const std::string path = std::string(ORVALO_TEST_DATA) + "/golden/" + name + ".trace";
    const char* update = std::getenv("ORVALO_UPDATE_GOLDEN");
    if (update != nullptr && std::string(update) == "1") {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << actual;
        EXPECT_TRUE(out.good()) << "could not write " << path;
        return;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        ADD_FAILURE() << "no golden trace " << path
                      << " (run with ORVALO_UPDATE_GOLDEN=1 to create it)";
        return;
    }
    std::stringstream buffer;
    buffer << in.rdbuf();
    const std::vector<std::string> want = Lines(buffer.str());
    const std::vector<std::string> got = Lines(actual);
    for (std::size_t i = 0; i < want.size() || i < got.size(); ++i) {
        const std::string w = i < want.size() ? want[i] : "<end of trace>";
        const std::string g = i < got.size() ? got[i] : "<end of trace>";
        if (w != g) {
            ADD_FAILURE() << name << ".trace differs at line " << i + 1 << "\n  golden: " << w
                          << "\n  actual: " << g;
            return;
        }
    }
}

bool PrintToPdf(Document& doc, const std::string& pdfPath, int dpi) {
    std::string ignored;
    TraceServices services(ignored);
    PictureState pictures;
    PrintJob job;
    SinglePdfPrinter printer(pdfPath, VirtualPrinterPage(doc.CalendarKindValue(), dpi));
    doc.FirstMonth = 0;
    doc.LastMonth = 0;
    RunPrintCommand(doc, job, OutputTargets{&printer, nullptr}, services, LayoutForKind(pictures),
                    nullptr);
    return printer.Finish() == PdfResult::Written;
}

}  // namespace orvalo
