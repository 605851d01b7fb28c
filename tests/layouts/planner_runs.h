#pragma once

// The planner printed and previewed into a recording. Text widths are 10 device units per
// byte, so expected positions are plain arithmetic.

#include <string>
#include <vector>

#include "layouts/appointment_planner.h"
#include "output/recording_canvas.h"
#include "print/null_job_services.h"
#include "print/print_job.h"
#include "support/calendar_document.h"

namespace orvalo::planner_test {

using Page = RecordedPage;

inline constexpr int kWidthPerByte = 10;

// Device units per tenth of a millimetre: x 2, y 1, different on purpose so that a coordinate
// converted with the wrong scale shows.
inline DeviceInfo ScaledA5() { return DeviceInfo{4200, 1480, 210, 148, 96, 96}; }

// A planner document with the holidays of 1 January and 25/26 December switched on.
inline Document PlannerDocument(int kind, int year) {
    return test::CalendarDocument(kind, year)
        .Heading("Mein Jahr")
        .BottomLine("Unten")
        .Colour(true)
        .Holidays(true)
        .EveryHolidayChosen();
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
    FixedWidthMeasurer measurer(kWidthPerByte);
    RecordingPrinter printer(rec, device, measurer);
    NullJobServices services;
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
    FixedWidthMeasurer measurer(kWidthPerByte);
    RecordingCanvas canvas(rec, ScaledA5(), measurer);
    NullJobServices services;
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
    for (const TextOp& t : page.All<TextOp>()) {
        if (t.text == "Adressenregister") isRegister = true;
        if (t.font.height == 250) cover = t.text;
        if (t.font.height == 100 && month.empty()) month = t.text;
        if (t.text.ends_with(". Woche")) week = t.text;
        if (t.font.height == 56 && IsNumber(t.text)) days += " " + t.text;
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
