#pragma once

// A printer and preview surface for the planner tests that keeps every drawing operation with
// the state it was drawn in, split into pages. Text widths are 10 device units per byte, so
// expected positions are plain arithmetic.

#include <memory>
#include <string>
#include <vector>

#include "layouts/appointment_planner.h"
#include "output/print_job.h"

namespace orvalo::planner_test {

struct TextOp {
    int x = 0;
    int y = 0;
    std::string text;
    Rgb colour;
    int fontHeight = 0;
    int weight = 0;
    int angle = 0;
    std::string face;
};

struct LineOp {
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    int pen = 0;
    Rgb colour;
};

struct BoxOp {
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    int pen = 0;
    int fill = -1;
    Rgb colour;
};

struct PolygonOp {
    std::vector<DevicePoint> points;
    int fill = -1;
};

struct Page {
    std::vector<TextOp> texts;
    std::vector<LineOp> lines;
    std::vector<BoxOp> boxes;
    std::vector<PolygonOp> polygons;
    int widthRequests = 0;
};

struct Recording {
    std::vector<Page> pages{1};  // the last one is the page being drawn
    std::vector<std::string> jobs;
    int endPages = 0;
};

inline constexpr int kWidthPerByte = 10;

class RecordingCanvas final : public PageCanvas {
  public:
    RecordingCanvas(Recording& rec, DeviceInfo device) : rec_(rec), device_(device) {}

    void SetFont(std::string_view face, int height, int weight, int angle) override {
        face_ = face;
        height_ = height;
        weight_ = weight;
        angle_ = angle;
    }
    void UseSystemFont() override { face_ = "system"; }
    void PutText(int x, int y, std::string_view text) override {
        Current().texts.push_back(
            TextOp{x, y, std::string(text), colour_, height_, weight_, angle_, face_});
    }
    int TextWidth(std::string_view text) override {
        ++Current().widthRequests;
        return kWidthPerByte * static_cast<int>(text.size());
    }
    void DrawLine(int x1, int y1, int x2, int y2) override {
        Current().lines.push_back(LineOp{x1, y1, x2, y2, pen_, colour_});
    }
    void SetPenWidth(int w) override { pen_ = w; }
    void SetColour(int r, int g, int b) override { colour_ = Rgb{r, g, b}; }
    void DrawFrame(int, int, int, int) override {}
    void DrawFilledBox(int x1, int y1, int x2, int y2) override {
        Current().boxes.push_back(BoxOp{x1, y1, x2, y2, pen_, fill_, colour_});
    }
    void SetFill(int n) override { fill_ = n; }
    void DrawPolygon(std::span<const DevicePoint> points) override {
        Current().polygons.push_back(
            PolygonOp{std::vector<DevicePoint>(points.begin(), points.end()), fill_});
    }
    void DrawBitmap(int, int, int, int, const DibView&) override {}
    void EndPage() override {
        ++rec_.endPages;
        rec_.pages.emplace_back();
    }
    DeviceInfo Device() const override { return device_; }

  private:
    Page& Current() { return rec_.pages.back(); }

    Recording& rec_;
    DeviceInfo device_;
    std::string face_;
    int height_ = 0, weight_ = 0, angle_ = 0, pen_ = 1, fill_ = -1;
    Rgb colour_;
};

class RecordingSpool final : public SpoolJob {
  public:
    RecordingSpool(Recording& rec, DeviceInfo device) : canvas_(rec, device) {}
    PageCanvas& Canvas() override { return canvas_; }
    void EndDocument() override {}

  private:
    RecordingCanvas canvas_;
};

class RecordingPrinter final : public PrinterPort {
  public:
    RecordingPrinter(Recording& rec, DeviceInfo device) : rec_(rec), device_(device) {}
    std::unique_ptr<SpoolJob> BeginDocument(std::string_view jobName) override {
        rec_.jobs.emplace_back(jobName);
        return std::make_unique<RecordingSpool>(rec_, device_);
    }

