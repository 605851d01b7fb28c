#include "windows/printer_settings_window.h"

#include <string>

#include "calendar/calendar_span.h"
#include "document/number_text.h"
#include "layouts/photo_resolution.h"
#include "print/planner_paper.h"
#include "print/print_margin.h"
#include "windows/binding_table.h"

namespace orvalo {

namespace {

namespace ps = printer_settings;
using K = ControlKind;
using Row = Binding<Document>;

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
// The rows shown for the planners only.
constexpr unsigned kPlannerRows = 1;

std::string_view PaperItem(PlannerPaper paper) {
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
    if (item == ps::kPaperTwoOnA4) return PlannerPaper::TwoOnA4;
    if (item == ps::kPaperTwoOnA4Duplex) return PlannerPaper::TwoOnA4Duplex;
    if (item == ps::kPaperTablet) return PlannerPaper::Tablet;
    return PlannerPaper::A5;
}

std::string ShiftText(double alignment) { return NumText(alignment - 25) + " mm"; }

template <std::string Document::*Member>
constexpr Value<Document> Text() {
    return {[](const Document& d) { return d.*Member; },
            [](Document& d, const std::string& text) { d.*Member = text; }};
}

template <int N>
constexpr Value<Document> SlotText() {
    return {[](const Document& d) { return d.table.Slot(N); },
            [](Document& d, const std::string& text) { d.table.SetSlot(N, text); }};
}

template <int E>
constexpr Value<Document> EntryText() {
    return {[](const Document& d) { return d.holidayChoices.Entry(E); },
            [](Document& d, const std::string& text) { d.holidayChoices.SetEntry(E, text); }};
}

constexpr Value<Document> kPaper = {
    [](const Document& d) {
        return std::string(PaperItem(PlannerPaperOf(d.holidayChoices.Entry(kPlannerPaperEntry))));
    },
    [](Document& d, const std::string& item) {
        d.holidayChoices.SetEntry(kPlannerPaperEntry,
                                  std::string(PlannerPaperEntryText(PaperOfItem(item))));
    }};

constexpr Value<Document> kTarget = {
    [](const Document& d) {
        return std::string(d.PrintTarget == ps::kTargetPdfFile ? ps::kTargetPdfFile
                                                               : ps::kTargetPrinter);
    },
    [](Document& d, const std::string& item) {
        d.PrintTarget =
            item == ps::kTargetPdfFile ? std::string(ps::kTargetPdfFile) : std::string();
    }};

// A month field: 0 when empty, the month 1..12, or -1 for anything else, which the print
// refuses.
double MonthOfField(const std::string& text) {
    if (text.find_first_not_of(' ') == std::string::npos) return 0;
    const double month = Val(text);
    return IsNumberText(text) && CalendarSpan::IsMonth(month) ? month : -1;
}

// "Monate von … bis …" are read, never filled: the window opens with all months, and what was
// typed stays while it is open.
constexpr Value<Document> kFirstMonthTyped = {
    nullptr, [](Document& d, const std::string& text) { d.FirstMonth = MonthOfField(text); }};
constexpr Value<Document> kLastMonthTyped = {
    nullptr, [](Document& d, const std::string& text) { d.LastMonth = MonthOfField(text); }};

constexpr Value<Document> kHorizontalShiftText = {
    [](const Document& d) { return ShiftText(d.HorizontalAlignment); }, nullptr};
constexpr Value<Document> kVerticalShiftText = {
    [](const Document& d) { return ShiftText(d.VerticalAlignment); }, nullptr};

std::string PaperItems() {
    return std::string(ps::kPaperA5) + "|" + std::string(ps::kPaperTwoOnA4) + "|" +
           std::string(ps::kPaperTwoOnA4Duplex) + "|" + std::string(ps::kPaperTablet);
}

std::string TargetItems() {
    return std::string(ps::kTargetPrinter) + "|" + std::string(ps::kTargetPdfFile);
}

constexpr Switch kOnOff = {Switch::Test::Is, kOn, kOn, kOff};
constexpr std::string_view kOwnFormatWord = "eigen";

constexpr std::string_view kMonthsTip =
    "Nur diese Monate drucken, nach ihrer Nummer im Jahr (3 = März; in einem Schuljahr 11 bis 2: "
    "November bis Februar); leer: alle";
constexpr std::string_view kHorizontalTip =
    "Den Ausdruck waagerecht verschieben, um 1 mm je Schritt, wenn der Drucker ihn nicht "
    "gerade auf das Blatt bringt";
constexpr std::string_view kVerticalTip =
    "Den Ausdruck senkrecht verschieben, um 1 mm je Schritt, wenn der Drucker ihn nicht "
    "gerade auf das Blatt bringt";
constexpr std::string_view kOwnSizeTip = "Breite mal Höhe des eigenen Papierformats in mm";
constexpr std::string_view kPhotoTip =
    "Fotos höchstens so fein drucken, in Punkten je Zoll; leer: die Fotos, wie sie sind";
constexpr std::string_view kCopiesTip = "Wie oft der Kalender gedruckt wird";
constexpr std::string_view kMarginTip =
    "Der Rand in mm, den der Drucker nicht bedrucken kann: die Seiten werden so weit "
    "verkleinert; leer: die Seiten, wie sie sind";
constexpr std::string_view kBirthdayTip =
    "Der Geburtstag, für den der Biorhythmus gedruckt wird: Tag, Monat und Jahr";

constexpr Row kRows[] = {
    Row(ps::kHorizontalLabel, K::Static, "Horizontale Ausrichtung", {80, 20, 170, 30})
        .Tip(kHorizontalTip),
    Row(ps::kHorizontalBar, K::HScrollBar, {}, {250, 20, 100, 20})
        .Tip(kHorizontalTip)
        .Name("Horizontale Ausrichtung"),
    Row(ps::kHorizontalShift, K::Static, "10 mm", {365, 20, 50, 20})
        .Tip("Um so viel wird der Ausdruck waagerecht verschoben")
        .Bind(kHorizontalShiftText),
    Row(ps::kVerticalLabel, K::Static, "Vertikale Ausrichtung", {180, 50, 170, 30})
        .Tip(kVerticalTip),
    Row(ps::kVerticalBar, K::VScrollBar, {}, {330, 40, 20, 90})
        .Tip(kVerticalTip)
        .Name("Vertikale Ausrichtung"),
    Row(ps::kVerticalShift, K::Static, "10 mm", {365, 80, 50, 20})
        .Tip("Um so viel wird der Ausdruck senkrecht verschoben")
        .Bind(kVerticalShiftText),
    Row(ps::kStandardFormat, K::RadioButton, "Format DIN A4", {20, 90, 300, 25})
        .Key("D")
        .Tip("Das Papier des Kalenders: A4, bei den Terminplanern A5")
        .Bind(SlotText<slot::kPageFormat>(), {Switch::Test::IsNot, kOwnFormatWord, kOn, {}}),
    Row(ps::kOwnFormat, K::RadioButton, "eigenes Format", {20, 120, 125, 25})
        .Key("e")
        .Tip("Ein eigenes Papierformat, in den Feldern daneben Breite und Höhe in mm")
        .Bind(SlotText<slot::kPageFormat>(),
              {Switch::Test::Is, kOwnFormatWord, kOwnFormatWord, {}}),
    Row(ps::kOwnWidth, K::Edit, {}, {150, 120, 30, 20})
        .Tip(kOwnSizeTip)
        .Bind(SlotText<slot::kOwnWidth>())
        .Name("Breite des eigenen Formats"),
    Row(ps::kTimesLabel, K::Static, "*", {190, 120, 12, 20}).Tip(kOwnSizeTip),
    Row(ps::kOwnHeight, K::Edit, {}, {210, 120, 30, 20})
        .Tip(kOwnSizeTip)
        .Bind(SlotText<slot::kOwnHeight>())
        .Name("Höhe des eigenen Formats"),
    Row(ps::kMillimetreLabel, K::Static, "mm", {250, 120, 50, 20}).Tip(kOwnSizeTip),
    // Right of the vertical bar, below the vertical shift: the bar reaches down to 130.
    Row(ps::kPhotoLabel, K::Static, "Fotos bis", {353, 120, 60, 20}).Tip(kPhotoTip),
    Row(ps::kPhotoPpi, K::Edit, {}, {414, 120, 34, 20})
        .Tip(kPhotoTip)
        .Bind(EntryText<kPhotoPpiEntry>())
        .Name("Fotos bis dpi"),
    Row(ps::kDpiLabel, K::Static, "dpi", {451, 120, 24, 20}).Tip(kPhotoTip),
    Row(ps::kStatus, K::Status, {}, {20, 150, 220, 30})
        .Tip("Wie weit der Druck ist, und wohin er ging")
        .Name("Druckstand"),
    Row(ps::kCopiesLabel, K::Static, "Seitenanzahl", {20, 190, 80, 30}).Tip(kCopiesTip),
    Row(ps::kCopies, K::Edit, {}, {100, 190, 60, 20})
        .Tip(kCopiesTip)
        .Bind(Text<&Document::CopyCount>())
        .Name("Seitenanzahl"),
    Row(ps::kBirthdayLabel, K::Static, "Geburtstag", {20, 220, 70, 30}).Tip(kBirthdayTip),
    Row(ps::kBirthDay, K::Edit, {}, {100, 220, 20, 20})
        .Tip(kBirthdayTip)
        .Bind(SlotText<slot::kBirthDay>())
        .Name("Geburtstag Tag"),
    Row(ps::kBirthMonthLabel, K::Static, "Monat", {130, 220, 40, 30}).Tip(kBirthdayTip),
    Row(ps::kBirthMonth, K::Edit, {}, {180, 220, 20, 20})
        .Tip(kBirthdayTip)
        .Bind(SlotText<slot::kBirthMonth>())
        .Name("Geburtstag Monat"),
    Row(ps::kBirthYearLabel, K::Static, "Jahr", {210, 220, 35, 30}).Tip(kBirthdayTip),
    Row(ps::kBirthYear, K::Edit, {}, {242, 220, 35, 20})
        .Tip(kBirthdayTip)
        .Bind(SlotText<slot::kBirthYear>())
        .Name("Geburtstag Jahr"),
    Row(ps::kColour, K::CheckBox, "Farbdruck", {290, 160, 180, 20})
        .Key("F")
        .Tip("In Farbe drucken: Sonn- und Feiertage rot")
        .Bind(Text<&Document::ColourPrinting>(), kOnOff),
    Row(ps::kHolidays, K::CheckBox, "Feiertage drucken", {290, 190, 180, 20})
        .Key("g")
        .Tip("Die Namen der Feiertage und Gedenktage in den Kalender drucken")
        .Bind(Text<&Document::PrintHolidays>(), kOnOff),
    Row(ps::kBiorhythm, K::CheckBox, "Biorhythmus einbinden", {290, 220, 180, 20})
        .Key("B")
        .Tip("Biorhythmus-Balken für den Geburtstag links unten in jeden Tag drucken")
        .Bind(SlotText<slot::kBiorhythm>(), kOnOff),
    Row(ps::kTestCorner, K::PushButton, "Testeck 2*2cm", {20, 250, 110, 30})
        .Key("T")
        .Tip("Eine Testseite mit einer 2 cm großen Ecke drucken, um die Ausrichtung zu prüfen"),
    Row(ps::kCancel, K::PushButton, "Abbruch", {160, 250, 110, 30})
        .Key("A")
        .Tip("Schließen, ohne zu drucken; das Eingegebene bleibt erhalten"),
    Row(ps::kOk, K::PushButton, "Ok", {300, 250, 110, 30}).Key("O").Tip("Den Kalender drucken"),
    Row(ps::kPaperLabel, K::Static, "Papier", {20, kChoiceRowY + 2, 55, 20})
        .Tip("Die Terminplaner auf A5 drucken, oder zwei A5-Seiten auf ein A4-Blatt")
        .When(kPlannerRows),
    Row(ps::kPaperChoice, K::ComboBox, {}, {75, kChoiceRowY, 200, kChoiceHeight})
        .Tip("Die Terminplaner auf A5 drucken, oder zwei A5-Seiten auf ein A4-Blatt")
        .Bind(kPaper)
        .Name("Papier")
        .Items(PaperItems)
        .When(kPlannerRows),
    Row(ps::kTargetLabel, K::Static, "Ziel", {290, kChoiceRowY + 2, 35, 20})
        .Tip("Auf den Drucker drucken oder in eine PDF-Datei"),
    Row(ps::kTargetChoice, K::ComboBox, {}, {325, kChoiceRowY, 120, kChoiceHeight})
        .Tip("Auf den Drucker drucken oder in eine PDF-Datei")
        .Bind(kTarget)
        .Name("Ziel")
        .Items(TargetItems),
    Row(ps::kMarginLabel, K::Static, "Druckrand", {20, kMarginRowY + 2, 75, 20}).Tip(kMarginTip),
    Row(ps::kMargin, K::Edit, {}, {100, kMarginRowY + 2, 34, 20})
        .Tip(kMarginTip)
        .Bind(EntryText<kPrintMarginEntry>())
        .Name("Druckrand"),
    Row(ps::kMarginHint, K::Static, ps::kMarginHintText, {140, kMarginRowY + 2, 180, 20})
        .Tip(kMarginTip),
    Row(ps::kOpenPdf, K::PushButton, "PDF öffnen", {335, kMarginRowY, 110, kChoiceHeight})
        .Key("P")
        .Tip("Die PDF-Datei des letzten Drucks im Programm des Desktops dafür öffnen"),
    Row(ps::kMonthsLabel, K::Static, "Monate von", {20, kMonthsRowY + 2, 80, 20}).Tip(kMonthsTip),
    Row(ps::kFirstMonth, K::Edit, {}, {100, kMonthsRowY + 2, 30, 20})
        .Tip(kMonthsTip)
        .Bind(kFirstMonthTyped)
        .Name("Monate von"),
    Row(ps::kMonthsToLabel, K::Static, "bis", {140, kMonthsRowY + 2, 30, 20}).Tip(kMonthsTip),
    Row(ps::kLastMonth, K::Edit, {}, {170, kMonthsRowY + 2, 30, 20})
        .Tip(kMonthsTip)
        .Bind(kLastMonthTyped)
        .Name("Monate bis"),
};

}  // namespace

WindowSpec PrinterSettingsWindowSpec(int screenWidth, int screenHeight, bool planner) {
    WindowSpec layout;
    layout.number = ps::kWindowNumber;
    layout.caption = "Druckereinstellung";
    layout.x = screenWidth / 2 - 225;
    layout.y = screenHeight / 2 - 157;
    layout.width = kWidth;
    layout.height = kHeight;
    layout.fontHeight = kFontHeight;
    AddControls<Document>(layout, kRows, planner ? kPlannerRows : 0);
    layout.defaultId = ps::kOk;
    layout.escapeId = ps::kCancel;
    layout.closeId = ps::kCancel;
    return layout;
}

void FillPrinterSettings(WindowFields& fields, const Document& doc) {
    FillFrom<Document>(kRows, fields, doc);
    fields.SetText(ps::kStandardFormat, Val(doc.table.Slot(slot::kCalendarKind)) > kKindsWithA5
                                            ? "Format DIN A5"
                                            : "Format DIN A4");
}

bool ReadPrinterSettings(const WindowFields& fields, Document& doc) {
    const std::string keptPaper = doc.holidayChoices.Entry(kPlannerPaperEntry);
    const std::string keptPpi = doc.holidayChoices.Entry(kPhotoPpiEntry);
    const std::string keptMargin = doc.holidayChoices.Entry(kPrintMarginEntry);
    // All months unless the window names some.
    doc.FirstMonth = 0;
    doc.LastMonth = 0;
    ReadInto<Document>(kRows, fields, doc);
    return keptPaper != doc.holidayChoices.Entry(kPlannerPaperEntry) ||
           keptPpi != doc.holidayChoices.Entry(kPhotoPpiEntry) ||
           keptMargin != doc.holidayChoices.Entry(kPrintMarginEntry);
}

}  // namespace orvalo
