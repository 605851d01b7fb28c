#include "output/pdf_printer.h"

#include <QDir>
#include <QFile>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>

#include "document/number_text.h"
#include "output/cell_font.h"
#include "output/qpainter_canvas.h"

namespace orvalo {

namespace {

constexpr int kMaxNameAttempts = 10000;

std::unique_ptr<QPdfWriter> WriterFor(QPdfWriter* writer, const DeviceInfo& page,
                                      std::string_view title) {
    std::unique_ptr<QPdfWriter> w(writer);
    w->setResolution(page.logPixelsY);
    w->setPageLayout(QPageLayout(QPageSize(QSizeF(page.widthMm, page.heightMm),
                                           QPageSize::Millimeter, QString(), QPageSize::ExactMatch),
                                 QPageLayout::Portrait, QMarginsF(0, 0, 0, 0),
                                 QPageLayout::Millimeter));
    w->setCreator(QStringLiteral("Orvalo Planer"));
    w->setTitle(ToQString(title));
    return w;
}

// A spool job of a single-file printer: its pages go into the printer's one canvas.
class SharedCanvasJob final : public SpoolJob {
  public:
    explicit SharedCanvasJob(QPainterCanvas& canvas) : canvas_(canvas) {}
    PageCanvas& Canvas() override { return canvas_; }
    void EndDocument() override { canvas_.EndJob(); }

  private:
    QPainterCanvas& canvas_;
};

// A spool job written to a file of its own, created at the job's first drawing.
class PdfFileJob final : public SpoolJob {
  public:
    PdfFileJob(std::string dir, std::string name, DeviceInfo page, std::vector<std::string>& files)
        : dir_(std::move(dir)),
          name_(std::move(name)),
          page_(page),
          files_(files),
          canvas_(page,
                  PaintDeviceHooks{[this] { return Open(); }, [this] { writer_->newPage(); }}) {}
    ~PdfFileJob() override { PdfFileJob::EndDocument(); }

    PageCanvas& Canvas() override { return canvas_; }
    void EndDocument() override {
        canvas_.Finish();
        writer_.reset();
        if (file_) file_->close();
    }
    void Abort() override {
        canvas_.Finish();
        writer_.reset();
        if (!file_) return;
        const std::string path = file_->fileName().toStdString();
        file_->remove();
        file_.reset();
        std::erase(files_, path);
    }

  private:
    QPaintDevice* Open() {
        const QString base = QDir(ToQString(dir_)).filePath(ToQString(name_));
        for (int attempt = 1; attempt <= kMaxNameAttempts; ++attempt) {
            const QString path = attempt == 1 ? base + QStringLiteral(".pdf")
                                              : base + QStringLiteral("-%1.pdf").arg(attempt);
            auto file = std::make_unique<QFile>(path);
            // NewOnly: never replaces a file, even one that appears between test and open.
            if (file->open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
                file_ = std::move(file);
                files_.push_back(path.toStdString());
                writer_ = MakePdfWriter(*file_, page_, name_);
                return writer_.get();
            }
            if (!QFile::exists(path)) return nullptr;  // not writable at all
        }
        return nullptr;
    }

    std::string dir_;
    std::string name_;
    DeviceInfo page_;
    std::vector<std::string>& files_;
    std::unique_ptr<QFile> file_;
    std::unique_ptr<QPdfWriter> writer_;
    QPainterCanvas canvas_;
};

}  // namespace

std::unique_ptr<QPdfWriter> MakePdfWriter(QFile& device, const DeviceInfo& page,
                                          std::string_view title) {
    return WriterFor(new QPdfWriter(&device), page, title);
}

SinglePdfPrinter::SinglePdfPrinter(std::string path, DeviceInfo page)
    : path_(std::move(path)), page_(page) {
    canvas_ = std::make_unique<QPainterCanvas>(
        page_, PaintDeviceHooks{[this]() -> QPaintDevice* {
                                    writer_ = WriterFor(new QPdfWriter(ToQString(path_)), page_,
                                                        "Orvalo");
                                    return writer_.get();
                                },
                                [this] { writer_->newPage(); }});
}

SinglePdfPrinter::~SinglePdfPrinter() { Finish(); }

std::unique_ptr<SpoolJob> SinglePdfPrinter::BeginDocument(std::string_view) {
    return std::make_unique<SharedCanvasJob>(*canvas_);
}

PdfResult SinglePdfPrinter::Finish() {
    canvas_->Finish();
    writer_.reset();
    if (!canvas_->Opened()) return PdfResult::Empty;
    if (canvas_->Failed()) return PdfResult::Failed;
    return PdfResult::Written;
}

int SinglePdfPrinter::Pages() const { return canvas_->PagesStarted(); }

PdfFilesPrinter::PdfFilesPrinter(std::string dir, DeviceInfo page)
    : dir_(std::move(dir)), page_(page) {}

std::unique_ptr<SpoolJob> PdfFilesPrinter::BeginDocument(std::string_view jobName) {
    return std::make_unique<PdfFileJob>(dir_, std::string(jobName), page_, files_);
}

}  // namespace orvalo
