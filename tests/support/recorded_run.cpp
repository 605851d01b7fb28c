#include "support/recorded_run.h"

#include "fonts/freetype_text_measurer.h"
#include "layouts/layout_for_kind.h"
#include "platform_qt/qt_picture_decoder.h"
#include "print/virtual_page.h"
#include "render/headless_run.h"

namespace orvalo {

Recording RecordPrintCommand(Document& doc, int dpi) {
    Recording recording;
    AlertNotingServices services(recording);
    QtPictureDecoder decoder;
    RecordPrint(doc, recording, services, decoder, HeadlessPrint{dpi, false});
    return recording;
}

Recording RecordPrintRange(Document& doc, int first, int last, int dpi) {
    Recording recording;
    AlertNotingServices services(recording);
    FreeTypeTextMeasurer measurer;
    RecordingPrinter printer(recording, VirtualPrinterPage(doc.CalendarKindValue(), dpi), measurer);
    QtPictureDecoder decoder;
    PictureState pictures;
    pictures.decoder = &decoder;
    PrintJob job;
    job.PrintMode = true;
    doc.FirstMonth = first;
    doc.LastMonth = last;
    RunPrintJob(doc, job, OutputTargets{&printer, nullptr}, services, LayoutForKind(pictures));
    return recording;
}

Recording RecordPreviewRedraw(Document& doc, int zoom, double scrollX, double scrollY) {
    Recording recording;
    AlertNotingServices services(recording);
    QtPictureDecoder decoder;
    RecordPreview(doc, recording, services, decoder, HeadlessPreview{zoom, scrollX, scrollY});
    return recording;
}

Recording RecordTestCorner(Document& doc, int dpi) {
    Recording recording;
    AlertNotingServices services(recording);
    QtPictureDecoder decoder;
    RecordPrint(doc, recording, services, decoder, HeadlessPrint{dpi, true});
    return recording;
}

}  // namespace orvalo
