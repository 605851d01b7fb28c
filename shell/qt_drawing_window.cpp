#include "shell/qt_drawing_window.h"

#include <QGridLayout>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>
#include <QWindow>

#include "document/number_text.h"
#include "output/device_units.h"
#include "platform_qt/qpainter_canvas.h"
#include "platform_qt/qt_text.h"

namespace orvalo {

// The drawing surface: shows the last complete picture; any paint it did not ask for itself
// (uncovered, resized, restored) becomes a repaint request.
class DrawingSurface final : public QWidget {
  public:
    explicit DrawingSurface(std::function<void()> onRepaintNeeded)
        : onRepaintNeeded_(std::move(onRepaintNeeded)) {
        setAttribute(Qt::WA_OpaquePaintEvent);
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

  private:
    std::function<void()> onRepaintNeeded_;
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
    surface_ = new DrawingSurface(requestRepaint);
    hbar_ = new QScrollBar(Qt::Horizontal, &w);
    vbar_ = new QScrollBar(Qt::Vertical, &w);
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
    w.resize(layout.width - kSizeableFrameWidth, layout.height - kSizeableFrameHeight);
    w.move(layout.x, layout.y);
    (void)w.winId();  // the window handle must be watched before its first exposure
    if (QWindow* handle = w.windowHandle())
        handle->installEventFilter(new ExposeWatcher(&w, [requestRepaint, exposuresMuted] {
            if (!exposuresMuted()) requestRepaint();
        }));
    w.show();
}

std::unique_ptr<PageCanvas> QtDrawingWindow::BeginRedraw() {
    const QSize size = surface_->size().expandedTo(QSize(1, 1));
    const QScreen* screen = window_->screen();
    const double dpiX = screen ? screen->logicalDotsPerInchX() : kScreenDpi;
    const double dpiY = screen ? screen->logicalDotsPerInchY() : kScreenDpi;
    next_ = QImage(size, QImage::Format_RGB32);
    next_.fill(Qt::white);
    next_.setDotsPerMeterX(TruncToInt(dpiX / kMmPerInch * 1000));
    next_.setDotsPerMeterY(TruncToInt(dpiY / kMmPerInch * 1000));
    DeviceInfo info;
    info.widthPx = size.width();
    info.heightPx = size.height();
    info.widthMm = size.width() * kMmPerInch / dpiX;
    info.heightMm = size.height() * kMmPerInch / dpiY;
    info.logPixelsX = TruncToInt(dpiX);
    info.logPixelsY = TruncToInt(dpiY);
    return std::make_unique<QPainterCanvas>(next_, info);
}

void QtDrawingWindow::EndRedraw() {
    surface_->Present(std::move(next_));
    repaintPending = false;
}

}  // namespace orvalo
