#include "windows/printer_settings_window.h"

#include <string>

#include "calendar/calendar_span.h"
#include "document/number_text.h"
#include "layouts/photo_resolution.h"
#include "print/planner_paper.h"
#include "print/print_margin.h"

namespace orvalo {

namespace {

// Wide enough that "Biorhythmus einbinden" ends as far from the right border as the first
// column starts from the left one (the edge cut it at 449, and touched it at 472); the window
// keeps its place and every control its position.
constexpr int kWidth = 488;
// Three rows more below the buttons: paper and target, the printer's margin with "PDF öffnen"
// beside it, and the months.
constexpr int kHeight = 315 + 45 + 32 + 32;
constexpr int kChoiceRowY = 292;
constexpr int kMarginRowY = kChoiceRowY + 32;
constexpr int kMonthsRowY = kMarginRowY + 32;
constexpr int kChoiceHeight = 24;
constexpr int kFontHeight = 16;
constexpr int kKindsWithA5 = 7;  // the appointment planners are printed on A5

ControlSpec Make(int id, ControlKind kind, std::string text, int x, int y, int w, int h) {
    const bool tab = kind == ControlKind::Edit;  // only the edits take the focus with Tab
    return {id, kind, std::move(text), x, y, w, h, tab};
}

std::string OnOff(bool on) { return std::string(on ? kOn : kOff); }

std::string_view PaperItem(PlannerPaper paper) {
    namespace ps = printer_settings;
    switch (paper) {
        case PlannerPaper::TwoOnA4:
            return ps::kPaperTwoOnA4;
        case PlannerPaper::TwoOnA4Duplex:
            return ps::kPaperTwoOnA4Duplex;
        case PlannerPaper::Tablet:
            return ps::kPaperTablet;
        case PlannerPaper::A5:
            break;
    }
    return ps::kPaperA5;
}

PlannerPaper PaperOfItem(std::string_view item) {
    namespace ps = printer_settings;
    if (item == ps::kPaperTwoOnA4) return PlannerPaper::TwoOnA4;
    if (item == ps::kPaperTwoOnA4Duplex) return PlannerPaper::TwoOnA4Duplex;
    if (item == ps::kPaperTablet) return PlannerPaper::Tablet;
    return PlannerPaper::A5;
}

std::string ShiftText(double alignment) { return NumText(alignment - 25) + " mm"; }

// A month field: 0 when empty, the month 1..12, or -1 for anything else.
double MonthOfField(const std::string& text) {
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) return 0;
    const double month = Val(text);
    return IsNumberText(text) && CalendarSpan::IsMonth(month) ? month : -1;
}

}  // namespace

