#include "platform_qt/pdf_printer.h"

#include <QDir>
#include <QFile>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <functional>

#include "platform_qt/cell_font.h"
#include "platform_qt/qpainter_canvas.h"

namespace orvalo {

// A PDF file and the writer onto it. Qt's PDF engine ignores failed writes, and QFile only
// meets most of them when its buffer is flushed; every write is watched here so that a file
// cut short (a full disk) is never taken for a complete one.
class CheckedPdfFile final : public QFile {
  public:
    using QFile::QFile;
    ~CheckedPdfFile() override { writer.reset(); }

    // Flushes and closes the file; false when any byte did not reach it.
    bool Complete() {
        writer.reset();
        if (isOpen()) {
            if (!flush()) failed_ = true;
            close();
            if (error() != QFileDevice::NoError) failed_ = true;
        }
        return !failed_;
    }
    // Closes and deletes the file.
    void Discard() {
        writer.reset();
        if (isOpen()) close();
        remove();
    }

    std::unique_ptr<QPdfWriter> writer;

  protected:
    qint64 writeData(const char* data, qint64 length) override {
        const qint64 written = QFile::writeData(data, length);
        if (written != length) failed_ = true;
        return written;
    }

  private:
    bool failed_ = false;
};

namespace {

constexpr std::string_view kCalendarExtension = ".kal";
constexpr std::string_view kNoFileBaseName = "Orvalo";

// A spool job of a single-file printer: its pages go into the printer's one canvas. Aborting
// it drops the whole file, when the printer says how.
class SharedCanvasJob final : public SpoolJob {
  public:
    SharedCanvasJob(QPainterCanvas& canvas, std::function<void()> abortAll = nullptr)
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
    QPainterCanvas& canvas_;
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

}  // namespace

std::unique_ptr<QPdfWriter> MakePdfWriter(QFile& device, const DeviceInfo& page,
                                          std::string_view title) {
    auto w = std::make_unique<QPdfWriter>(&device);
    w->setResolution(page.logPixelsY);
    w->setPageLayout(QPageLayout(QPageSize(QSizeF(page.widthMm, page.heightMm),
                                           QPageSize::Millimeter, QString(), QPageSize::ExactMatch),
                                 QPageLayout::Portrait, QMarginsF(0, 0, 0, 0),
                                 QPageLayout::Millimeter));
    w->setCreator(QStringLiteral("Orvalo Planer"));
    w->setTitle(ToQString(title));
    return w;
}

std::string PrintFileBaseName(std::string_view calendarFile) {
    const size_t slash = calendarFile.find_last_of('/');
    std::string_view name =
        slash == std::string_view::npos ? calendarFile : calendarFile.substr(slash + 1);
    if (EndsWithCalendarExtension(name)) name.remove_suffix(kCalendarExtension.size());
    if (name.empty()) return std::string(kNoFileBaseName);
    return std::string(name);
}

// ---------------------------------------------------------------- SinglePdfPrinter

SinglePdfPrinter::SinglePdfPrinter(std::string path, DeviceInfo page)
    : path_(std::move(path)), page_(page) {
    canvas_ = std::make_unique<QPainterCanvas>(
        page_, PaintDeviceHooks{[this]() -> QPaintDevice* {
                                    file_ = std::make_unique<CheckedPdfFile>(ToQString(path_));
                                    if (!file_->open(QIODevice::WriteOnly | QIODevice::Truncate))
                                        return nullptr;
                                    file_->writer = MakePdfWriter(*file_, page_, "Orvalo");
                                    return file_->writer.get();
                                },
                                [this] { file_->writer->newPage(); }});
}

SinglePdfPrinter::~SinglePdfPrinter() { Finish(); }

std::unique_ptr<SpoolJob> SinglePdfPrinter::BeginDocument(std::string_view) {
    return std::make_unique<SharedCanvasJob>(*canvas_);
}

PdfResult SinglePdfPrinter::Finish() {
    canvas_->Finish();
    if (!canvas_->Opened()) return PdfResult::Empty;
    if (!file_) return PdfResult::Failed;
    const bool whole = file_->Complete() && !canvas_->Failed();
    if (!whole && file_->exists()) file_->remove();
    file_.reset();
    return whole ? PdfResult::Written : PdfResult::Failed;
}

int SinglePdfPrinter::Pages() const { return canvas_->PagesStarted(); }

// ---------------------------------------------------------------- PdfPrintFile

PdfPrintFile::PdfPrintFile(std::string dir, const DeviceInfo& page, int nameLimit)
    : dir_(std::move(dir)), nameLimit_(nameLimit), page_(page) {}

PdfPrintFile::~PdfPrintFile() { EndPrint(); }

void PdfPrintFile::BeginPrint(std::string baseName, const DeviceInfo& page) {
    if (PrintOpen()) EndPrint();
    base_ = std::move(baseName);
    page_ = page;
    path_.clear();
    nameFailed_ = false;
    aborted_ = false;
    canvas_ = std::make_unique<QPainterCanvas>(
        page_, PaintDeviceHooks{[this]() -> QPaintDevice* { return Open(); },
                                [this] { file_->writer->newPage(); }});
}

std::unique_ptr<SpoolJob> PdfPrintFile::BeginDocument(std::string_view) {
    if (!PrintOpen()) BeginPrint(base_.empty() ? std::string(kNoFileBaseName) : base_, page_);
    return std::make_unique<SharedCanvasJob>(*canvas_, [this] { AbortPrint(); });
}

QPdfWriter* PdfPrintFile::Open() {
    const QString base = QDir(ToQString(dir_)).filePath(ToQString(base_));
    for (int attempt = 1; attempt <= nameLimit_; ++attempt) {
        const QString path = attempt == 1 ? base + QStringLiteral(".pdf")
                                          : base + QStringLiteral("-%1.pdf").arg(attempt);
        if (attempt == 1) path_ = ToStdString(path);
        auto file = std::make_unique<CheckedPdfFile>(path);
        // NewOnly: never replaces a file, even one that appears between test and open.
        if (file->open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            path_ = ToStdString(path);
            file_ = std::move(file);
            file_->writer = MakePdfWriter(*file_, page_, base_);
            return file_->writer.get();
        }
        if (!QFile::exists(path)) return nullptr;  // the folder takes no new file at all
    }
    nameFailed_ = true;
    return nullptr;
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
    } else if (!file_) {
        outcome.result = PdfResult::Failed;
        outcome.failure = nameFailed_ ? PdfFailure::NoFreeName : PdfFailure::CannotCreate;
    } else if (file_->Complete() && !canvas_->Failed()) {
        outcome.result = PdfResult::Written;
    } else {
        file_->remove();
        outcome.result = PdfResult::Failed;
        outcome.failure = PdfFailure::Incomplete;
    }
    file_.reset();
    canvas_.reset();
    return outcome;
}

// Drawing began but no file could be made for it.
bool PdfPrintFile::OutputLost() const { return PrintOpen() && canvas_->Opened() && !file_; }

void PdfPrintFile::AbortPrint() {
    if (!PrintOpen()) return;
    // The canvas stays until the print ends, as spool jobs may still hold it; finished, it
    // draws nothing more, so the rest of an aborted print opens no file.
    canvas_->Finish();
    if (file_) file_->Discard();
    file_.reset();
    aborted_ = true;
}

}  // namespace orvalo
