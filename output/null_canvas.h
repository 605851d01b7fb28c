#pragma once

#include "output/page_canvas.h"

namespace orvalo {

// A canvas that swallows every drawing: the output of a run without a device, and the base of
// fakes that record only what they are about.
class NullCanvas : public PageCanvas {
  public:
    void SetFont(std::string_view, int, int, int) override {}
    void UseSystemFont() override {}
    void PutText(int, int, std::string_view) override {}
    int TextWidth(std::string_view) override { return 0; }
    void DrawLine(int, int, int, int) override {}
    void SetPenWidth(int) override {}
    void SetColour(int, int, int) override {}
    void DrawFrame(int, int, int, int) override {}
    void DrawFilledBox(int, int, int, int) override {}
    void SetFill(int) override {}
    void DrawPolygon(std::span<const DevicePoint>) override {}
    void DrawBitmap(int, int, int, int, const DibView&) override {}
    void DrawJpeg(int, int, int, int, const JpegView&) override {}
    void EndPage() override {}
    DeviceInfo Device() const override { return {}; }
};

}  // namespace orvalo
