#pragma once

#include "output/page_canvas.h"
#include "print/planner_paper.h"

namespace orvalo {

// The page of the virtual printer that orvalo-render and the tests print on: A4 portrait
// (210 x 297 mm) for the kinds up to 7, A5 landscape (210 x 148 mm) for the planners, and A4
// landscape (297 x 210 mm) for planners printed two pages a side, the tablet's upright page
// (157.8 x 210.4 mm) for planners on a tablet; the whole page printable,
// px = round(mm / 25.4 x dpi).
DeviceInfo VirtualPrinterPage(int kind, int dpi, PlannerPaper paper = PlannerPaper::A5);

// The preview window's surface on a 96-dpi screen 768 pixels high: 540 x 748 pixels.
DeviceInfo PreviewWindowSurface();

// Pixels per millimetre of a device, x zoom / 15: the preview's scales, in the program and
// in orvalo-render alike; 0 for a device without size.
double PreviewScale(int pixels, double millimetres, int zoom);

}  // namespace orvalo