WindowSpec PrinterSettingsWindowSpec(int screenWidth, int screenHeight, bool planner) {
    using K = ControlKind;
    namespace ps = printer_settings;
    WindowSpec layout;
    layout.number = ps::kWindowNumber;
    layout.caption = "Druckereinstellung";
    layout.x = screenWidth / 2 - 225;
    layout.y = screenHeight / 2 - 157;
    layout.width = kWidth;
    layout.height = kHeight;
    layout.fontHeight = kFontHeight;
    layout.controls = {
        Make(ps::kHorizontalBar, K::HScrollBar, "", 250, 20, 100, 20),
        Make(101, K::Static, "Horizontale Ausrichtung", 80, 20, 170, 30),
        Make(102, K::Static, "Vertikale Ausrichtung", 180, 50, 170, 30),
        Make(ps::kVerticalBar, K::VScrollBar, "", 330, 40, 20, 90),
        Make(ps::kHorizontalShift, K::Static, "10 mm", 365, 20, 50, 20),
        Make(ps::kVerticalShift, K::Static, "10 mm", 365, 80, 50, 20),
        Make(ps::kStandardFormat, K::RadioButton, "Format DIN A4", 20, 90, 300, 25),
        Make(ps::kOwnFormat, K::RadioButton, "eigenes Format", 20, 120, 125, 25),
        Make(205, K::Edit, "", 150, 120, 30, 20),
        Make(114, K::Static, "*", 190, 120, 12, 20),
        Make(206, K::Edit, "", 210, 120, 30, 20),
        Make(115, K::Static, "mm", 250, 120, 50, 20),
        // Right of the vertical bar, below the vertical shift: the bar reaches down to 130.
        Make(116, K::Static, "Fotos bis", 353, 120, 60, 20),
        Make(ps::kPhotoPpi, K::Edit, "", 414, 120, 34, 20),
        Make(117, K::Static, "dpi", 451, 120, 24, 20),
        Make(ps::kStatus, K::Status, "", 20, 150, 220, 30),
        Make(109, K::Static, "Seitenanzahl", 20, 190, 80, 30),
        Make(ps::kCopies, K::Edit, "", 100, 190, 60, 20),
        Make(ps::kColour, K::CheckBox, "Farbdruck", 290, 160, 180, 20),
        Make(ps::kHolidays, K::CheckBox, "Feiertage drucken", 290, 190, 180, 20),
        Make(ps::kBiorhythm, K::CheckBox, "Biorhythmus einbinden", 290, 220, 180, 20),
        Make(110, K::Static, "Geburtstag", 20, 220, 70, 30),
        Make(202, K::Edit, "", 100, 220, 20, 20),
        Make(111, K::Static, "Monat", 130, 220, 40, 30),
        Make(203, K::Edit, "", 180, 220, 20, 20),
        Make(112, K::Static, "Jahr", 210, 220, 35, 30),
        Make(204, K::Edit, "", 242, 220, 35, 20),
        Make(ps::kTestCorner, K::PushButton, "Testeck 2*2cm", 20, 250, 110, 30),
        Make(ps::kCancel, K::PushButton, "Abbruch", 160, 250, 110, 30),
        Make(ps::kOk, K::PushButton, "Ok", 300, 250, 110, 30),
    };
    if (planner) {
        layout.controls.push_back(
            Make(ps::kPaperLabel, K::Static, "Papier", 20, kChoiceRowY + 2, 55, 20));
        layout.controls.push_back(
            Make(ps::kPaperChoice, K::ComboBox,
                 std::string(ps::kPaperA5) + "|" + std::string(ps::kPaperTwoOnA4) + "|" +
                     std::string(ps::kPaperTwoOnA4Duplex) + "|" + std::string(ps::kPaperTablet),
                 75, kChoiceRowY, 200, kChoiceHeight));
    }
    layout.controls.push_back(
        Make(ps::kMarginLabel, K::Static, "Druckrand", 20, kMarginRowY + 2, 75, 20));
    layout.controls.push_back(Make(ps::kMargin, K::Edit, "", 100, kMarginRowY + 2, 34, 20));
    layout.controls.push_back(Make(ps::kMarginHint, K::Static, std::string(ps::kMarginHintText),
                                   140, kMarginRowY + 2, 180, 20));
    layout.controls.push_back(
        Make(ps::kMonthsLabel, K::Static, "Monate von", 20, kMonthsRowY + 2, 80, 20));
    layout.controls.push_back(Make(ps::kFirstMonth, K::Edit, "", 100, kMonthsRowY + 2, 30, 20));
    layout.controls.push_back(
        Make(ps::kMonthsToLabel, K::Static, "bis", 140, kMonthsRowY + 2, 30, 20));
    layout.controls.push_back(Make(ps::kLastMonth, K::Edit, "", 170, kMonthsRowY + 2, 30, 20));
    layout.controls.push_back(
        Make(ps::kTargetLabel, K::Static, "Ziel", 290, kChoiceRowY + 2, 35, 20));
    layout.controls.push_back(
        Make(ps::kTargetChoice, K::ComboBox,
             std::string(ps::kTargetPrinter) + "|" + std::string(ps::kTargetPdfFile), 325,
             kChoiceRowY, 120, kChoiceHeight));
    layout.controls.push_back(
        Make(ps::kOpenPdf, K::PushButton, "PDF öffnen", 335, kMarginRowY, 110, kChoiceHeight));
    return layout;
}

