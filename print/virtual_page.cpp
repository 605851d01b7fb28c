#include "print/virtual_page.h"

#include "document/document.h"
#include "document/number_text.h"
#include "output/device_units.h"

namespace orvalo {

namespace {

constexpr double kPageWidthMm = 210;
constexpr double kA4HeightMm = 297;
constexpr double kA5LandscapeHeightMm = 148;
constexpr int kPreviewWidthPx = 540;
constexpr int kPreviewHeightPx = 748;
// At zoom 1 a page appears at two thirds of its size: pixels per mm x zoom / 15 per tenth mm.
constexpr double kZoomDivisor = 15;

int Pixels(double mm, int dpi) { return FloorToInt(mm / kMmPerInch * dpi + 0.5); }

}  // namespace

DeviceInfo VirtualPrinterPage(int kind, int dpi, PlannerPaper paper) {
    const bool planner = IsPlannerKind(kind);
    const bool sheets = planner && TwoOnA4(paper);
    const bool tablet = planner && paper == PlannerPaper::Tablet;
    double widthMm = sheets ? kA4HeightMm : kPageWidthMm;
    double heightMm = sheets ? kPageWidthMm : planner ? kA5LandscapeHeightMm : kA4HeightMm;
    if (tablet) {
        widthMm = kTabletWidthMm;
        heightMm = kTabletHeightMm;
    }
    DeviceInfo d;
    d.widthMm = widthMm;
    d.heightMm = heightMm;
    d.widthPx = Pixels(widthMm, dpi);
    d.heightPx = Pixels(heightMm, dpi);
    d.logPixelsX = dpi;
    d.logPixelsY = dpi;
    return d;
}

DeviceInfo PreviewWindowSurface() {
    DeviceInfo d;
    d.widthPx = kPreviewWidthPx;
    d.heightPx = kPreviewHeightPx;
    d.widthMm = kPreviewWidthPx * kMmPerInch / kScreenDpi;
    d.heightMm = kPreviewHeightPx * kMmPerInch / kScreenDpi;
    d.logPixelsX = kScreenDpi;
    d.logPixelsY = kScreenDpi;
    return d;
}

double PreviewScale(int pixels, double millimetres, int zoom) {
    if (millimetres <= 0) return 0;
    return pixels / millimetres * zoom / kZoomDivisor;
}

}  // namespace orvalo
