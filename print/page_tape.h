#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "output/colour.h"
#include "output/page_canvas.h"
#include "output/text_measurer.h"

namespace orvalo {

// The device units a page's drawing covers: lines and outlines with half their pen, texts with
// their whole cell, pictures within their clip.
struct PageExtent {
    bool any = false;
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;

    void Add(int ax, int ay, int bx, int by);
};

// The scale about a page's centre (at most `most`) at which its drawing, placed with its
// centre on the centre of a room of roomWidth x roomHeight page units, keeps marginX and
// marginY page units from the room's edges. 1 or `most` when nothing comes closer.
double ScaleWithin(const PageExtent& extent, const DeviceInfo& page, double roomWidth,
                   double roomHeight, double marginX, double marginY, double most);

// A page canvas that keeps every operation for the page it belongs to, to be drawn later
// somewhere else: a page laid onto a half of a sheet, or scaled to keep off the paper's edge.
// Texts are measured on a canvas of the place the pages go to, in the font the page uses there.
class PageTape final : public PageCanvas {
  public:
    // A drawing operation of a kept page, replayed onto the page's place.
    using Step = std::function<void(PageCanvas&)>;
    // The canvas state a page starts in; unset where nothing was chosen yet.
    struct State {
        std::optional<CanvasFont> font;
        std::optional<Rgb> colour;
        std::optional<int> pen;
        std::optional<int> fill;
    };
    // A bookmark of a kept page.
    struct KeptMark {
        std::string title;
        int level = 0;
    };
    struct KeptPage {
        State start;
        std::vector<Step> steps;
        std::vector<KeptMark> marks;
        PageExtent extent;  // when the tape measures it
    };

    // withExtent: every page's extent is measured (each text once more).
    PageTape(PageCanvas& measure, DeviceInfo page, bool withExtent = false)
        : measure_(measure), page_(page), withExtent_(withExtent) {}

    // Where an ended page goes at once; without one the tape keeps it until TakePages.
    void OnPageEnd(std::function<void(KeptPage&&)> place) { place_ = std::move(place); }

    void SetFont(std::string_view face, int height, int weight, int angle) override;
    void UseSystemFont() override;
    void PutText(int x, int y, std::string_view text) override;
    // The canvas measured on is given the page's font only when a text is measured, so that
    // it holds few operations besides those of the pages.
    int TextWidth(std::string_view text) override;
    void DrawLine(int x1, int y1, int x2, int y2) override;
    void SetPenWidth(int w) override;
    void SetColour(int r, int g, int b) override;
    void DrawFrame(int x1, int y1, int x2, int y2) override;
    void DrawFilledBox(int x1, int y1, int x2, int y2) override;
    void SetFill(int n) override;
    void DrawPolygon(std::span<const DevicePoint> points) override;
    void DrawBitmap(int x, int y, int w, int h, const DibView& dib) override;
    void DrawNamedBitmap(int x, int y, int w, int h, const DibView& dib,
                         std::string_view name) override;
    void DrawJpeg(int x, int y, int w, int h, const JpegView& jpeg) override;
    bool TakesJpegWhole() const override { return measure_.TakesJpegWhole(); }
    void MarkPage(std::string_view title, int level) override;
    void NameView(std::string_view name, int x1, int y1, int x2, int y2) override;
    void Link(int x1, int y1, int x2, int y2, std::string_view view) override;
    void ClipTo(int x1, int y1, int x2, int y2) override;
    void Unclip() override;
    void EndPage() override;
    DeviceInfo Device() const override { return page_; }

    // The canvas measured on was drawn on: its font is no longer the one measured with.
    void SheetDrawn() { measuredFont_.reset(); }
    // The pages ended, and one being drawn when it holds anything; they are given away.
    std::vector<KeptPage> TakePages();
    // The page being drawn holds an operation.
    bool Drawing() const { return !current_.steps.empty(); }
    // The page being drawn, given away without being ended.
    KeptPage TakeUnended();
    int PagesEnded() const { return ended_; }

  private:
    void Keep(Step step) { current_.steps.push_back(std::move(step)); }
    // Adds a box to the page's extent, within the clip when there is one.
    void Cover(int x1, int y1, int x2, int y2);
    void CoverStroke(int x1, int y1, int x2, int y2);
    int PenHalf() const { return (state_.pen.value_or(1) + 1) / 2; }

    PageCanvas& measure_;
    DeviceInfo page_;
    bool withExtent_;
    std::function<void(KeptPage&&)> place_;
    State state_;
    std::optional<CanvasFont> measuredFont_;
    std::optional<PageExtent> clip_;
    KeptPage current_;
    std::vector<KeptPage> pages_;
    int ended_ = 0;
};

// Sets a canvas to a page's starting state.
void ApplyState(PageCanvas& canvas, const PageTape::State& s);

}  // namespace orvalo
