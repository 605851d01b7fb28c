#include "render_outputs.h"

#include <QBuffer>
#include <QByteArray>
#include <QFile>
#include <QImage>
#include <string>

#include "complain.h"
#include "output/trace_writer.h"
#include "output_file.h"
#include "platform_qt/qt_text.h"
#include "render/headless_run.h"
#include "render_services.h"
#include "stop_signals.h"

namespace orvalo {

namespace {

constexpr qint64 kPdfTailBytes = 1024;

HeadlessPrint PrintOf(const RenderOptions& o) { return HeadlessPrint{o.dpi, o.testCorner}; }

HeadlessPreview PreviewOf(const RenderOptions& o) {
    return HeadlessPreview{o.zoom, o.scrollX, o.scrollY};
}

bool CannotWrite(const std::string& path, const std::string& why) {
    Complain("cannot write " + path + (why.empty() ? "" : " (" + why + ")"));
    return false;
}

// A whole PDF ends with its trailer; a disk that filled up cut it off before.
bool PdfEndsWithTrailer(const std::string& path) {
    QFile file(ToQString(path));
    if (!file.open(QIODevice::ReadOnly)) return false;
    if (file.size() > kPdfTailBytes) file.seek(file.size() - kPdfTailBytes);
    return file.readAll().contains("%%EOF");
}

bool NotStopped() { return StopSignal() == 0; }

bool WriteWhole(const std::string& path, std::string_view bytes) {
    OutputFile file(path);
    if (file.Create() && file.Write(bytes) && file.Commit(NotStopped)) return true;
    // Stopped: no message; the run ends with its signal's status.
    return NotStopped() && CannotWrite(path, file.Error());
}

bool WritePdf(Document doc, const RenderOptions& o) {
    OutputFile file(o.pdf);
    if (!file.Create()) return CannotWrite(o.pdf, file.Error());
    RenderServices services;
    const PdfPrint printed = PrintPdf(doc, file.TemporaryPath(), services, PrintOf(o), o.input);
    // Stopped: a PDF cut after some page is no print of the calendar; the temporary file goes.
    if (StopSignal() != 0) return false;
    switch (printed.result) {
        case PdfResult::Empty:
            file.Discard();
            Complain("nothing was printed, " + o.pdf + " not written");
            return true;
        case PdfResult::Failed:
            return CannotWrite(o.pdf, file.WhyUnwritable());
        case PdfResult::Written:
            break;
    }
    if (!PdfEndsWithTrailer(file.TemporaryPath())) {
        const std::string why = file.WhyUnwritable();
        return CannotWrite(o.pdf, why.empty() ? "incomplete" : why);
    }
    if (!file.Commit(NotStopped)) return NotStopped() && CannotWrite(o.pdf, file.Error());
    return true;
}

bool WritePrintTrace(Document doc, const RenderOptions& o) {
    RenderServices services;
    Recording recording;
    RecordPrint(doc, recording, services, PrintOf(o));
    if (StopSignal() != 0) return false;
    return WriteWhole(o.trace, TraceText(recording));
}

bool WritePng(Document doc, const RenderOptions& o) {
    RenderServices services;
    QImage image = PreviewImage();
    PreviewOntoImage(doc, image, services, PreviewOf(o));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, "PNG"))
        return CannotWrite(o.png, "cannot encode the image");
    return WriteWhole(o.png,
                      std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
}

bool WritePreviewTrace(Document doc, const RenderOptions& o) {
    RenderServices services;
    Recording recording;
    RecordPreview(doc, recording, services, PreviewOf(o));
    return WriteWhole(o.trace, TraceText(recording));
}

}  // namespace

bool WritePrintOutputs(const Document& loaded, const RenderOptions& o) {
    bool ok = true;
    if (!o.pdf.empty()) ok = WritePdf(loaded, o) && ok;
    if (!o.trace.empty() && StopSignal() == 0) ok = WritePrintTrace(loaded, o) && ok;
    return ok;
}

bool WritePreviewOutputs(const Document& loaded, const RenderOptions& o) {
    bool ok = true;
    if (!o.png.empty()) ok = WritePng(loaded, o) && ok;
    if (!o.trace.empty()) ok = WritePreviewTrace(loaded, o) && ok;
    return ok;
}

}  // namespace orvalo
