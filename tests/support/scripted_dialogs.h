#pragma once

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "output/recording_canvas.h"
#include "windows/dialog_services.h"

namespace orvalo {

// The dialog services in memory, for tests: controls are records, events are injected, and
// alert and file-selector answers come from queues. Every alert and file request is recorded.
// A window's client area starts at its screen position.
class ScriptedDialogs final : public DialogServices {
  public:
    struct Control {
        ControlSpec layout;
        std::string text;
        bool checked = false;
        int shownLine = -1;                    // the line ReplaceFieldText last showed
        std::vector<std::string> undoTexts{};  // before each ReplaceFieldText, for Undo
        int rangeMin = 0, rangeMax = 0, pos = 0;
    };
    struct Window {
        WindowSpec layout;
        std::vector<Control> controls;  // creation order
        bool shown = false;
        int focusId = 0;
        std::string caption;  // as last set; the record's until then
        Control* Find(int id);
        const Control* Find(int id) const;
    };
    struct AlertRecord {
        AlertKind kind;
        std::string text;
        int defaultButton;
        std::string buttons;
        int answer;
        std::vector<int> openWindows;  // at the moment it was shown
    };
    struct FileRequest {
        std::string mask;
        std::string proposedName;
        std::vector<int> openWindows;
        FileSelectorPurpose purpose = FileSelectorPurpose::Open;
    };
    struct Drawing {
        DrawingWindowSpec layout;
        std::string caption;
        int hMin = 0, hMax = 0, hPos = 0;
        int vMin = 0, vMax = 0, vPos = 0;
        int timesBroughtToFront = 0;
        int redraws = 0;
        bool valid = false;
        bool drawing = false;  // between BeginRedraw and EndRedraw
        DrawingView view;
        DeviceInfo device;
        // What the last redraw put on the surface; texts are a rough half cell per character
        // wide.
        Recording redraw;
    };

    explicit ScriptedDialogs(ScreenSize screen = {1024, 768});
    ~ScriptedDialogs() override;
    // Back to the state of a new object: no windows, events, answers or records.
    void Reset();

    // --- what a user does ---
    // A left click on a control: radio buttons check themselves (and clear the others of the
    // window), check boxes toggle; then the control notification is queued.
    void Click(int window, int id);
    // Types over the text of a field (no event: typing notifies nobody who listens).
    void Type(int window, int id, std::string text);
    // A left click on a scroll-bar control of a dialog window.
    void ClickScrollBar(int window, int id, ScrollAction action, int thumb = 0);
    // A left click on a scroll bar of a drawing window.
    void ScrollDrawing(int window, ScrollOrientation bar, ScrollAction action, int thumb = 0);
    // The close box, or the window system's close request (Alt+F4): a dialog window's close
    // box presses the button its record names for it.
    void RequestClose(int window);
    // Return presses the window's preselected button, Escape its "Abbruch"; nothing when the
    // window has none.
    enum class Key { Return, Escape };
    void PressKey(int window, Key key);
    // Files dragged from a file manager and dropped onto a control.
    void DropFiles(int window, int id, std::vector<std::string> paths);
    // The window was uncovered or resized.
    void Uncover(int window);
    // An event as a window's own keys or wheel make it (the preview's zoom, for example).
    void Inject(const Event& event) { events_.push_back(event); }
    // Ctrl+Z in a field: takes back the last ReplaceFieldText (typing is not kept as steps).
    void Undo(int window, int id);

    // --- answers and records ---
    std::deque<int> alertAnswers;         // empty: the default button; kEscapeAnswer: Escape
    std::deque<std::string> fileAnswers;  // empty: cancel
    std::vector<AlertRecord> alerts;
    std::function<void(const AlertRecord&)> onAlert;  // called as each alert is answered
    std::vector<FileRequest> fileRequests;
    std::vector<int> shownWindows;         // every ShowWindow, in order
    std::vector<std::string> spoolTexts;   // every spool band shown
    std::vector<std::string> openedFiles;  // every OpenWithDesktop
    bool desktopOpens = true;              // what OpenWithDesktop answers
    bool spoolOpen = false;
    // The user presses "Druck abbrechen" before the cancelAtCheck-th look at it (0: never).
    int cancelAtCheck = 0;
    int cancelChecks = 0;
    int refreshes = 0;
    bool busy = false;
    bool sawBusy = false;

    const Window* FindWindow(int window) const;
    const Drawing* FindDrawing(int window) const;
    std::string TextOf(int window, int id) const;
    bool CheckedOf(int window, int id) const;
    bool PendingEvents() const { return !events_.empty(); }

    // --- DialogServices ---
    ScreenSize Screen() const override { return screen_; }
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
    // An alert covers the drawing windows: each asks for a repaint while it is open, as a
    // window system does.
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
    void SetBusyCursor(bool on) override;
    void RefreshWithoutInput() override { ++refreshes; }
    bool NextEvent(Event& event) override;

  private:
    class RecordFields;
    void PressButton(int window, int id);
    Control* FindControl(int window, int id);
    const Control* FindControl(int window, int id) const;
    std::vector<int> OpenWindows() const;

    ScreenSize screen_;
    std::map<int, Window> windows_;
    std::vector<int> zOrder_;  // window numbers, topmost last
    std::map<int, std::unique_ptr<RecordFields>> fields_;
    std::map<int, Drawing> drawings_;
    std::deque<Event> events_;
};

}  // namespace orvalo
