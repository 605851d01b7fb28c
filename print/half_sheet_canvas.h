#pragma once

#include "output/page_canvas.h"

namespace orvalo {

// Where an A5 page lands on a side of an A4 sheet, in the sheet's device units. On a landscape
// sheet the page is turned a quarter turn counter-clockwise, as its reader turns it, and
// stands upright in the left or right half; on an upright sheet it lies unturned in the upper
// or lower half.
struct HalfPlacement {
    bool quarterTurn = false;
    int offsetX = 0;  // of the half's top-left corner
    int offsetY = 0;
    DeviceInfo page;  // the A5 page as its layout draws it, before the turn
    // The page's drawing is scaled about the page's centre before it is turned and moved:
    // fonts and pens with it.
    double scale = 1;
};

// The halves of a sheet for two A5 pages: left and right on a landscape sheet, upper and
// lower on an upright one, each at the sheet's resolution.
struct SheetHalves {
    HalfPlacement first;
    HalfPlacement second;
};
SheetHalves HalvesOf(const DeviceInfo& sheet);

// Draws one A5 page into its half of a sheet drawn on target (or any page into its place on
// another). Texts turn with the page (a font's angle goes up by 90 degrees); a bitmap keeps its
// own orientation and fills the turned rectangle (no planner page holds one). EndPage does
// nothing: the sheet ends when both its halves are drawn. A scaled placement measures texts
// at the target's scaled font, divided back: the page's own widths come from a canvas of
// scale 1.
class HalfSheetCanvas final : public PageCanvas {
  public:
    HalfSheetCanvas(PageCanvas& target, const HalfPlacement& placement)
        : target_(target), place_(placement) {}

    void SetFont(std::string_view face, int height, int weight, int angle) override;
    void UseSystemFont() override { target_.UseSystemFont(); }
    void PutText(int x, int y, std::string_view text) override;
    int TextWidth(std::string_view text) override;
    void DrawLine(int x1, int y1, int x2, int y2) override;
    void SetPenWidth(int w) override { target_.SetPenWidth(Scaled(w)); }
    void SetColour(int r, int g, int b) override { target_.SetColour(r, g, b); }
    void DrawFrame(int x1, int y1, int x2, int y2) override;
    void DrawFilledBox(int x1, int y1, int x2, int y2) override;
    void SetFill(int n) override { target_.SetFill(n); }
    void DrawPolygon(std::span<const DevicePoint> points) override;
    void DrawBitmap(int x, int y, int w, int h, const DibView& dib) override;
    void DrawNamedBitmap(int x, int y, int w, int h, const DibView& dib,
                         std::string_view name) override;
    // Like a bitmap: into the turned rectangle, the picture itself as it stands.
    void DrawJpeg(int x, int y, int w, int h, const JpegView& jpeg) override;
    bool TakesJpegWhole() const override { return target_.TakesJpegWhole(); }
    void ClipTo(int x1, int y1, int x2, int y2) override;
    void Unclip() override { target_.Unclip(); }
    void EndPage() override {}
    void NameView(std::string_view name, int x1, int y1, int x2, int y2) override;
    void Link(int x1, int y1, int x2, int y2, std::string_view view) override;
    DeviceInfo Device() const override { return place_.page; }

    // A point of the A5 page on the sheet.
    DevicePoint Map(int x, int y) const;

  private:
    // A font height or pen width at the placement's scale, at least 1.
    int Scaled(int size) const;
    struct Box {
        int x1, y1, x2, y2;
    };
    // The rectangle on the sheet that covers the page's x1..x2, y1..y2.
    Box MapBox(int x1, int y1, int x2, int y2) const;
    struct Rect {
        int x, y, w, h;
    };
    // A picture's rectangle on the sheet: the sizes of an unturned page as they are (negative
    // ones mirror); a turned one covers the turned rectangle.
    Rect MapRect(int x, int y, int w, int h) const;

    PageCanvas& target_;
    HalfPlacement place_;
};

}  // namespace orvalo