void FillPrinterSettings(WindowFields& fields, const Document& doc) {
    namespace ps = printer_settings;
    const ParameterTable& t = doc.table;
    fields.SetText(ps::kCopies, doc.CopyCount);
    fields.SetText(ps::kHorizontalShift, ShiftText(doc.HorizontalAlignment));
    fields.SetText(ps::kVerticalShift, ShiftText(doc.VerticalAlignment));
    fields.SetChecked(ps::kColour, doc.ColourOn());
    fields.SetChecked(ps::kHolidays, doc.HolidaysOn());
    fields.SetChecked(ps::kBiorhythm, doc.BiorhythmOn());
    const bool own = t.Slot(slot::kPageFormat) == "eigen";
    fields.SetChecked(ps::kStandardFormat, !own);
    fields.SetChecked(ps::kOwnFormat, own);
    fields.SetText(202, t.Slot(slot::kBirthDay));
    fields.SetText(203, t.Slot(slot::kBirthMonth));
    fields.SetText(204, t.Slot(slot::kBirthYear));
    fields.SetText(205, t.Slot(slot::kOwnWidth));
    fields.SetText(206, t.Slot(slot::kOwnHeight));
    fields.SetText(ps::kPhotoPpi, doc.holidayChoices.Entry(kPhotoPpiEntry));
    fields.SetText(ps::kMargin, doc.holidayChoices.Entry(kPrintMarginEntry));
    fields.SetText(ps::kPaperChoice,
                   PaperItem(PlannerPaperOf(doc.holidayChoices.Entry(kPlannerPaperEntry))));
    fields.SetText(ps::kTargetChoice,
                   doc.PrintTarget == ps::kTargetPdfFile ? ps::kTargetPdfFile : ps::kTargetPrinter);
    fields.SetText(ps::kStandardFormat, Val(t.Slot(slot::kCalendarKind)) > kKindsWithA5
                                            ? "Format DIN A5"
                                            : "Format DIN A4");
}

bool ReadPrinterSettings(const WindowFields& fields, Document& doc) {
    namespace ps = printer_settings;
    ParameterTable& t = doc.table;
    doc.CopyCount = fields.Text(ps::kCopies);
    doc.ColourPrinting = OnOff(fields.Checked(ps::kColour));
    doc.PrintHolidays = OnOff(fields.Checked(ps::kHolidays));
    t.SetSlot(slot::kBiorhythm, OnOff(fields.Checked(ps::kBiorhythm)));
    t.SetSlot(slot::kPageFormat, fields.Checked(ps::kOwnFormat) ? "eigen" : "an");
    t.SetSlot(slot::kBirthDay, fields.Text(202));
    t.SetSlot(slot::kBirthMonth, fields.Text(203));
    t.SetSlot(slot::kBirthYear, fields.Text(204));
    t.SetSlot(slot::kOwnWidth, fields.Text(205));
    t.SetSlot(slot::kOwnHeight, fields.Text(206));
    bool keptChanged = false;
    if (fields.Has(ps::kPaperChoice)) {
        const std::string paper(PlannerPaperEntryText(PaperOfItem(fields.Text(ps::kPaperChoice))));
        keptChanged = paper != doc.holidayChoices.Entry(kPlannerPaperEntry);
        doc.holidayChoices.SetEntry(kPlannerPaperEntry, paper);
    }
    doc.PrintTarget = fields.Text(ps::kTargetChoice) == ps::kTargetPdfFile
                          ? std::string(ps::kTargetPdfFile)
                          : std::string();
    doc.FirstMonth = fields.Has(ps::kFirstMonth) ? MonthOfField(fields.Text(ps::kFirstMonth)) : 0;
    doc.LastMonth = fields.Has(ps::kLastMonth) ? MonthOfField(fields.Text(ps::kLastMonth)) : 0;
    // Kept as typed; a text that names no margin prints the pages as they are.
    const std::string margin = fields.Text(ps::kMargin);
    if (margin != doc.holidayChoices.Entry(kPrintMarginEntry)) {
        doc.holidayChoices.SetEntry(kPrintMarginEntry, margin);
        keptChanged = true;
    }
    // Kept as typed; a text that names no resolution leaves the photos as they are.
    const std::string ppi = fields.Text(ps::kPhotoPpi);
    if (ppi == doc.holidayChoices.Entry(kPhotoPpiEntry)) return keptChanged;
    doc.holidayChoices.SetEntry(kPhotoPpiEntry, ppi);
    return true;
}

}  // namespace orvalo
