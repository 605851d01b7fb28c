#pragma once

#include <string_view>

namespace orvalo {

enum class AlertKind : int {
    Exclamation = 1,
    Question = 2,
    Stop = 3,
    Information = 4,
    Program = 5
};

// What a print or preview run needs of its surroundings: the GUI implements it with its
// windows, orvalo-render and tests with plain recorders.
class JobServices {
  public:
    virtual ~JobServices() = default;
    // The status field of the printer settings window.
    virtual void SetProgressText(std::string_view text) = 0;
    // The "Die Daten werden zum Druckermanager geleitet" window while a spool job is open.
    virtual void ShowSpoolWindow(bool open) = 0;
    virtual void SetBusyCursor(bool busy) = 0;
    // Modal alert; "|" separates lines of text and buttons. Returns the 1-based button.
    virtual int Alert(AlertKind kind, std::string_view text, int defaultButton,
                      std::string_view buttons) = 0;
    // Erases the preview surface to white before a preview run draws.
    virtual void ClearPreview() {}
    // The preview's content is up to date; no repaint is needed for it.
    virtual void MarkPreviewValid() {}
    // Asked at the end of every printed page: true when the user wants the print stopped.
    virtual bool CancelRequested() { return false; }
};

}  // namespace orvalo
