#include "render_outputs.h"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <filesystem>
#include <string>
#include <string_view>

#include "complain.h"
#include "output/trace_writer.h"
#include "output_file.h"
#include "qt_module.h"
#include "render/headless_run.h"
#include "render_services.h"
#include "stop_signals.h"

namespace orvalo {

namespace {

constexpr off_t kPdfTailBytes = 1024;

// Pictures are found as the program finds them after "Laden", with the calendar's folder
// current.
std::string CalendarFolder(const RenderOptions& o) {
    std::error_code error;
    return std::filesystem::absolute(o.input, error).parent_path().string();
}

HeadlessPrint PrintOf(const RenderOptions& o) {
    return HeadlessPrint{o.dpi, o.testCorner, CalendarFolder(o), static_cast<double>(o.firstMonth),
                         static_cast<double>(o.lastMonth)};
}

HeadlessPreview PreviewOf(const RenderOptions& o) {
    return HeadlessPreview{o.zoom, o.scrollX, o.scrollY, CalendarFolder(o)};
}

bool CannotWrite(const std::string& path, const std::string& why) {
    Complain("Die Datei " + path + " konnte nicht geschrieben werden" +
             (why.empty() ? "" : " (" + why + ")") + ".");
    return false;
}

// A whole PDF ends with its trailer; a disk that filled up cut it off before.
bool PdfEndsWithTrailer(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    std::array<char, kPdfTailBytes> tail{};
    const off_t size = ::lseek(fd, 0, SEEK_END);
    const off_t from = size > kPdfTailBytes ? size - kPdfTailBytes : 0;
    const ssize_t got = size < 0 ? -1 : ::pread(fd, tail.data(), tail.size(), from);
    ::close(fd);
    if (got <= 0) return false;
    return std::string_view(tail.data(), static_cast<std::size_t>(got)).find("%%EOF") !=
           std::string_view::npos;
}

bool NotStopped() { return StopSignal() == 0; }

bool WriteWhole(const std::string& path, std::string_view bytes) {
    OutputFile file(path);
    const bool created = file.Create();
    const RemovedOnStop removed(file.TemporaryPath());
    if (created && file.Write(bytes) && file.Commit(NotStopped)) return true;
    // Stopped: no message; the run ends with its signal's status.
    return NotStopped() && CannotWrite(path, file.Error());
}

bool WritePdf(Document doc, const RenderOptions& o, PictureDecoder& decoder, bool& pictureTold) {
    OutputFile file(o.pdf);
    if (!file.Create()) return CannotWrite(o.pdf, file.Error());
    const RemovedOnStop removed(file.TemporaryPath());
    RenderServices services(&pictureTold);
    const PdfPrint printed =
        PrintPdf(doc, file.TemporaryPath(), services, decoder, PrintOf(o), o.input);
    // Stopped: a PDF cut after some page is no print of the calendar; the temporary file goes.
    if (StopSignal() != 0) return false;
    switch (printed.result) {
        case PdfResult::Empty:
            file.Discard();
            Complain("Es wurde nichts gedruckt; " + o.pdf + " wurde nicht geschrieben.");
            return false;
        case PdfResult::Failed:
            return CannotWrite(o.pdf, file.WhyUnwritable());
        case PdfResult::Written:
            break;
    }
    if (!PdfEndsWithTrailer(file.TemporaryPath())) {
        const std::string why = file.WhyUnwritable();
        return CannotWrite(o.pdf, why.empty() ? "unvollständig" : why);
    }
    if (!file.Commit(NotStopped)) return NotStopped() && CannotWrite(o.pdf, file.Error());
    return true;
}

bool WritePrintTrace(Document doc, const RenderOptions& o, PictureDecoder& decoder,
                     bool& pictureTold) {
    RenderServices services(&pictureTold);
    Recording recording;
    RecordPrint(doc, recording, services, decoder, PrintOf(o));
    if (StopSignal() != 0) return false;
    return WriteWhole(o.trace, TraceText(recording));
}

bool WritePng(Document doc, const RenderOptions& o, bool& pictureTold) {
    const QtModule* module = LoadQtModule();
    if (module == nullptr) return CannotWrite(o.png, "das Qt-Modul fehlt");
    RenderServices services(&pictureTold);
    std::string png;
    std::string why;
    if (!module->previewPng(doc, services, PreviewOf(o), png, why)) return CannotWrite(o.png, why);
    return WriteWhole(o.png, png);
}

bool WritePreviewTrace(Document doc, const RenderOptions& o, PictureDecoder& decoder,
                       bool& pictureTold) {
    RenderServices services(&pictureTold);
    Recording recording;
    RecordPreview(doc, recording, services, decoder, PreviewOf(o));
    return WriteWhole(o.trace, TraceText(recording));
}

}  // namespace

bool WritePrintOutputs(const Document& loaded, const RenderOptions& o, PictureDecoder& decoder,
                       bool& pictureTold) {
    bool ok = true;
    if (!o.pdf.empty()) ok = WritePdf(loaded, o, decoder, pictureTold) && ok;
    if (!o.trace.empty() && StopSignal() == 0)
        ok = WritePrintTrace(loaded, o, decoder, pictureTold) && ok;
    return ok;
}

bool WritePreviewOutputs(const Document& loaded, const RenderOptions& o, PictureDecoder& decoder,
                         bool& pictureTold) {
    bool ok = true;
    if (!o.png.empty()) ok = WritePng(loaded, o, pictureTold) && ok;
    if (!o.trace.empty()) ok = WritePreviewTrace(loaded, o, decoder, pictureTold) && ok;
    return ok;
}

}  // namespace orvalo
