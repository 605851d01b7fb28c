#pragma once

#include <memory>
#include <string_view>

#include "output/page_canvas.h"

namespace orvalo {

// One open spool job on the printer. Its device is opened at the first drawing, so a job
// that ends without a page prints no sheet and writes no file.
class SpoolJob {
  public:
    virtual ~SpoolJob() = default;
    virtual PageCanvas& Canvas() = 0;
    virtual void EndDocument() = 0;
    // Drops the job instead of ending it: a printer cancels it, a file is removed. An output
    // that cannot be taken back just ends.
    virtual void Abort() { EndDocument(); }
};

// The printer: the system's default printer, a PDF stand-in, or a trace.
class PrinterPort {
  public:
    virtual ~PrinterPort() = default;
    virtual std::unique_ptr<SpoolJob> BeginDocument(std::string_view jobName) = 0;
    // True once the current print can no longer be written at all (its file could not be
    // created), so a print of several runs stops instead of asking for the next sheet.
    virtual bool OutputLost() const { return false; }
    // True when every run of the current print goes into one file: then no sheet is turned
    // between the wall calendar's half-years, and nobody is asked to.
    virtual bool CollectsRuns() const { return false; }
};

}  // namespace orvalo
