#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "output/page_canvas.h"
#include "print/job_services.h"
#include "windows/window_fields.h"

namespace orvalo {

// Everything the program needs of the windowing system. Two backends: real Qt widgets
// (QtDialogs) and an in-memory one for tests (ScriptedDialogs).

struct ScreenSize {
    int width = 0;
    int height = 0;
};

struct ScreenPoint {
    int x = 0;
    int y = 0;
};

// A window number and, when the point lies on a control, its id (0 otherwise). Window 0: none
// of the program's windows.
struct ControlRef {
    int window = 0;
    int id = 0;
    bool operator==(const ControlRef&) const = default;
};

enum class FileSelectorPurpose { Open, Save };

// FileDrop: files dropped onto a control (files holds their paths). A Command names the
// control: a button pressed, a choice made, or the text of a field changed by the user.
enum class EventKind { Command, CloseRequest, Scroll, Repaint, FileDrop };
enum class ScrollOrientation { Horizontal, Vertical };
// Up also means left, down also right.
enum class ScrollAction { LineUp, LineDown, PageUp, PageDown, ThumbPosition, Other };

struct Event {
    EventKind kind = EventKind::Command;
    int window = 0;     // for a control notification, the window holding the control
    int controlId = 0;  // control notifications only
    ScrollOrientation orientation = ScrollOrientation::Horizontal;
    ScrollAction action = ScrollAction::Other;
    int thumbPosition = 0;
    // The raw input behind the event: a left mouse click, and where it hit the screen.
    bool leftClick = false;
    ScreenPoint clickPoint;
    std::vector<std::string> files;
};

// How the device coordinates of a redraw lie on the drawing window's surface (in its device
// pixels): as drawn, or turned a quarter counter-clockwise for a sheet that is held across,
// where the device point (x, y) lands at (y + originX, originY - x).
struct DrawingView {
    bool turned = false;
    int originX = 0;
    int originY = 0;
    bool operator==(const DrawingView&) const = default;
};

struct DrawingWindowSpec {
    int number = 0;
    int x = 0, y = 0, width = 0, height = 0;  // outer size, screen position
    std::string caption;
};

inline constexpr int kAlertTextLimit = 1000;
inline constexpr std::string_view kCancelPrintButton = "Druck abbrechen";

class DialogServices {
  public:
    virtual ~DialogServices() = default;

    virtual ScreenSize Screen() const = 0;

    // Builds window layout.number with all its controls (empty, unchecked), closing an open
    // window of that number first. It is shown by ShowWindow.
    virtual void OpenWindow(const WindowSpec& layout) = 0;
    // Shows the window and gives the focus to its first control in the tab order.
    virtual void ShowWindow(int window) = 0;
    virtual void CloseWindow(int window) = 0;
    virtual bool IsOpen(int window) const = 0;
    // The caption of an open window, in its title bar and for the window system.
    virtual void SetCaption(int window, std::string_view caption) = 0;
    // The controls of an open window; nullptr when the window is not open.
    virtual WindowFields* Fields(int window) = 0;

    // Scroll-bar controls of a window; a missing control does nothing and reads as 0.
    virtual void SetScrollRange(int window, int id, int min, int max) = 0;
    virtual void SetScrollPos(int window, int id, int pos) = 0;
    virtual int ScrollPos(int window, int id) const = 0;

    // Puts text into a multi-line field as one step that Ctrl+Z in the field takes back, and
    // shows line showLine (counted from 0) there with the cursor at its start.
    virtual void ReplaceFieldText(int window, int id, std::string_view text, int showLine) = 0;
    // Opens the file in the desktop's program for it (a PDF in its viewer); false when none
    // could be started.
    virtual bool OpenWithDesktop(std::string_view path) = 0;

    // Which window and control lie under a screen point.
    virtual ControlRef WindowFromPoint(ScreenPoint point) const = 0;

    // Modal; "|" separates the lines of text and the buttons; the text shows at most
    // kAlertTextLimit characters. Returns the 1-based button.
    virtual int Alert(AlertKind kind, std::string_view text, int defaultButton,
                      std::string_view buttons) = 0;
    // The chosen full path, or empty on cancel. Names that do not exist may be typed. For
    // saving, the selector's button says so.
    virtual std::string FileSelector(std::string_view mask, std::string_view proposedName,
                                     FileSelectorPurpose purpose) = 0;

    // The sizeable drawing window with both scroll bars; brought to the front if open.
    virtual void OpenDrawingWindow(const DrawingWindowSpec& layout) = 0;
    virtual bool DrawingWindowOpen(int window) const = 0;
    virtual void SetDrawingCaption(int window, std::string_view caption) = 0;
    virtual void SetDrawingScrollRange(int window, ScrollOrientation bar, int min, int max) = 0;
    virtual void SetDrawingScrollPos(int window, ScrollOrientation bar, int pos) = 0;
    virtual int DrawingScrollPos(int window, ScrollOrientation bar) const = 0;
    // A white surface of the window's current size for one complete redraw; the picture is
    // shown, and the window's contents count as up to date, at EndRedraw (after the canvas
    // is gone): repaint requests made before it (for example while an alert of the redraw
    // was open) are dropped, as the new picture answers them.
    virtual std::unique_ptr<PageCanvas> BeginRedraw(int window) = 0;
    // The view of the redraws from the next BeginRedraw on.
    virtual void SetDrawingView(int window, const DrawingView& view) = 0;
    virtual void EndRedraw(int window) = 0;
    virtual void CloseDrawingWindow(int window) = 0;

    // The "please wait" band while a spool job is open, with the button kCancelPrintButton;
    // while it is open it alone takes input.
    virtual void ShowSpoolWindow(bool open, std::string_view text) = 0;
    // Lets the windows handle what is pending, user input to the band included; true when
    // its button was pressed, or Escape, since the last call.
    virtual bool TakePrintCancel() = 0;
    virtual void SetBusyCursor(bool busy) = 0;
    // Lets the windows repaint (progress texts) without handling any user input.
    virtual void RefreshWithoutInput() = 0;

    // Takes the next event for the handler; false when none is pending (the Qt backend waits
    // for one first).
    virtual bool NextEvent(Event& event) = 0;
};

}  // namespace orvalo
