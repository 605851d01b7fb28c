#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "output/page_canvas.h"
#include "output/printer_port.h"
#include "pdf/pdf_canvas.h"
#include "pdf/pdf_file.h"

namespace orvalo {

enum class PdfResult { Written, Empty, Failed };
// Why a PDF could not be written.
enum class PdfFailure { None, CannotCreate, NoFreeName, Incomplete };

// How the pages of one PDF look and what it says about itself.
struct PdfStyle {
    PdfDocumentInfo about;
    PageHolding holding = PageHolding::AsDrawn;
};

// A virtual printer of one page size that puts all pages of all its spool jobs into one PDF
// file, each job starting on a new page. The file is created at the first drawing; when
// nothing is drawn no file is written.
class SinglePdfPrinter final : public PrinterPort {
  public:
    SinglePdfPrinter(std::string path, DeviceInfo page, PdfStyle style = {});
    ~SinglePdfPrinter() override;
    std::unique_ptr<SpoolJob> BeginDocument(std::string_view jobName) override;

    // Completes the file. Failed when any byte of it could not be written.
    PdfResult Finish();
    int Pages() const;

  private:
    std::string path_;
    PdfFile file_;
    std::unique_ptr<PdfCanvas> canvas_;
    bool finished_ = false;
    PdfResult result_ = PdfResult::Empty;
};

// What became of one print into a PDF file.
struct PdfPrintOutcome {
    PdfResult result = PdfResult::Empty;
    // The file written, or for a failure the file (or, when no file could be created, the
    // first name tried) that could not be written whole.
    std::string path;
    int pages = 0;
    PdfFailure failure = PdfFailure::None;
};

// The stand-in for a missing printer during one print command: every spool job between
// BeginPrint and EndPrint goes into one new PDF in dir, named base + ".pdf", or when that is
// taken the first free one of base + "-2.pdf", base + "-3.pdf", ... An existing file is never
// replaced. The file is created at the first drawing; a print that draws nothing writes none.
// A file that could not be written whole is removed and reported as failed. A job begun
// outside a print starts one named "Orvalo" of the last page size.
class PdfPrintFile final : public PrinterPort {
  public:
    static constexpr int kNameLimit = 10000;

    PdfPrintFile(std::string dir, const DeviceInfo& page, int nameLimit = kNameLimit);
    ~PdfPrintFile() override;

    // Starts a print of pages of the given size; a print still open is ended first.
    void BeginPrint(std::string baseName, const DeviceInfo& page, PdfStyle style = {});
    // Starts a print into the file path, which the user chose: the pages are written beside
    // it and replace it only once they are whole.
    void BeginPrintInto(std::string path, const DeviceInfo& page, PdfStyle style = {});
    std::unique_ptr<SpoolJob> BeginDocument(std::string_view jobName) override;
    // Completes the print's file and tells what became of it. Without BeginPrint: Empty.
    PdfPrintOutcome EndPrint();
    // Stops the print and removes its file; the rest of the print draws nothing, and
    // EndPrint reports nothing written. Aborting any of its spool jobs does the same.
    void AbortPrint();
    bool PrintOpen() const { return canvas_ != nullptr; }
    // Drawing began but no file could be made for it.
    bool OutputLost() const override;
    const DeviceInfo& Page() const { return page_; }

  private:
    bool Open();
    bool OpenChosen();

    std::string dir_;
    int nameLimit_;
    std::string base_;
    DeviceInfo page_;
    std::string path_;
    std::string chosen_;     // the file the user chose, empty when the print names its own
    std::string temporary_;  // where the pages of a chosen file are written first
    bool nameFailed_ = false;
    bool aborted_ = false;
    PdfFile file_;
    std::unique_ptr<PdfCanvas> canvas_;
};

// The first part of a calendar file's name, for naming its printout: "familie2027" for
// ".../familie2027.kal"; "Orvalo" when no file was loaded.
std::string PrintFileBaseName(std::string_view calendarFile);

}  // namespace orvalo
