#pragma once

#include <QObject>
#include <deque>
#include <map>
#include <memory>

#include "shell/qt_controls.h"
#include "windows/dialog_services.h"

class QTranslator;
class QWidget;

namespace orvalo {

class QtWindow;
class QtDrawingWindow;

// The dialog services on real Qt widgets. Windows and controls sit at the given pixel
// positions; a window's outer size is its frame, the controls use its client area. Qt's own
// texts are German while it exists. Needs a QApplication.
class QtDialogs final : public DialogServices {
  public:
    QtDialogs();
    ~QtDialogs() override;

    ScreenSize Screen() const override;
    void OpenWindow(const WindowSpec& layout) override;
    void ShowWindow(int window) override;
    void CloseWindow(int window) override;
    bool IsOpen(int window) const override;
    void SetCaption(int window, std::string_view caption) override;
    WindowFields* Fields(int window) override;
    void SetScrollRange(int window, int id, int min, int max) override;
    void SetScrollPos(int window, int id, int pos) override;
    int ScrollPos(int window, int id) const override;
    void ReplaceFieldText(int window, int id, std::string_view text, int showLine) override;
    bool OpenWithDesktop(std::string_view path) override;
    ControlRef WindowFromPoint(ScreenPoint point) const override;
    int Alert(AlertKind kind, std::string_view text, int defaultButton,
              std::string_view buttons) override;
    std::string FileSelector(std::string_view mask, std::string_view proposedName,
                             FileSelectorPurpose purpose) override;
    void OpenDrawingWindow(const DrawingWindowSpec& layout) override;
    bool DrawingWindowOpen(int window) const override;
    void SetDrawingCaption(int window, std::string_view caption) override;
    void SetDrawingScrollRange(int window, ScrollOrientation bar, int min, int max) override;
    void SetDrawingScrollPos(int window, ScrollOrientation bar, int pos) override;
    int DrawingScrollPos(int window, ScrollOrientation bar) const override;
    std::unique_ptr<PageCanvas> BeginRedraw(int window) override;
    void SetDrawingView(int window, const DrawingView& view) override;
    void EndRedraw(int window) override;
    void CloseDrawingWindow(int window) override;
    void ShowSpoolWindow(bool open, std::string_view text) override;
    bool TakePrintCancel() override;
    void SetBusyCursor(bool busy) override;
    void RefreshWithoutInput() override;
    bool NextEvent(Event& event) override;

    // For tests and tools: the widget of a window or control (nullptr when absent).
    QWidget* WindowWidget(int window) const;
    QWidget* ControlWidget(int window, int id) const;
    // The client area of a dialog window, which holds its controls.
    QWidget* ClientWidget(int window) const;
    // Whether Qt's German translation was found and installed.
    bool GermanQtTextsLoaded() const;
    // Queues an event as the widgets do.
    void Post(const Event& event);
    // The next queued event without waiting for the window system; false when none.
    bool TakeQueued(Event& event);

  private:
    QtDrawingWindow* Drawing(int window) const;
    void CloseSpoolWindow();

    std::unique_ptr<QTranslator> germanQt_;
    std::map<int, std::unique_ptr<QtWindow>> windows_;
    std::map<int, std::unique_ptr<QtDrawingWindow>> drawings_;
    std::unique_ptr<QWidget> spoolWindow_;
    std::deque<Event> events_;
    int busyDepth_ = 0;
    std::unique_ptr<QObject> inputWatcher_;
    int alertDepth_ = 0;
    // An alert covers and uncovers the drawing windows; that is no uncovering by the user, and
    // what they show is still up to date. So from an alert on, exposures ask for no repaint
    // until the user gives the program input again.
    bool exposuresMuted_ = false;
    bool printCancelPressed_ = false;
    bool spoolClosing_ = false;  // closed by the print, gone when the event loop runs
};

}  // namespace orvalo
