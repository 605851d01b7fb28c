#pragma once

#include <functional>

#include "document/document.h"
#include "print/print_job.h"
#include "windows/dialog_services.h"

namespace orvalo {

namespace preview {
inline constexpr int kMaxScrollX = 640;
inline constexpr int kMaxScrollY = 400;
inline constexpr std::string_view kCaption = "Orvalo Planer 1.02";
}  // namespace preview

// The product on the screen: the print job run without printing into the drawing window,
// completely again on every scroll step and repaint.
class Preview {
  public:
    Preview(DialogServices& dialogs, Document& doc, PrintJob& job, JobServices& services,
            const Layout& layout, std::function<void()> readMainWindow)
        : dialogs_(dialogs),
          doc_(doc),
          job_(job),
          services_(services),
          layout_(layout),
          readMainWindow_(std::move(readMainWindow)) {}

    // "Anzeige": asks for the zoom, opens the window (or brings it to the front), resets the
    // scroll bars and draws; a year that cannot be drawn is refused first.
    void OpenOrRefresh(ScreenSize screen);
    // Close request, scroll action or repaint request of the preview window.
    void Handle(const Event& event);
    void Close();

    bool PreviewOpen() const { return open_; }
    int PreviewZoom() const { return zoom_; }

  private:
    void Scroll(const Event& event);
    // One complete redraw; the repaint requests its alerts cause are answered by it.
    void Redraw();
    // Tells the user when the year cannot be drawn.
    bool YearRefused();

    DialogServices& dialogs_;
    Document& doc_;
    PrintJob& job_;
    JobServices& services_;
    const Layout& layout_;
    std::function<void()> readMainWindow_;
    bool open_ = false;
    int zoom_ = 2;
};

}  // namespace orvalo
