#include "windows/main_window.h"

#include <array>
#include <string>

#include "calendar/calendar_span.h"
#include "document/number_text.h"

namespace orvalo {

namespace {

constexpr int kWidth = 638;
// One line more below the buttons, for the status line.
constexpr int kStatusY = 446;
constexpr int kStatusHeight = 22;
constexpr int kHeight = 479 + kStatusHeight + 4;
constexpr int kFontHeight = 18;
constexpr int kRadioWidth = 300;
constexpr int kRadioHeight = 25;
constexpr int kButtonY = 410;
constexpr int kButtonHeight = 30;
constexpr int kPictureFieldWidth = 100;
constexpr int kPictureFieldHeight = 20;
constexpr int kPictureRowTop = 220;
constexpr int kPictureRowStep = 30;
constexpr int kFirstHalfLabelX = 330;
constexpr int kFirstHalfFieldX = 365;
constexpr int kSecondHalfLabelX = 485;
constexpr int kSecondHalfFieldX = 520;
constexpr int kMonthLabelWidth = 35;
constexpr int kMonthLabelHeight = 25;
constexpr int kFirstSlot = 1;
constexpr int kLastSlot = 16;
constexpr int kStartMonthLabelX = 163;
constexpr int kStartMonthLabelWidth = 53;
constexpr int kStartMonthFieldX = 217;
constexpr int kStartMonthFieldWidth = 22;
constexpr int kFirstKind = 1;
constexpr int kLastKind = 10;

constexpr std::array<const char*, 12> kMonthLabels = {"Jan", "Feb", "Mär", "Apr", "Mai", "Jun",
                                                      "Jul", "Aug", "Sep", "Okt", "Nov", "Dez"};

ControlSpec Static(std::string text, int x, int y, int w, int h) {
    return {0, ControlKind::Static, std::move(text), x, y, w, h, false};
}

ControlSpec Radio(int kind, std::string text, int x, int y) {
    return {main_window::kKindRadioBase + kind,
            ControlKind::RadioButton,
            std::move(text),
            x,
            y,
            kRadioWidth,
            kRadioHeight,
            false};
}

ControlSpec Button(int id, std::string text, int x, int w) {
    return {id, ControlKind::PushButton, std::move(text), x, kButtonY, w, kButtonHeight, false};
}

ControlSpec Field(int id, ControlKind kind, int x, int y, int w, int h) {
    return {id, kind, "", x, y, w, h, true};
}

}  // namespace

WindowSpec MainWindowSpec(ScreenSize screen) {
    WindowSpec layout;
    layout.number = window::kMain;
    layout.caption = "Orvalo Planer Version 1.02";
    layout.x = screen.width / 2 - 319;
    layout.y = screen.height / 2 - 239;
    layout.width = kWidth;
    layout.height = kHeight;
    layout.fontHeight = kFontHeight;

    // Creation order is the tab order of the fields: 201..212, 215, 216, 214, 213, 217.
    auto& c = layout.controls;
    c.push_back(Static("BMP-Bildpfade für Monatskalender:", 330, 190, 360, 20));
    c.push_back(Radio(1, "Wandhalbjahreskalender A4 - 2 Seiten", 10, 40));
    c.push_back(Radio(2, "Tischhalbjahreskalender A5 - klappbar", 10, 70));
    c.push_back(Radio(3, "Taschenkalender ohne Tagesinfos", 10, 100));
    c.push_back(Radio(4, "Monatskalender mit Bildern 12 Seiten", 10, 130));
    c.push_back(Radio(8, "Terminplaner - Woche/Seite", 340, 40));
    c.push_back(Radio(9, "Terminplaner - 4 Tage/Seite", 340, 70));
    c.push_back(Radio(10, "Terminplaner - 1 Tag/Seite", 340, 100));
    c.push_back(Button(main_window::kLoad, "Laden", 10, 87));
    c.push_back(Button(main_window::kSave, "Speichern", 100, 87));
    c.push_back(Button(main_window::kPrint, "Drucken", 190, 87));
    c.push_back(Button(main_window::kPreview, "Anzeige", 370, 87));
    c.push_back(Button(main_window::kOptions, "Optionen", 460, 87));
    c.push_back(Button(main_window::kEnd, "Ende", 550, 70));
    c.push_back(Static("Kalenderjahr:", 10, 10, 100, 20));
    for (int m = 0; m < 12; ++m) {
        const int x = m < 6 ? kFirstHalfLabelX : kSecondHalfLabelX;
        const int y = kPictureRowTop + (m % 6) * kPictureRowStep;
        c.push_back(Static(kMonthLabels[static_cast<std::size_t>(m)], x, y, kMonthLabelWidth,
                           kMonthLabelHeight));
    }
    for (int m = 0; m < 12; ++m) {
        const int x = m < 6 ? kFirstHalfFieldX : kSecondHalfFieldX;
        const int y = kPictureRowTop + (m % 6) * kPictureRowStep;
        c.push_back(
            Field(201 + m, ControlKind::Edit, x, y, kPictureFieldWidth, kPictureFieldHeight));
    }
    c.push_back(Field(main_window::kHeadingField, ControlKind::Edit, 340, 10, 240, 20));
    c.push_back(Static("Text unten", 10, 190, 90, 20));
    c.push_back(Field(main_window::kBottomLineField, ControlKind::Edit, 110, 190, 200, 20));
    c.push_back(Static("Überschrift:", 240, 10, 90, 20));
    c.push_back(Static("Tagesinfo: tag. monat info  (Strg Return)", 10, 220, 310, 25));
    c.push_back(Field(main_window::kDayInfoField, ControlKind::EditMultiLine, 10, 250, 310, 140));
    c.push_back(Field(main_window::kYearField, ControlKind::EditRight, 120, 10, 40, 20));
    c.push_back({main_window::kStatusLine, ControlKind::Status, "", 10, kStatusY, 610,
                 kStatusHeight, false});
    // Between the year and the heading; last in the tab order, after the year.
    c.push_back(Static("Beginn", kStartMonthLabelX, 10, kStartMonthLabelWidth, 20));
    c.push_back(Field(main_window::kStartMonthField, ControlKind::EditRight, kStartMonthFieldX, 10,
                      kStartMonthFieldWidth, 20));
    return layout;
}

void FillMainWindow(WindowFields& fields, const ParameterTable& table) {
    for (int n = kFirstSlot; n <= kLastSlot; ++n) fields.SetText(200 + n, table.Slot(n));
    const double kind = Val(table.Slot(slot::kCalendarKind));
    for (int k = kFirstKind; k <= kLastKind; ++k)
        fields.SetChecked(main_window::kKindRadioBase + k, kind == k);
    if (table.Slot(slot::kCalendarKind).empty())
        fields.SetChecked(main_window::kKindRadioBase + 1, true);
}

void ReadMainWindow(const WindowFields& fields, ParameterTable& table) {
    for (int n = kFirstSlot; n <= kLastSlot; ++n) table.SetSlot(n, fields.Text(200 + n));
    for (int k = kFirstKind; k <= kLastKind; ++k) {
        const int id = main_window::kKindRadioBase + k;
        if (fields.Has(id) && fields.Checked(id)) table.SetSlot(slot::kCalendarKind, NumText(k));
    }
}

void FillStartMonth(WindowFields& fields, const Document& doc) {
    fields.SetText(main_window::kStartMonthField,
                   NumText(CalendarSpan(0, doc.StartMonth).StartMonth()));
}

void ReadStartMonth(const WindowFields& fields, Document& doc) {
    if (!fields.Has(main_window::kStartMonthField)) return;
    const std::string text = fields.Text(main_window::kStartMonthField);
    if (text.find_first_not_of(' ') == std::string::npos) {
        doc.StartMonth = 1;
        return;
    }
    // Any other text is kept as 0: January for everything that reads it, refused by the print.
    const double month = Val(text);
    doc.StartMonth = IsNumberText(text) && CalendarSpan::IsMonth(month) ? month : 0;
}

}  // namespace orvalo