  private:
    Recording& rec_;
    DeviceInfo device_;
};

class QuietServices final : public JobServices {
  public:
    void SetProgressText(std::string_view text) override { progress = text; }
    void ShowSpoolWindow(bool) override {}
    void SetBusyCursor(bool) override {}
    int Alert(AlertKind, std::string_view, int, std::string_view) override { return 1; }
    std::string progress;
};

// Device units per tenth of a millimetre: x 2, y 1, different on purpose so that a coordinate
// converted with the wrong scale shows.
inline DeviceInfo ScaledA5() { return DeviceInfo{4200, 1480, 210, 148, 96, 96}; }

// A planner document with the holidays of 1 January and 25/26 December switched on.
inline Document PlannerDocument(int kind, int year) {
    Document doc;
    doc.table.SetSlot(slot::kYear, std::to_string(year));
    doc.table.SetSlot(slot::kCalendarKind, std::to_string(kind));
    doc.table.SetSlot(slot::kHeading, "Mein Jahr");
    doc.table.SetSlot(slot::kBottomLine, "Unten");
    doc.ColourPrinting = "an";
    doc.PrintHolidays = "an";
    doc.CopyCount = "1";
    for (int k = 1; k <= 19; ++k) doc.holidayChoices.SetEntry(k, "ja");
    return doc;
}

struct PrintOptions {
    double firstMonth = 0;
    double lastMonth = 0;
    int weekCounterBefore = 0;
};

// The planner printed through a print job, as the print command runs it.
inline Recording PrintPlanner(Document& doc, PrintOptions options = {},
                              DeviceInfo device = ScaledA5()) {
    Recording rec;
    RecordingPrinter printer(rec, device);
    QuietServices services;
    PrintJob job;
    job.PrintMode = true;
    job.WeekCounter = options.weekCounterBefore;
    doc.FirstMonth = options.firstMonth;
    doc.LastMonth = options.lastMonth;
    RunPrintJob(doc, job, OutputTargets{&printer, nullptr}, services,
                [](PrintRun& run, int) { PrintAppointmentPlanner(run); });
    rec.pages.pop_back();  // nothing is drawn after the last page's end
    return rec;
}

// One preview redraw at device scales of 2 and 1 per tenth of a millimetre.
inline Recording PreviewPlanner(Document& doc) {
    Recording rec;
    RecordingCanvas canvas(rec, ScaledA5());
    QuietServices services;
    PrintJob job;
    job.PrintMode = false;
    job.previewHScale = 2;
    job.previewVScale = 1;
    RunPrintJob(doc, job, OutputTargets{nullptr, &canvas}, services,
                [](PrintRun& run, int) { PrintAppointmentPlanner(run); });
    return rec;
}

inline bool IsNumber(const std::string& s) {
    if (s.empty()) return false;
    for (char c : s)
        if (c < '0' || c > '9') return false;
    return true;
}

// One line per page: "Deckblatt <year>", "<Monat>" for a month title page,
// "<Monat> <n>. Woche: d d d" for a day page, "Register <letter>" for a register page.
inline std::string Summary(const Page& page) {
    std::string month, week, days, cover, letter;
    bool isRegister = false;
    for (const TextOp& t : page.texts) {
        if (t.text == "Adressenregister") isRegister = true;
        if (t.fontHeight == 250) cover = t.text;
        if (t.fontHeight == 100 && month.empty()) month = t.text;
        if (t.text.ends_with(". Woche")) week = t.text;
        if (t.fontHeight == 56 && IsNumber(t.text)) days += " " + t.text;
    }
    if (isRegister) return "Register " + month;
    if (!cover.empty()) return "Deckblatt " + cover;
    if (week.empty()) return month;
    return month + " " + week + ":" + days;
}

inline std::vector<std::string> Summaries(const Recording& rec) {
    std::vector<std::string> out;
    for (const Page& p : rec.pages) out.push_back(Summary(p));
    return out;
}

}  // namespace orvalo::planner_test
