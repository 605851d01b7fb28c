#include "windows/preview.h"

#include <algorithm>
#include <cmath>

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
constexpr int kLeastZoom = 1;
constexpr int kMostZoom = 3;
constexpr double kTenthsPerMm = 10;
constexpr int kAnyDpi = 96;  // of the virtual page, whose millimetres alone are read

bool IsWallCalendar(const Document& doc) {
    return doc.CalendarKindValue() == static_cast<int>(CalendarKind::WallHalfYear);
}

// Products that draw a design turned a quarter against their sheet, which is held across: the
// wall calendar hangs so, the planners' pages are read so.
bool HeldAcross(int kind) {
    return kind == static_cast<int>(CalendarKind::WallHalfYear) || IsPlannerKind(kind);
}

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
    sheet_ = 1;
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
            if (!TurnedSheet(event)) Scroll(event);
            Redraw();
            break;
        case EventKind::Repaint:
            // The picture follows the main window's latest input.
            readMainWindow_();
            Redraw();
            break;
        case EventKind::Command:
            if (event.controlId == preview::kZoomIn) Zoom(+1);
            if (event.controlId == preview::kZoomOut) Zoom(-1);
            break;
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

void Preview::Zoom(int step) {
    const int zoom = std::clamp(zoom_ + step, kLeastZoom, kMostZoom);
    if (zoom == zoom_) return;
    // The scales are linear in the zoom; the scroll positions follow, so the same part of the
    // page stays at the top left.
    const double factor = static_cast<double>(zoom) / zoom_;
    zoom_ = zoom;
    job_.previewHScale *= factor;
    job_.previewVScale *= factor;
    job_.PreviewScrollX =
        std::clamp(std::round(job_.PreviewScrollX * factor), 0.0, double{preview::kMaxScrollX});
    job_.PreviewScrollY =
        std::clamp(std::round(job_.PreviewScrollY * factor), 0.0, double{preview::kMaxScrollY});
    dialogs_.SetDrawingScrollPos(window::kPreview, ScrollOrientation::Horizontal,
                                 TruncToInt(job_.PreviewScrollX));
    dialogs_.SetDrawingScrollPos(window::kPreview, ScrollOrientation::Vertical,
                                 TruncToInt(job_.PreviewScrollY));
    Redraw();
}

int Preview::SheetEndY() const {
    const DeviceInfo page = VirtualPrinterPage(doc_.CalendarKindValue(), kAnyDpi);
    const bool across = HeldAcross(doc_.CalendarKindValue());
    // How tall the sheet stands on the screen, in the surface's pixels.
    const double tall = across ? page.widthMm * kTenthsPerMm * job_.previewHScale
                               : page.heightMm * kTenthsPerMm * job_.previewVScale;
    const double hidden = tall - surface_.heightPx;
    if (hidden <= 0) return 0;
    return std::min(TruncToInt(std::ceil(hidden / kPreviewScrollStep)), preview::kMaxScrollY);
}

bool Preview::TurnedSheet(const Event& event) {
    if (!IsWallCalendar(doc_) || event.orientation != ScrollOrientation::Vertical) return false;
    const int y = TruncToInt(job_.PreviewScrollY);
    if (event.action == ScrollAction::PageDown && sheet_ == 1 && y >= SheetEndY()) {
        sheet_ = 2;
        job_.PreviewScrollY = 0;
    } else if (event.action == ScrollAction::PageUp && sheet_ == 2 && y == 0) {
        sheet_ = 1;
        job_.PreviewScrollY = SheetEndY();
    } else {
        return false;
    }
    dialogs_.SetDrawingScrollPos(window::kPreview, ScrollOrientation::Vertical,
                                 TruncToInt(job_.PreviewScrollY));
    return true;
}

// The job shifts its drawing by the scroll positions in the device's directions; a sheet held
// across turns those with it, so the view puts them back where the bars point.
DrawingView Preview::View() const {
    if (!HeldAcross(doc_.CalendarKindValue())) return {};
    const DeviceInfo page = VirtualPrinterPage(doc_.CalendarKindValue(), kAnyDpi);
    const double x = kPreviewScrollStep * job_.PreviewScrollX;
    const double y = kPreviewScrollStep * job_.PreviewScrollY;
    DrawingView view;
    view.turned = true;
    view.originX = TruncToInt(y - x);
    view.originY = TruncToInt(page.widthMm * kTenthsPerMm * job_.previewHScale - x - y);
    return view;
}

void Preview::Redraw() {
    dialogs_.SetDrawingView(window::kPreview, View());
    std::unique_ptr<PageCanvas> canvas = dialogs_.BeginRedraw(window::kPreview);
    if (canvas == nullptr) return;
    surface_ = canvas->Device();
    // A year that cannot be drawn leaves the page white, once told.
    if (!YearRefused()) RunPreview(doc_, job_, *canvas, onceTold_, layout_, sheet_);
    canvas.reset();  // the picture is complete once the canvas is gone
    dialogs_.EndRedraw(window::kPreview);
}

void Preview::Close() {
    if (!open_) return;
    dialogs_.CloseDrawingWindow(window::kPreview);
    open_ = false;
}

}  // namespace orvalo
