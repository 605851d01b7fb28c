#pragma once

#include <memory>
#include <string>
#include <vector>

#include "output/page_canvas.h"
#include "output/printer_port.h"

class QFile;
class QPdfWriter;

namespace orvalo {

class QPainterCanvas;

enum class PdfResult { Written, Empty, Failed };

// A virtual printer of one page size that puts all pages of all its spool jobs into one PDF
// file, each job starting on a new page. The file is created at the first drawing; when
// nothing is drawn no file is written.
class SinglePdfPrinter final : public PrinterPort {
  public:
    SinglePdfPrinter(std::string path, DeviceInfo page);
    ~SinglePdfPrinter() override;
    std::unique_ptr<SpoolJob> BeginDocument(std::string_view jobName) override;

    // Completes the file.
    PdfResult Finish();
    int Pages() const;

  private:
    std::string path_;
    DeviceInfo page_;
    std::unique_ptr<QPdfWriter> writer_;
    std::unique_ptr<QPainterCanvas> canvas_;
};

// The stand-in for a missing system printer: every spool job that draws becomes a PDF file
// of its own in dir, named after the job ("Orvalo1.pdf"). An existing file is never
// overwritten: the job then takes the first free name of "Orvalo1-2.pdf", "Orvalo1-3.pdf", ...
// A job that draws nothing writes no file.
class PdfFilesPrinter final : public PrinterPort {
  public:
    explicit PdfFilesPrinter(std::string dir, DeviceInfo page);
    std::unique_ptr<SpoolJob> BeginDocument(std::string_view jobName) override;

    // The page of the jobs begun from now on.
    void SetPage(const DeviceInfo& page) { page_ = page; }
    // The files written so far, in order, as paths in dir.
    const std::vector<std::string>& FilesWritten() const { return files_; }

  private:
    std::string dir_;
    DeviceInfo page_;
    std::vector<std::string> files_;
};

// A new PDF writer of the page size and resolution of page onto device.
std::unique_ptr<QPdfWriter> MakePdfWriter(QFile& device, const DeviceInfo& page,
                                          std::string_view title);

}  // namespace orvalo
