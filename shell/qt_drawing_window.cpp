#include "shell/qt_drawing_window.h"

#include <QGridLayout>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QRect>
#include <QScreen>
#include <QScrollBar>
#include <QWheelEvent>
#include <QWindow>
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "document/number_text.h"
#include "output/device_units.h"
#include "platform_qt/qpainter_canvas.h"
#include "platform_qt/qt_text.h"
#include "windows/preview.h"

namespace orvalo {

// The drawing surface: shows the last complete picture; any paint it did not ask for itself
// (uncovered, resized, restored) becomes a repaint request. The keys and the wheel scroll
// and zoom it.
class DrawingSurface final : public QWidget {
  public:
    DrawingSurface(std::function<void()> onRepaintNeeded, std::function<bool(QKeyEvent&)> onKey,
                   std::function<bool(QWheelEvent&)> onWheel)
        : onRepaintNeeded_(std::move(onRepaintNeeded)),
          onKey_(std::move(onKey)),
          onWheel_(std::move(onWheel)) {
        setAttribute(Qt::WA_OpaquePaintEvent);
        setFocusPolicy(Qt::StrongFocus);
    }
    void Present(QImage image) {
        shown_ = std::move(image);
        selfPaint_ = true;
        update();
    }
    const QImage& shown() const { return shown_; }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), Qt::white);
        p.drawImage(0, 0, shown_);
        if (selfPaint_)
            selfPaint_ = false;
        else if (onRepaintNeeded_)
            onRepaintNeeded_();
    }
    void resizeEvent(QResizeEvent*) override { selfPaint_ = false; }
    void keyPressEvent(QKeyEvent* event) override {
        if (!onKey_(*event)) QWidget::keyPressEvent(event);
    }
    void wheelEvent(QWheelEvent* event) override {
        if (!onWheel_(*event)) QWidget::wheelEvent(event);
    }

  private:
    std::function<void()> onRepaintNeeded_;
    std::function<bool(QKeyEvent&)> onKey_;
    std::function<bool(QWheelEvent&)> onWheel_;
    QImage shown_;
    bool selfPaint_ = false;
};

namespace {

// An uncovered or restored window is shown again from Qt's own copy of the last picture,
// without any paint; the picture must follow the latest input all the same, so an exposure
// asks for a redraw. The first exposure after showing is covered by the draw that opened it.
class ExposeWatcher final : public QObject {
  public:
    ExposeWatcher(QObject* parent, std::function<void()> onExposed)
        : QObject(parent), onExposed_(std::move(onExposed)) {}
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Expose) return false;
        const auto* window = qobject_cast<QWindow*>(watched);
        if (window == nullptr || !window->isExposed()) return false;
        if (seenFirst_)
            onExposed_();
        else
            seenFirst_ = true;
        return false;
    }

  private:
    std::function<void()> onExposed_;
    bool seenFirst_ = false;
};

}  // namespace

