#pragma once

#include <functional>
#include <set>
#include <string>

#include "document/document.h"
#include "print/print_job.h"
#include "windows/dialog_services.h"

namespace orvalo {

namespace preview {
inline constexpr int kMaxScrollX = 640;
inline constexpr int kMaxScrollY = 400;
inline constexpr std::string_view kCaption = "Orvalo Planer 1.02";
// Commands of the preview window itself (Ctrl+wheel, Ctrl++ and Ctrl+−): the next zoom up or
// down, without asking.
inline constexpr int kZoomIn = 1;
inline constexpr int kZoomOut = 2;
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
    Preview(const Preview&) = delete;
    Preview& operator=(const Preview&) = delete;

    // "Anzeige": asks for the zoom, opens the window (or brings it to the front), resets the
    // scroll bars and draws; a year that cannot be drawn is refused first.
    void OpenOrRefresh(ScreenSize screen);
    // Close request, scroll action or repaint request of the preview window.
    void Handle(const Event& event);
    void Close();

    bool PreviewOpen() const { return open_; }
    int PreviewZoom() const { return zoom_; }
    // The wall calendar's sheet on show: 1 (January to June) or 2.
    int Sheet() const { return sheet_; }

  private:
    void Scroll(const Event& event);
    // The next zoom up (+1) or down (-1), keeping the part of the page at the top left.
    void Zoom(int step);
    // Page Down past the end of the wall calendar's first sheet shows the second one, Page Up
    // above the top of the second the first again; true when it changed sheets.
    bool TurnedSheet(const Event& event);
    // The last scroll position at which more of the sheet comes into view.
    int SheetEndY() const;
    DrawingView View() const;
    // One complete redraw; the repaint requests its alerts cause are answered by it.
    void Redraw();
    // Tells the user when the year cannot be drawn.
    bool YearRefused();

    // The run's services, but an alert already shown since the preview was opened is not
    // shown again: every uncovering and scroll step redraws, and a missing picture would
    // otherwise be told each time.
    class OnceToldServices final : public JobServices {
      public:
        explicit OnceToldServices(JobServices& inner) : inner_(inner) {}
        void Forget() { told_.clear(); }
        void SetProgressText(std::string_view text) override { inner_.SetProgressText(text); }
        void ShowSpoolWindow(bool open) override { inner_.ShowSpoolWindow(open); }
        void SetBusyCursor(bool busy) override { inner_.SetBusyCursor(busy); }
        int Alert(AlertKind kind, std::string_view text, int defaultButton,
                  std::string_view buttons) override;
        void ClearPreview() override { inner_.ClearPreview(); }
        void MarkPreviewValid() override { inner_.MarkPreviewValid(); }
        bool CancelRequested() override { return inner_.CancelRequested(); }

      private:
        JobServices& inner_;
        std::set<std::string, std::less<>> told_;
    };

    DialogServices& dialogs_;
    Document& doc_;
    PrintJob& job_;
    JobServices& services_;
    OnceToldServices onceTold_{services_};
    const Layout& layout_;
    std::function<void()> readMainWindow_;
    bool open_ = false;
    int zoom_ = 2;
    int sheet_ = 1;
    DeviceInfo surface_;  // of the last redraw
};

}  // namespace orvalo
