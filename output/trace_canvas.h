#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "output/cell_font.h"
#include "output/page_canvas.h"
#include "output/printer_port.h"

namespace orvalo {

// Records every drawing operation as one line of text, in device units:
//   font "<face>" <height> <weight> <angle> | sysfont | text <x> <y> <width> "<text>" |
//   line x1 y1 x2 y2 | pen w | colour r g b | frame x1 y1 x2 y2 | fill n | box x1 y1 x2 y2 |
//   polygon x1 y1 x2 y2 ... | bitmap x y w h <source w> <source h> | endpage
// Texts are measured exactly as the printing canvas measures them; an empty text draws
// nothing and leaves no line.
class TraceCanvas final : public PageCanvas {
  public:
    TraceCanvas(DeviceInfo device, std::string& out);

    void SetFont(std::string_view face, int height, int weight, int angle) override;
    void UseSystemFont() override;
    void PutText(int x, int y, std::string_view text) override;
    int TextWidth(std::string_view text) override;
    void DrawLine(int x1, int y1, int x2, int y2) override;
    void SetPenWidth(int w) override;
    void SetColour(int r, int g, int b) override;
    void DrawFrame(int x1, int y1, int x2, int y2) override;
    void DrawFilledBox(int x1, int y1, int x2, int y2) override;
    void SetFill(int n) override;
    void DrawPolygon(std::span<const DevicePoint> points) override;
    void DrawBitmap(int x, int y, int w, int h, const DibView& dib) override;
    void EndPage() override;
    DeviceInfo Device() const override { return device_; }

  private:
    void Write(std::string_view line);

    DeviceInfo device_;
    std::string& out_;
    CellFontCache fonts_;
    // The stock font until a font is set; made only when a text needs it.
    std::optional<CellFont> font_;
    const CellFont& CurrentFont();
};

// A printer that records: every spool job writes `job "<name>" <wpx> <hpx> <wmm> <hmm>` when it
// begins and `enddoc` when it ends, also when nothing was drawn in between (the real printers
// then print no sheet, which the trace shows as a job without an endpage).
class TracePrinter final : public PrinterPort {
  public:
    TracePrinter(DeviceInfo device, std::string& out) : device_(device), out_(out) {}
    std::unique_ptr<SpoolJob> BeginDocument(std::string_view jobName) override;

  private:
    DeviceInfo device_;
    std::string& out_;
};

// "text" with \" and \\ escaped, in double quotes.
std::string TraceQuoted(std::string_view text);

}  // namespace orvalo
