#include "windows/preview.h"

#include <algorithm>

#include "document/number_text.h"
#include "print/print_command.h"
#include "print/virtual_page.h"

namespace orvalo {

namespace {

constexpr int kWindowX = 10;
constexpr int kWindowY = 10;
constexpr int kWindowWidth = 540;
constexpr int kScrollStep = 1;
constexpr int kScrollPage = 10;

double Stepped(double value, ScrollAction action, int thumb) {
    switch (action) {
        case ScrollAction::LineUp:
            return value - kScrollStep;
        case ScrollAction::LineDown:
            return value + kScrollStep;
        case ScrollAction::PageUp:
            return value - kScrollPage;
        case ScrollAction::PageDown:
            return value + kScrollPage;
        case ScrollAction::ThumbPosition:
            return thumb;
        case ScrollAction::Other:
            break;
    }
    return value;
}

}  // namespace

int Preview::OnceToldServices::Alert(AlertKind kind, std::string_view text, int defaultButton,
                                     std::string_view buttons) {
    if (told_.contains(text)) return defaultButton;
    told_.emplace(text);
    return inner_.Alert(kind, text, defaultButton, buttons);
}

bool Preview::YearRefused() {
    if (YearAccepted(doc_.table.Slot(slot::kYear))) return false;
    onceTold_.Alert(AlertKind::Exclamation, kYearRefused, 1, " Ok ");
    return true;
}

void Preview::OpenOrRefresh(ScreenSize screen) {
    readMainWindow_();
    // "Anzeige" is asked anew: what is still wrong is told again.
    onceTold_.Forget();
    if (YearRefused()) return;
    zoom_ = dialogs_.Alert(AlertKind::Question, "Welche Auflösung ?", 2, "100%|200%|300%");
    zoom_ = std::clamp(zoom_, 1, 3);
    dialogs_.OpenDrawingWindow(DrawingWindowSpec{window::kPreview, kWindowX, kWindowY, kWindowWidth,
                                                 screen.height - 20,
                                                 std::string(preview::kCaption)});
    dialogs_.SetDrawingCaption(window::kPreview, preview::kCaption);
    open_ = true;
    dialogs_.SetDrawingScrollRange(window::kPreview, ScrollOrientation::Vertical, 0,
                                   preview::kMaxScrollY);
    dialogs_.SetDrawingScrollRange(window::kPreview, ScrollOrientation::Horizontal, 0,
                                   preview::kMaxScrollX);
    job_.PreviewScrollX = 0;
    job_.PreviewScrollY = 0;
    dialogs_.SetDrawingScrollPos(window::kPreview, ScrollOrientation::Horizontal, 0);
    dialogs_.SetDrawingScrollPos(window::kPreview, ScrollOrientation::Vertical, 0);

    // The scale comes from the surface's own resolution; scroll and repaint redraws keep it.
    std::unique_ptr<PageCanvas> probe = dialogs_.BeginRedraw(window::kPreview);
    if (probe == nullptr) return;
    const DeviceInfo device = probe->Device();
    probe.reset();
    if (device.widthMm > 0 && device.heightMm > 0) {
        job_.previewHScale = PreviewScale(device.widthPx, device.widthMm, zoom_);
        job_.previewVScale = PreviewScale(device.heightPx, device.heightMm, zoom_);
    }
    Redraw();
}

void Preview::Handle(const Event& event) {
    if (!open_) return;
    switch (event.kind) {
        case EventKind::CloseRequest:
            Close();
            break;
        case EventKind::Scroll:
            Scroll(event);
            Redraw();
            break;
        case EventKind::Repaint:
            // The picture follows the main window's latest input.
            readMainWindow_();
            Redraw();
            break;
        case EventKind::Command:
        case EventKind::FileDrop:
            break;
    }
}

void Preview::Scroll(const Event& event) {
    if (event.orientation == ScrollOrientation::Vertical)
        job_.PreviewScrollY = Stepped(job_.PreviewScrollY, event.action, event.thumbPosition);
    else
        job_.PreviewScrollX = Stepped(job_.PreviewScrollX, event.action, event.thumbPosition);
    job_.PreviewScrollX = std::clamp(job_.PreviewScrollX, 0.0, double{preview::kMaxScrollX});
    job_.PreviewScrollY = std::clamp(job_.PreviewScrollY, 0.0, double{preview::kMaxScrollY});
    dialogs_.SetDrawingScrollPos(window::kPreview, ScrollOrientation::Horizontal,
                                 TruncToInt(job_.PreviewScrollX));
    dialogs_.SetDrawingScrollPos(window::kPreview, ScrollOrientation::Vertical,
                                 TruncToInt(job_.PreviewScrollY));
}

void Preview::Redraw() {
    std::unique_ptr<PageCanvas> canvas = dialogs_.BeginRedraw(window::kPreview);
    if (canvas == nullptr) return;
    // A year that cannot be drawn leaves the page white, once told.
    if (!YearRefused()) RunPreview(doc_, job_, *canvas, onceTold_, layout_);
    canvas.reset();  // the picture is complete once the canvas is gone
    dialogs_.EndRedraw(window::kPreview);
}

void Preview::Close() {
    if (!open_) return;
    dialogs_.CloseDrawingWindow(window::kPreview);
    open_ = false;
}

}  // namespace orvalo
