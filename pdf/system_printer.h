#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "document/document.h"
#include "output/printer_port.h"
#include "pdf/pdf_printer.h"
#include "print/planner_paper.h"

namespace orvalo {

// The system's default printer, reached through CUPS: every spool job becomes one PDF of the
// PDF canvas, handed to the default destination as one print job named after the calendar
// file and the product once the spool job ends. It is looked up for every spool job; when
// none is configured the job goes to the PDF stand-in in fallbackDir instead: everything one
// print command produces lands in one PDF named after the calendar file (see PdfPrintFile),
// never overwriting a file.
class SystemPrinter final : public PrinterPort {
  public:
    // The name of the default destination; empty when there is none.
    using PrinterLookup = std::function<std::string()>;

    explicit SystemPrinter(std::string fallbackDir = ".",
                           PrinterLookup defaultPrinter = &DefaultCupsDestination,
                           int fallbackNameLimit = PdfPrintFile::kNameLimit);
    // Starts one print command of the product kind (a planner's PDF gets A5 landscape pages,
    // not the top half of A4 sheets) for the calendar file (its PDF is named after it) of the
    // document (whose heading and year the PDF names). A planner on paper two pages a side
    // gets A4 landscape sheets, turned on the short edge for double-sided paper. With pdfFile
    // set the print goes into that file instead of the printer. Both hold for this print
    // command only.
    void BeginPrint(int kind, std::string_view calendarFile, const Document& doc = Document{},
                    PlannerPaper paper = PlannerPaper::A5, const std::string& pdfFile = {});
    std::unique_ptr<SpoolJob> BeginDocument(std::string_view jobName) override;
    bool OutputLost() const override { return fallback_.OutputLost(); }
    // A print into a chosen file, or without a printer into the stand-in's one PDF.
    bool CollectsRuns() const override;
    // The printer that took the current print's last job; empty when none did.
    const std::string& PrinterUsed() const { return printerUsed_; }
    // Ends the print command: what became of its PDF; Empty when a printer took every job.
    PdfPrintOutcome EndPrint();
    // Stops the print command; its PDF, when one was begun, is removed.
    void AbortPrint();
    // Spool jobs sent to a real printer.
    int PrinterJobs() const { return printerJobs_; }

    // CUPS's default destination of this user, or empty.
    static std::string DefaultCupsDestination();

  private:
    PrinterLookup defaultPrinter_;
    PdfPrintFile fallback_;
    int kind_ = static_cast<int>(CalendarKind::WallHalfYear);
    std::string jobTitle_;
    PdfStyle style_;
    PlannerPaper paper_ = PlannerPaper::A5;
    bool intoChosenFile_ = false;
    int printerJobs_ = 0;
    std::string printerUsed_;
};

// The page the printers and the PDF stand-in print on, at 600 dpi: A4 portrait, the paper a
// German printer would hold, A5 landscape for the planners, and A4 landscape for planners two
// pages a side.
DeviceInfo FallbackPrinterPage(int kind = 1, PlannerPaper paper = PlannerPaper::A5);

// The CUPS options of a print job on the paper: A4 landscape sheets, printed on both sides
// turned on the short edge for double-sided paper; none for the products' own pages.
struct CupsOption {
    std::string name;
    std::string value;
};
std::vector<CupsOption> CupsOptionsFor(PlannerPaper paper);

}  // namespace orvalo
