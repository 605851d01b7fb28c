#pragma once

#include <string>
#include <string_view>

#include "document/document.h"
#include "output/recording_canvas.h"
#include "print/null_job_services.h"

namespace orvalo {

// Answers every alert with its first button and notes it in the recording at the point of the
// run where it was shown.
class AlertNotingServices : public NullJobServices {
  public:
    explicit AlertNotingServices(Recording& recording) : recording_(recording) {}
    int Alert(AlertKind, std::string_view text, int, std::string_view) override {
        recording_.AddAlert(text);
        return 1;
    }

  private:
    Recording& recording_;
};

// The print command of the document's product as orvalo-render runs it, on the virtual
// printer at dpi, recorded with the alerts it showed.
Recording RecordPrintCommand(Document& doc, int dpi = 300);

// One printing run of the document's product over the month range first..last (a range the
// print command itself never asks for), otherwise as RecordPrintCommand.
Recording RecordPrintRange(Document& doc, int first, int last, int dpi = 300);

// One preview redraw as orvalo-render --preview runs it, recorded with its alerts.
Recording RecordPreviewRedraw(Document& doc, int zoom = 2, double scrollX = 0, double scrollY = 0);

// The alignment test page as orvalo-render --test-corner prints it.
Recording RecordTestCorner(Document& doc, int dpi = 300);

}  // namespace orvalo