QtDrawingWindow::QtDrawingWindow(const DrawingWindowSpec& layout, const PostEvent& post,
                                 std::function<bool()> exposuresMuted)
    : number_(layout.number) {
    const int number = layout.number;
    window_ = std::make_unique<EventWindow>([post, number] {
        Event e;
        e.kind = EventKind::CloseRequest;
        e.window = number;
        post(e);
    });
    QWidget& w = *window_;
    w.setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                     Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
    w.setWindowTitle(ToQString(layout.caption));
    auto* grid = new QGridLayout(&w);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(0);
    auto requestRepaint = [this, post] {
        if (repaintPending) return;
        repaintPending = true;
        Event e;
        e.kind = EventKind::Repaint;
        e.window = number_;
        post(e);
    };
    hbar_ = new QScrollBar(Qt::Horizontal, &w);
    vbar_ = new QScrollBar(Qt::Vertical, &w);
    auto postPlain = [post, number](EventKind kind, int command) {
        Event e;
        e.kind = kind;
        e.window = number;
        e.controlId = command;
        post(e);
    };
    auto postKeyScroll = [post, number](ScrollOrientation o, ScrollAction a, int thumb) {
        Event e;
        e.kind = EventKind::Scroll;
        e.window = number;
        e.orientation = o;
        e.action = a;
        e.thumbPosition = thumb;
        post(e);
    };
    auto onKey = [this, postPlain, postKeyScroll](QKeyEvent& key) {
        using O = ScrollOrientation;
        using A = ScrollAction;
        const bool ctrl = (key.modifiers() & Qt::ControlModifier) != 0;
        switch (key.key()) {
            case Qt::Key_Escape:
                postPlain(EventKind::CloseRequest, 0);
                return true;
            case Qt::Key_Plus:
            case Qt::Key_Equal:
                if (!ctrl) return false;
                postPlain(EventKind::Command, preview::kZoomIn);
                return true;
            case Qt::Key_Minus:
                if (!ctrl) return false;
                postPlain(EventKind::Command, preview::kZoomOut);
                return true;
            case Qt::Key_Up:
                postKeyScroll(O::Vertical, A::LineUp, 0);
                return true;
            case Qt::Key_Down:
                postKeyScroll(O::Vertical, A::LineDown, 0);
                return true;
            case Qt::Key_Left:
                postKeyScroll(O::Horizontal, A::LineUp, 0);
                return true;
            case Qt::Key_Right:
                postKeyScroll(O::Horizontal, A::LineDown, 0);
                return true;
            case Qt::Key_PageUp:
                postKeyScroll(O::Vertical, A::PageUp, 0);
                return true;
            case Qt::Key_PageDown:
                postKeyScroll(O::Vertical, A::PageDown, 0);
                return true;
            case Qt::Key_Home:
                postKeyScroll(O::Vertical, A::ThumbPosition, vbar_->minimum());
                if (ctrl) postKeyScroll(O::Horizontal, A::ThumbPosition, hbar_->minimum());
                return true;
            case Qt::Key_End:
                postKeyScroll(O::Vertical, A::ThumbPosition, vbar_->maximum());
                return true;
            default:
                return false;
        }
    };
    // The wheel turns the vertical bar (with Shift, or tilted, the horizontal one) as it does
    // over the bar itself; with Ctrl it zooms, a step per notch.
    auto onWheel = [this, postPlain](QWheelEvent& wheel) {
        if ((wheel.modifiers() & Qt::ControlModifier) != 0) {
            wheelZoom_ += wheel.angleDelta().y();
            for (; wheelZoom_ >= kWheelNotch; wheelZoom_ -= kWheelNotch)
                postPlain(EventKind::Command, preview::kZoomIn);
            for (; wheelZoom_ <= -kWheelNotch; wheelZoom_ += kWheelNotch)
                postPlain(EventKind::Command, preview::kZoomOut);
            return true;
        }
        const bool across = (wheel.modifiers() & Qt::ShiftModifier) != 0 ||
                            std::abs(wheel.angleDelta().x()) > std::abs(wheel.angleDelta().y());
        QCoreApplication::sendEvent(across ? hbar_ : vbar_, &wheel);
        return true;
    };
    surface_ = new DrawingSurface(requestRepaint, onKey, onWheel);
    grid->addWidget(surface_, 0, 0);
    grid->addWidget(vbar_, 0, 1);
    grid->addWidget(hbar_, 1, 0);
    for (QScrollBar* bar : {hbar_, vbar_}) {
        bar->setFocusPolicy(Qt::NoFocus);
        bar->setContextMenuPolicy(Qt::PreventContextMenu);
        bar->setSingleStep(1);
        bar->setPageStep(kBarPageStep);
        const ScrollOrientation orientation =
            bar == hbar_ ? ScrollOrientation::Horizontal : ScrollOrientation::Vertical;
        auto postScroll = [post, number, bar, orientation](ScrollAction action) {
            Event e;
            e.kind = EventKind::Scroll;
            e.window = number;
            e.orientation = orientation;
            e.action = action;
            e.thumbPosition = bar->sliderPosition();
            e.leftClick = (QGuiApplication::mouseButtons() & Qt::LeftButton) != 0;
            e.clickPoint = PointOn(*bar);
            post(e);
        };
        QObject::connect(bar, &QAbstractSlider::actionTriggered, bar,
                         [postScroll, bar](int action) {
                             ScrollAction a = MapAction(action);
                             // The wheel moves the thumb without a drag: take where it went.
                             if (action == QAbstractSlider::SliderMove && !bar->isSliderDown())
                                 a = ScrollAction::ThumbPosition;
                             if (a != ScrollAction::Other) postScroll(a);
                         });
        QObject::connect(bar, &QAbstractSlider::sliderReleased, bar,
                         [postScroll] { postScroll(ScrollAction::ThumbPosition); });
    }
    // Wholly on the screen's free area, frame included: on a small screen at a desktop scale of
    // 2 the record's width is wider than the screen, and the bars scroll what is cut off.
    QRect outer(layout.x, layout.y, layout.width, layout.height);
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect free = screen->availableGeometry();
        outer.setWidth(std::min(outer.width(), free.width()));
        outer.setHeight(std::min(outer.height(), free.height()));
        outer.moveLeft(std::clamp(outer.left(), free.left(), free.right() + 1 - outer.width()));
        outer.moveTop(std::clamp(outer.top(), free.top(), free.bottom() + 1 - outer.height()));
    }
    w.resize(outer.width() - kSizeableFrameWidth, outer.height() - kSizeableFrameHeight);
    w.move(outer.topLeft());
    w.setFocusProxy(surface_);
    (void)w.winId();  // the window handle must be watched before its first exposure
    if (QWindow* handle = w.windowHandle())
        handle->installEventFilter(new ExposeWatcher(&w, [requestRepaint, exposuresMuted] {
            if (!exposuresMuted()) requestRepaint();
        }));
    w.show();
}

