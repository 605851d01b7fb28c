#include "pdf/system_printer.h"

#include <cups/cups.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "pdf/print_description.h"
#include "print/virtual_page.h"

namespace orvalo {

namespace {

constexpr int kPrinterDpi = 600;
constexpr int kLeastDpi = 72;
constexpr int kMostDpi = 2400;
constexpr double kCentimetresPerInch = 2.54;
constexpr std::size_t kSendChunk = 64 * 1024;

// The destination's default resolution: the layouts draw their pens in device pixels, so a
// printer gets the line widths it always got from its own resolution.
int DestinationDpi(const std::string& name) {
    cups_dest_t* dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, name.c_str(), nullptr);
    if (dest == nullptr) return kPrinterDpi;
    int dpi = kPrinterDpi;
    if (cups_dinfo_t* info = cupsCopyDestInfo(CUPS_HTTP_DEFAULT, dest)) {
        if (ipp_attribute_t* resolution =
                cupsFindDestDefault(CUPS_HTTP_DEFAULT, dest, info, "printer-resolution")) {
            ipp_res_t units = IPP_RES_PER_INCH;
            int y = 0;
            ippGetResolution(resolution, 0, &y, &units);
            if (y > 0)
                dpi = units == IPP_RES_PER_CM ? static_cast<int>(y * kCentimetresPerInch + 0.5) : y;
        }
        cupsFreeDestInfo(info);
    }
    cupsFreeDests(1, dest);
    return std::clamp(dpi, kLeastDpi, kMostDpi);
}

// An unnamed temporary file that holds one spool job's PDF until the job ends; it is gone
// with its handle, whatever becomes of the job.
class SpoolFile {
  public:
    SpoolFile() : file_(std::tmpfile()) {}
    ~SpoolFile() {
        if (file_ != nullptr) std::fclose(file_);
    }
    SpoolFile(const SpoolFile&) = delete;
    SpoolFile& operator=(const SpoolFile&) = delete;

    bool Open() const { return file_ != nullptr; }
    bool Write(std::span<const unsigned char> bytes) {
        return file_ != nullptr &&
               std::fwrite(bytes.data(), 1, bytes.size(), file_) == bytes.size();
    }
    // Hands every byte to send from the start; false when reading or sending fails.
    bool SendAll(const std::function<bool(const char*, std::size_t)>& send) {
        if (file_ == nullptr || std::fflush(file_) != 0 || std::fseek(file_, 0, SEEK_SET) != 0)
            return false;
        std::vector<char> chunk(kSendChunk);
        for (std::size_t n; (n = std::fread(chunk.data(), 1, chunk.size(), file_)) > 0;)
            if (!send(chunk.data(), n)) return false;
        return std::ferror(file_) == 0;
    }

  private:
    std::FILE* file_;
};

// One spool job on a CUPS destination. The PDF is drawn into a temporary file and submitted
// when the job ends, so a job that is aborted never reaches the server, and one without a
// page prints no sheet.
class CupsJob final : public SpoolJob {
  public:
    CupsJob(std::string destination, std::string title, const DeviceInfo& page,
            const PdfStyle& style, std::vector<CupsOption> options)
        : destination_(std::move(destination)),
          title_(std::move(title)),
          options_(std::move(options)),
          canvas_(
              page,
              PdfOutputHooks{[this] { return spool_.Open(); },
                             [this](std::span<const unsigned char> b) { return spool_.Write(b); }},
              style.about, style.holding) {}
    ~CupsJob() override { CupsJob::EndDocument(); }
    PageCanvas& Canvas() override { return canvas_; }
    void EndDocument() override {
        if (done_) return;
        done_ = true;
        canvas_.Finish();
        if (canvas_.Opened() && !canvas_.Failed()) Submit();
    }
    void Abort() override {
        done_ = true;
        canvas_.Finish();
    }

