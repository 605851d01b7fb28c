#pragma once

#include <QPrinterInfo>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "output/pdf_printer.h"
#include "output/printer_port.h"

namespace orvalo {

// The system's default printer. It is looked up for every spool job; when none is configured
// the job goes to a PDF file in fallbackDir instead (see PdfFilesPrinter: "Orvalo1.pdf", never
// overwriting a file). A QPrinter is only ever made for a real printer: one made without a
// printer would quietly write a PDF somewhere of its own choosing.
class SystemPrinter final : public PrinterPort {
  public:
    using PrinterLookup = std::function<QPrinterInfo()>;

    explicit SystemPrinter(std::string fallbackDir = ".",
                           PrinterLookup defaultPrinter = &QPrinterInfo::defaultPrinter);
    std::unique_ptr<SpoolJob> BeginDocument(std::string_view jobName) override;

    // The PDF files written because there was no printer, so the user can be told.
    const std::vector<std::string>& PdfFilesWritten() const { return fallback_.FilesWritten(); }
    // Spool jobs sent to a real printer.
    int PrinterJobs() const { return printerJobs_; }
    // The page of the PDF stand-in for the product about to print: a planner's PDF gets A5
    // landscape pages, not the top half of A4 sheets.
    void SetFallbackKind(int kind);

  private:
    PrinterLookup defaultPrinter_;
    PdfFilesPrinter fallback_;
    int printerJobs_ = 0;
};

// The page the PDF stand-in prints on when there is no printer, at 600 dpi: A4 portrait, the
// paper a German printer would hold, and A5 landscape for the planners.
DeviceInfo FallbackPrinterPage(int kind = 1);

}  // namespace orvalo