// Drawn in the screen's device pixels, so the picture is as sharp at a desktop scale of 2 as
// at 1: the scale follows the pixels per millimetre, the picture is shown 1:1.
std::unique_ptr<PageCanvas> QtDrawingWindow::BeginRedraw() {
    const QSize size = surface_->size().expandedTo(QSize(1, 1));
    const QScreen* screen = window_->screen();
    const double dpiX = screen ? screen->logicalDotsPerInchX() : kScreenDpi;
    const double dpiY = screen ? screen->logicalDotsPerInchY() : kScreenDpi;
    nextRatio_ = std::max(1.0, window_->devicePixelRatioF());
    const QSize pixels(static_cast<int>(std::ceil(size.width() * nextRatio_)),
                       static_cast<int>(std::ceil(size.height() * nextRatio_)));
    next_ = QImage(pixels, QImage::Format_RGB32);
    next_.fill(Qt::white);
    next_.setDotsPerMeterX(TruncToInt(dpiX * nextRatio_ / kMmPerInch * 1000));
    next_.setDotsPerMeterY(TruncToInt(dpiY * nextRatio_ / kMmPerInch * 1000));
    DeviceInfo info;
    info.widthPx = pixels.width();
    info.heightPx = pixels.height();
    info.widthMm = size.width() * kMmPerInch / dpiX;
    info.heightMm = size.height() * kMmPerInch / dpiY;
    info.logPixelsX = TruncToInt(dpiX * nextRatio_);
    info.logPixelsY = TruncToInt(dpiY * nextRatio_);
    auto canvas = std::make_unique<QPainterCanvas>(next_, info);
    // (x, y) to (y + originX, originY - x): the sheet turned a quarter counter-clockwise.
    if (view_.turned) canvas->SetView(QTransform(0, -1, 1, 0, view_.originX, view_.originY));
    return canvas;
}

void QtDrawingWindow::EndRedraw() {
    next_.setDevicePixelRatio(nextRatio_);
    surface_->Present(std::move(next_));
    repaintPending = false;
}

}  // namespace orvalo
