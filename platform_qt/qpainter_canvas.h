#pragma once

#include <QColor>
#include <QGlyphRun>
#include <QHash>
#include <QPainter>
#include <QRawFont>
#include <QString>
#include <QTransform>
#include <deque>
#include <functional>
#include <memory>
#include <optional>

#include "fonts/freetype_text_measurer.h"
#include "output/dib_decoder.h"
#include "output/page_canvas.h"
#include "platform_qt/cell_font.h"

class QPaintDevice;

namespace orvalo {

// How a QPainterCanvas reaches its device. The device is opened at the first drawing
// operation, so an output that never draws opens nothing (no sheet, no file).
struct PaintDeviceHooks {
    // Creates or returns the device; nullptr when it cannot be opened (then nothing is drawn).
    std::function<QPaintDevice*()> open;
    // Starts the next page of an open device (QPagedPaintDevice::newPage); may be empty.
    std::function<void()> newPage;
};

// The page canvas onto a Qt paint device: a printer, a PDF writer or the preview's image.
// Coordinates are device pixels; lines and frames are drawn without antialiasing so that they
// cover exactly the pixels the canvas promises, texts are antialiased. EndPage only marks a
// page break: it happens when something is drawn after it, so no blank page trails a job.
class QPainterCanvas final : public PageCanvas {
  public:
    QPainterCanvas(DeviceInfo info, PaintDeviceHooks hooks);
    // Onto an existing device that has no pages (an image): EndPage does nothing visible.
    QPainterCanvas(QPaintDevice& device, DeviceInfo info);
    ~QPainterCanvas() override;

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
    void ClipTo(int x1, int y1, int x2, int y2) override;
    void Unclip() override;
    void EndPage() override;
    DeviceInfo Device() const override { return info_; }

    // Where the device's pixels land on the paint device (a turned preview); before drawing.
    void SetView(const QTransform& view) { view_ = view; }
    // Ends the page of a job that ended without EndPage, so the next job starts on a new page.
    void EndJob();
    // Ends painting (a PDF is complete after this). Drawing afterwards opens nothing.
    void Finish();
    // Whether anything was drawn, that is whether the device was opened.
    bool Opened() const { return opened_; }
    // The device could not be opened or painted on.
    bool Failed() const { return failed_; }
    // Pages begun on the device so far.
    int PagesStarted() const { return pages_; }

  private:
    // The painter for the next drawing, with the page break done; nullptr when there is none.
    QPainter* Ready();
    QPen CurrentPen() const;
    QBrush CurrentBrush() const;

    DeviceInfo info_;
    PaintDeviceHooks hooks_;
    QPaintDevice* device_ = nullptr;
    std::unique_ptr<QPainter> painter_;
    bool opened_ = false;
    bool finished_ = false;
    bool failed_ = false;
    int pageBreaksPending_ = 0;
    bool drawnOnPage_ = false;
    int pages_ = 0;

    CellFontCache fonts_;
    // Widths come from the measurer every recording and the PDF measure with, so a text is cut
    // in the preview at the same letter as on paper.
    FontFaces faces_;
    FreeTypeTextMeasurer measurer_{faces_};
    CanvasFont canvasFont_;
    // The stock font until a font is set; made only when a text needs it.
    DecodedDib decoded_;
    std::optional<CellFont> font_;
    const CellFont& CurrentFont();
    // Drawing fonts by size; a deque keeps them in place while more are added.
    struct DrawingFont {
        QFont key;
        QRawFont font;
        QHash<QString, QGlyphRun> runs;  // laid-out texts, at the origin
    };
    std::deque<DrawingFont> rawFonts_;
    DrawingFont* rawFont_ = nullptr;  // the one of font_, once a text needed it
    DrawingFont& RawFontFor(const QFont& font);
    QColor colour_{Qt::black};
    int penWidth_ = 1;
    int fill_ = -1;  // none chosen yet: the device's default white brush
    std::optional<QRect> clip_;
    QTransform view_;
    bool clipApplied_ = false;  // the painter clips as clip_ says
};

}  // namespace orvalo
