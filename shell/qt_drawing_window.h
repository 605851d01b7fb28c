#pragma once

#include <QImage>
#include <QWidget>
#include <functional>
#include <memory>

#include "output/page_canvas.h"
#include "shell/qt_controls.h"

class QScrollBar;

namespace orvalo {

class DrawingSurface;

// A sizeable window the program draws into (the preview), with two scroll bars. It shows the
// last complete picture; a redraw is drawn aside and shown when it ends.
class QtDrawingWindow final {
  public:
    // exposuresMuted: whether an uncovering now asks for no repaint (see QtDialogs).
    QtDrawingWindow(const DrawingWindowSpec& layout, const PostEvent& post,
                    std::function<bool()> exposuresMuted);

    QWidget& window() { return *window_; }
    QScrollBar& bar(ScrollOrientation o) {
        return o == ScrollOrientation::Horizontal ? *hbar_ : *vbar_;
    }
    // A canvas on a fresh white picture of the surface's size at the screen's resolution.
    std::unique_ptr<PageCanvas> BeginRedraw();
    // Shows the picture drawn since BeginRedraw.
    void EndRedraw();
    void SetView(const DrawingView& view) { view_ = view; }

    bool repaintPending = false;

  private:
    int number_;
    std::unique_ptr<QWidget> window_;
    DrawingSurface* surface_ = nullptr;
    QScrollBar* hbar_ = nullptr;
    QScrollBar* vbar_ = nullptr;
    QImage next_;
    DrawingView view_;
    double nextRatio_ = 1;
    int wheelZoom_ = 0;  // Ctrl+wheel turned since the last zoom step, in eighths of a degree
    static constexpr int kWheelNotch = 120;
};

}  // namespace orvalo
