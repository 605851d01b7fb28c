#include "pdf/pdf_printer.h"

#include <sys/stat.h>

#include <cstdio>
#include <functional>

namespace orvalo {

namespace {

constexpr std::string_view kCalendarExtension = ".kal";
constexpr std::string_view kNoFileBaseName = "Orvalo";

// A spool job of a single-file printer: its pages go into the printer's one canvas. Aborting
// it drops the whole file, when the printer says how.
class SharedCanvasJob final : public SpoolJob {
  public:
    explicit SharedCanvasJob(PdfCanvas& canvas, std::function<void()> abortAll = nullptr)
        : canvas_(canvas), abortAll_(std::move(abortAll)) {}
    PageCanvas& Canvas() override { return canvas_; }
    void EndDocument() override { canvas_.EndJob(); }
    void Abort() override {
        if (abortAll_)
            abortAll_();
        else
            EndDocument();
    }

  private:
    PdfCanvas& canvas_;
    std::function<void()> abortAll_;
};

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool EndsWithCalendarExtension(std::string_view name) {
    if (name.size() <= kCalendarExtension.size()) return false;
    const std::string_view tail = name.substr(name.size() - kCalendarExtension.size());
    for (size_t i = 0; i < tail.size(); ++i)
        if (Lower(tail[i]) != kCalendarExtension[i]) return false;
    return true;
}

bool Exists(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

PdfOutputHooks HooksOnto(PdfFile& file, std::function<bool()> open) {
    return PdfOutputHooks{std::move(open), [&file](std::span<const unsigned char> bytes) {
                              return file.Write(bytes);
                          }};
}

}  // namespace

std::string PrintFileBaseName(std::string_view calendarFile) {
    const size_t slash = calendarFile.find_last_of('/');
    std::string_view name =
        slash == std::string_view::npos ? calendarFile : calendarFile.substr(slash + 1);
    if (EndsWithCalendarExtension(name)) name.remove_suffix(kCalendarExtension.size());
    if (name.empty()) return std::string(kNoFileBaseName);
    return std::string(name);
}

// ---------------------------------------------------------------- SinglePdfPrinter

SinglePdfPrinter::SinglePdfPrinter(std::string path, DeviceInfo page, PdfStyle style)
    : path_(std::move(path)) {
    canvas_ = std::make_unique<PdfCanvas>(
        page, HooksOnto(file_, [this] { return file_.Open(path_, PdfFile::Create::Replace); }),
        std::move(style.about), style.holding);
}

SinglePdfPrinter::~SinglePdfPrinter() { Finish(); }

std::unique_ptr<SpoolJob> SinglePdfPrinter::BeginDocument(std::string_view) {
    return std::make_unique<SharedCanvasJob>(*canvas_);
}

PdfResult SinglePdfPrinter::Finish() {
    if (finished_) return result_;
    finished_ = true;
    canvas_->Finish();
    if (!canvas_->Opened()) return result_ = PdfResult::Empty;
    if (!file_.IsOpen()) return result_ = PdfResult::Failed;
    const bool whole = !canvas_->Failed() && file_.Complete();
    if (!whole) file_.Discard();
    return result_ = whole ? PdfResult::Written : PdfResult::Failed;
}

int SinglePdfPrinter::Pages() const { return canvas_->PagesStarted(); }

// ---------------------------------------------------------------- PdfPrintFile

PdfPrintFile::PdfPrintFile(std::string dir, const DeviceInfo& page, int nameLimit)
    : dir_(std::move(dir)), nameLimit_(nameLimit), page_(page) {}

PdfPrintFile::~PdfPrintFile() { EndPrint(); }

void PdfPrintFile::BeginPrintInto(std::string path, const DeviceInfo& page, PdfStyle style) {
    const size_t slash = path.find_last_of('/');
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    if (const size_t dot = name.find_last_of('.'); dot != std::string::npos && dot > 0)
        name.erase(dot);
    BeginPrint(PrintFileBaseName(name), page, std::move(style));
    chosen_ = std::move(path);
}

void PdfPrintFile::BeginPrint(std::string baseName, const DeviceInfo& page, PdfStyle style) {
    if (PrintOpen()) EndPrint();
    chosen_.clear();
    temporary_.clear();
    base_ = std::move(baseName);
    page_ = page;
    path_.clear();
    nameFailed_ = false;
    aborted_ = false;
    canvas_ = std::make_unique<PdfCanvas>(page_, HooksOnto(file_, [this] { return Open(); }),
                                          std::move(style.about), style.holding);
}

std::unique_ptr<SpoolJob> PdfPrintFile::BeginDocument(std::string_view) {
    if (!PrintOpen()) BeginPrint(base_.empty() ? std::string(kNoFileBaseName) : base_, page_);
    return std::make_unique<SharedCanvasJob>(*canvas_, [this] { AbortPrint(); });
}

bool PdfPrintFile::Open() {
    if (!chosen_.empty()) return OpenChosen();
    const std::string base = (dir_.empty() || dir_.back() == '/' ? dir_ : dir_ + "/") + base_;
    for (int attempt = 1; attempt <= nameLimit_; ++attempt) {
        const std::string path =
            attempt == 1 ? base + ".pdf" : base + "-" + std::to_string(attempt) + ".pdf";
        if (attempt == 1) path_ = path;
        if (file_.Open(path, PdfFile::Create::NewOnly)) {
            path_ = path;
            return true;
        }
        if (!Exists(path)) return false;  // the folder takes no new file at all
    }
    nameFailed_ = true;
    return false;
}

// A file beside the chosen one, never one that exists: the chosen file stays as it was until
// the new pages are whole.
bool PdfPrintFile::OpenChosen() {
    path_ = chosen_;
    const size_t slash = chosen_.find_last_of('/');
    const std::string stem = slash == std::string::npos
                                 ? "." + chosen_
                                 : chosen_.substr(0, slash + 1) + "." + chosen_.substr(slash + 1);
    for (int attempt = 1; attempt <= nameLimit_; ++attempt) {
        const std::string path = stem + "." + std::to_string(attempt) + ".part";
        if (file_.Open(path, PdfFile::Create::NewOnly)) {
            temporary_ = path;
            return true;
        }
        if (!Exists(path)) return false;  // the folder takes no new file at all
    }
    nameFailed_ = true;
    return false;
}

PdfPrintOutcome PdfPrintFile::EndPrint() {
    PdfPrintOutcome outcome;
    if (!PrintOpen()) return outcome;
    if (aborted_) {
        aborted_ = false;
        canvas_.reset();
        return outcome;
    }
    canvas_->Finish();
    outcome.path = path_;
    outcome.pages = canvas_->PagesStarted();
    if (!canvas_->Opened()) {
        outcome.result = PdfResult::Empty;
    } else if (!file_.IsOpen()) {
        outcome.result = PdfResult::Failed;
        outcome.failure = nameFailed_ ? PdfFailure::NoFreeName : PdfFailure::CannotCreate;
    } else if (!canvas_->Failed() && file_.Complete() &&
               (temporary_.empty() || std::rename(temporary_.c_str(), chosen_.c_str()) == 0)) {
        outcome.result = PdfResult::Written;
    } else {
        file_.Discard();
        outcome.result = PdfResult::Failed;
        outcome.failure = PdfFailure::Incomplete;
    }
    canvas_.reset();
    return outcome;
}

bool PdfPrintFile::OutputLost() const {
    return PrintOpen() && canvas_->Opened() && !file_.IsOpen();
}

void PdfPrintFile::AbortPrint() {
    if (!PrintOpen()) return;
    // The canvas stays until the print ends, as spool jobs may still hold it; finished, it
    // draws nothing more, so the rest of an aborted print opens no file.
    canvas_->Finish();
    if (file_.IsOpen()) file_.Discard();
    aborted_ = true;
}

}  // namespace orvalo