  private:
    void Submit() {
        const char* dest = destination_.c_str();
        cups_option_t* options = nullptr;
        int count = 0;
        for (const CupsOption& o : options_)
            count = cupsAddOption(o.name.c_str(), o.value.c_str(), count, &options);
        const int id = cupsCreateJob(CUPS_HTTP_DEFAULT, dest, title_.c_str(), count, options);
        cupsFreeOptions(count, options);
        if (id <= 0) return;
        bool sent = cupsStartDocument(CUPS_HTTP_DEFAULT, dest, id, title_.c_str(), CUPS_FORMAT_PDF,
                                      1) == HTTP_STATUS_CONTINUE;
        sent = sent && spool_.SendAll([](const char* data, std::size_t n) {
            return cupsWriteRequestData(CUPS_HTTP_DEFAULT, data, n) == HTTP_STATUS_CONTINUE;
        });
        const ipp_status_t finished = cupsFinishDocument(CUPS_HTTP_DEFAULT, dest);
        // A job whose document did not arrive whole is taken back, not printed cut short.
        if (!sent || finished > IPP_STATUS_OK_CONFLICTING)
            cupsCancelJob2(CUPS_HTTP_DEFAULT, dest, id, 1);
    }

    std::string destination_;
    std::string title_;
    std::vector<CupsOption> options_;
    SpoolFile spool_;
    PdfCanvas canvas_;
    bool done_ = false;
};

}  // namespace

DeviceInfo FallbackPrinterPage(int kind, PlannerPaper paper) {
    return VirtualPrinterPage(kind, kPrinterDpi, paper);
}

std::vector<CupsOption> CupsOptionsFor(PlannerPaper paper) {
    if (!TwoOnA4(paper)) return {};
    // The sheets are landscape pages of the PDF; the printer is told so, and for double-sided
    // paper that the back is turned on the short edge, so both halves of a back land behind
    // their fronts.
    return {{"media", "A4"},
            {"orientation-requested", "4"},
            {"sides", paper == PlannerPaper::TwoOnA4Duplex ? "two-sided-short-edge" : "one-sided"}};
}

std::string SystemPrinter::DefaultCupsDestination() {
    cups_dest_t* dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, nullptr, nullptr);
    if (dest == nullptr) return {};
    std::string name = dest->name != nullptr ? dest->name : "";
    cupsFreeDests(1, dest);
    return name;
}

SystemPrinter::SystemPrinter(std::string fallbackDir, PrinterLookup defaultPrinter,
                             int fallbackNameLimit)
    : defaultPrinter_(std::move(defaultPrinter)),
      fallback_(std::move(fallbackDir), FallbackPrinterPage(), fallbackNameLimit) {}

void SystemPrinter::BeginPrint(int kind, std::string_view calendarFile, const Document& doc,
                               PlannerPaper paper, const std::string& pdfFile) {
    kind_ = kind;
    paper_ = IsPlannerKind(kind) ? paper : PlannerPaper::A5;
    style_ = StyleOfPrint(doc, kind, calendarFile);
    style_.holding = HoldingOf(kind, paper_);
    jobTitle_ = PrintJobTitle(kind, calendarFile);
    intoChosenFile_ = !pdfFile.empty();
    printerUsed_.clear();
    if (intoChosenFile_)
        fallback_.BeginPrintInto(pdfFile, FallbackPrinterPage(kind, paper_), style_);
    else
        fallback_.BeginPrint(PrintFileBaseName(calendarFile), FallbackPrinterPage(kind, paper_),
                             style_);
}

std::unique_ptr<SpoolJob> SystemPrinter::BeginDocument(std::string_view jobName) {
    if (intoChosenFile_) return fallback_.BeginDocument(jobName);
    const std::string destination = defaultPrinter_ ? defaultPrinter_() : std::string();
    if (destination.empty()) return fallback_.BeginDocument(jobName);
    ++printerJobs_;
    printerUsed_ = destination;
    return std::make_unique<CupsJob>(destination,
                                     jobTitle_.empty() ? std::string(jobName) : jobTitle_,
                                     VirtualPrinterPage(kind_, DestinationDpi(destination), paper_),
                                     style_, CupsOptionsFor(paper_));
}

bool SystemPrinter::CollectsRuns() const {
    return intoChosenFile_ || !defaultPrinter_ || defaultPrinter_().empty();
}

PdfPrintOutcome SystemPrinter::EndPrint() {
    paper_ = PlannerPaper::A5;
    intoChosenFile_ = false;
    return fallback_.EndPrint();
}

void SystemPrinter::AbortPrint() { fallback_.AbortPrint(); }

}  // namespace orvalo
