#pragma once

#include <QPrinterInfo>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "output/printer_port.h"
#include "platform_qt/pdf_printer.h"

namespace orvalo {

// The system's default printer. It is looked up for every spool job; when none is configured
// the job goes to the PDF stand-in in fallbackDir instead: everything one print command
// produces lands in one PDF named after the calendar file (see PdfPrintFile), never
// overwriting a file. A QPrinter is only ever made for a real printer: one made without a
// printer would quietly write a PDF somewhere of its own choosing.
class SystemPrinter final : public PrinterPort {
  public:
    using PrinterLookup = std::function<QPrinterInfo()>;

    explicit SystemPrinter(std::string fallbackDir = ".",
                           PrinterLookup defaultPrinter = &QPrinterInfo::defaultPrinter,
                           int fallbackNameLimit = PdfPrintFile::kNameLimit);
    // Starts one print command of the product kind (a planner's PDF gets A5 landscape pages,
    // not the top half of A4 sheets) for the calendar file (its PDF is named after it).
    void BeginPrint(int kind, std::string_view calendarFile);
    std::unique_ptr<SpoolJob> BeginDocument(std::string_view jobName) override;
    bool OutputLost() const override { return fallback_.OutputLost(); }
    // Ends the print command: what became of its PDF; Empty when a printer took every job.
    PdfPrintOutcome EndPrint();
    // Stops the print command; its PDF, when one was begun, is removed.
    void AbortPrint();
    // Spool jobs sent to a real printer.
    int PrinterJobs() const { return printerJobs_; }

  private:
    PrinterLookup defaultPrinter_;
    PdfPrintFile fallback_;
    int printerJobs_ = 0;
};

// The page the PDF stand-in prints on when there is no printer, at 600 dpi: A4 portrait, the
// paper a German printer would hold, and A5 landscape for the planners.
DeviceInfo FallbackPrinterPage(int kind = 1);

}  // namespace orvalo
