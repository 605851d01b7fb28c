#pragma once

#include <memory>
#include <string_view>

#include "output/printer_port.h"

namespace orvalo {

// Where the pages of a PlacedPagePrinter go on the paper of the printer it wraps.
enum class PagePlace {
    // Each page on a sheet of its own size.
    AsDrawn,
    // Each A5 planner page, turned upright as its reader holds it, centred on an upright
    // tablet page and scaled to fill it as far as it goes without losing anything.
    TabletPage,
};

// A printer that draws each page of the printer it wraps scaled about its centre: onto the
// tablet's pages, and with a margin just enough that nothing of the page's drawing stands
// closer than that to the paper's edge. A page is kept until it ends, so that its extent is
// known before it is drawn; texts are measured meanwhile on the paper's canvas. Spool jobs,
// bookmarks, views and links pass through.
class PlacedPagePrinter final : public PrinterPort {
  public:
    PlacedPagePrinter(PrinterPort& paper, PagePlace place, double marginMm);
    std::unique_ptr<SpoolJob> BeginDocument(std::string_view jobName) override;
    bool OutputLost() const override { return paper_.OutputLost(); }

  private:
    class Job;

    PrinterPort& paper_;
    PagePlace place_;
    double marginMm_;
};

}  // namespace orvalo
