#pragma once

#include <QFont>
#include <QWidget>
#include <functional>

#include "windows/dialog_services.h"

class QCloseEvent;
class QKeyEvent;

namespace orvalo {

// What the widgets hand to the dialog services: one event for the program's loop.
using PostEvent = std::function<void(const Event&)>;

inline constexpr const char* kFontFace = "times new roman";
inline constexpr int kBarPageStep = 10;

// Client size of a window of the given outer size: the frame of a captioned window.
inline constexpr int kFrameWidth = 6;
inline constexpr int kFrameHeight = 25;
inline constexpr int kSizeableFrameWidth = 8;
inline constexpr int kSizeableFrameHeight = 27;

// The windows' font at a pixel height.
QFont ControlFont(int pixelHeight);

void SetBackground(QWidget& w, const int rgb[3]);

// Where a click on w happened: the cursor when it is on w, else w's centre.
ScreenPoint PointOn(const QWidget& w);

// A scroll bar's action as the program knows it; Other for thumb tracking.
ScrollAction MapAction(int action);

// A top-level window whose close requests become events instead of closing it. Keys that no
// control of it took (Return, Escape, Alt+F4) go to onKey, which tells whether it used them.
// Screen readers see it as a window of the program (a frame; a dialog where it is one).
class EventWindow : public QWidget {
  public:
    explicit EventWindow(std::function<void()> onClose,
                         std::function<bool(QKeyEvent*)> onKey = nullptr, bool dialog = false);
    bool IsDialog() const { return dialog_; }

  protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    std::function<void()> onClose_;
    std::function<bool(QKeyEvent*)> onKey_;
    bool dialog_ = false;
};

// A button's text with its mnemonic letter marked for Qt ("&" before it; a "&" of the text
// doubled), and the shown text back without the mark.
QString WithMnemonic(const QString& text, const QString& letter);
QString WithoutMnemonic(const QString& text);

// How wide a text the control can show in its label at its current size, and how wide its
// label's text is in its font; -1 for controls without a label of their own.
int LabelRoom(const QWidget& control);
int LabelTextWidth(const QWidget& control);

// The widget of one control of dialog window `number`, on parent, not yet placed; what the
// user does with it is posted as the program's events.
QWidget* MakeControl(const ControlSpec& c, QWidget* parent, int number, const PostEvent& post);

}  // namespace orvalo
