#include "windows/main_window.h"

#include <filesystem>
#include <string>

#include "calendar/calendar_span.h"
#include "document/number_text.h"
#include "windows/binding_table.h"

namespace orvalo {

namespace {

namespace mw = main_window;
using K = ControlKind;
using Row = Binding<ParameterTable>;

constexpr std::string_view kCaption = "Orvalo Planer Version 1.02";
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
constexpr int kPictureRowTop = 220;
constexpr int kPictureRowStep = 30;

// Month m (0..11) of the picture files: its label and its field.
constexpr Place MonthLabel(int m) {
    return {m < 6 ? 330 : 485, kPictureRowTop + (m % 6) * kPictureRowStep, 35, 25};
}
constexpr Place MonthField(int m) {
    return {m < 6 ? 365 : 520, kPictureRowTop + (m % 6) * kPictureRowStep, 100, 20};
}
constexpr Place LeftRadio(int row) { return {10, 40 + row * 30, kRadioWidth, kRadioHeight}; }
constexpr Place RightRadio(int row) { return {340, 40 + row * 30, kRadioWidth, kRadioHeight}; }
constexpr Place Button(int x, int width) { return {x, kButtonY, width, kButtonHeight}; }

template <int N>
constexpr Value<ParameterTable> SlotText() {
    return {[](const ParameterTable& t) { return t.Slot(N); },
            [](ParameterTable& t, const std::string& text) { t.SetSlot(N, text); }};
}

constexpr Value<ParameterTable> kKindSlot = SlotText<slot::kCalendarKind>();

// The radio button of a kind: checked when slot 20 holds its number, and read back as it.
constexpr Switch KindSwitch(std::string_view kind) {
    return {Switch::Test::IsNumber, kind, kind, {}};
}

constexpr std::string_view kPictureTip =
    "Bilddatei des Monats für die Bildkalender: jedes Bild geht (BMP, JPEG, PNG, GIF, TIFF, "
    "WebP)";
constexpr std::string_view kPicturesTip =
    "Die Bilder der Bildkalender, eines je Monat: jede Bilddatei geht (BMP, JPEG, PNG, GIF, "
    "TIFF, WebP), nicht nur BMP";
constexpr std::string_view kYearTip = "Das Jahr, für das der Kalender gedruckt wird";
constexpr std::string_view kHeadingTip = "Die Überschrift über dem Kalender";
constexpr std::string_view kStartMonthTip =
    "Der Monat, mit dem der Kalender beginnt (1 bis 12): 8 druckt ein Schuljahr von August bis "
    "Juli";
constexpr std::string_view kBottomTip = "Der Text am unteren Rand des Kalenders";
constexpr std::string_view kDayInfoTip =
    "Eine Zeile je Datum: „tag. monat info“, z. B. „24.12. Bescherung bei Oma“; eine neue "
    "Zeile mit Strg+Return. Termine (.ics) und Geburtstage (.vcf) kommen hinein, wenn man ihre "
    "Dateien hierher zieht.";

// In reading order, which is the tab order: the top row, the products, the texts, the
// pictures, the buttons.
constexpr Row kRows[] = {
    Row(0, K::Static, "Kalenderjahr:", {10, 10, 100, 20}).Tip(kYearTip),
    Row(mw::kYearField, K::EditRight, {}, {120, 10, 40, 20})
        .Tip(kYearTip)
        .Bind(SlotText<slot::kYear>())
        .Name("Kalenderjahr"),
    Row(0, K::Static, "Beginn", {163, 10, 53, 20}).Tip(kStartMonthTip),
    // Kept in the document beside the table: filled and read by FillStartMonth and
    // ReadStartMonth.
    Row(mw::kStartMonthField, K::EditRight, {}, {217, 10, 22, 20})
        .Tip(kStartMonthTip)
        .Name("Beginn"),
    Row(0, K::Static, "Überschrift:", {240, 10, 90, 20}).Tip(kHeadingTip),
    Row(mw::kHeadingField, K::Edit, {}, {340, 10, 240, 20})
        .Tip(kHeadingTip)
        .Bind(SlotText<slot::kHeading>())
        .Name("Überschrift"),
    Row(351, K::RadioButton, "Wandhalbjahreskalender A4 - 2 Seiten", LeftRadio(0))
        .Key("W")
        .Tip("Zwei A4-Blätter für die Wand: Januar bis Juni und Juli bis Dezember")
        .Bind(kKindSlot, KindSwitch("1")),
    Row(352, K::RadioButton, "Tischhalbjahreskalender A5 - klappbar", LeftRadio(1))
        .Key("T")
        .Tip("Ein A4-Blatt, zu einem stehenden Zelt mit zwei A5-Seiten gefaltet")
        .Bind(kKindSlot, KindSwitch("2")),
    Row(353, K::RadioButton, "Taschenkalender ohne Tagesinfos", LeftRadio(2))
        .Key("c")
        .Tip("Fünf Jahreskarten je Seite, zum Ausschneiden")
        .Bind(kKindSlot, KindSwitch("3")),
    Row(354, K::RadioButton, "Monatskalender mit Bildern 12 Seiten", LeftRadio(3))
        .Key("M")
        .Tip("Ein A4-Blatt je Monat mit dem Bild des Monats")
        .Bind(kKindSlot, KindSwitch("4")),
    Row(358, K::RadioButton, "Terminplaner - Woche/Seite", RightRadio(0))
        .Key("h")
        .Tip("Terminplaner mit einer Woche je A5-Seite und Adressverzeichnis")
        .Bind(kKindSlot, KindSwitch("8")),
    Row(359, K::RadioButton, "Terminplaner - 4 Tage/Seite", RightRadio(1))
        .Key("4")
        .Tip("Terminplaner mit vier Tagen je A5-Seite und Adressverzeichnis")
        .Bind(kKindSlot, KindSwitch("9")),
    Row(360, K::RadioButton, "Terminplaner - 1 Tag/Seite", RightRadio(2))
        .Key("1")
        .Tip("Terminplaner mit einem Tag je A5-Seite und Adressverzeichnis")
        .Bind(kKindSlot, KindSwitch("10")),
    Row(355, K::RadioButton, "Zweimonatskalender mit Bildern", RightRadio(3))
        .Key("Z")
        .Tip("Ein A4-Blatt je zwei Monate, jeder Monat mit seinem Bild")
        .Bind(kKindSlot, KindSwitch("5")),
    Row(0, K::Static, "Text unten", {10, 190, 90, 20}).Tip(kBottomTip),
    Row(mw::kBottomLineField, K::Edit, {}, {110, 190, 200, 20})
        .Tip(kBottomTip)
        .Bind(SlotText<slot::kBottomLine>())
        .Name("Text unten"),
    Row(0, K::Static, "Tagesinfo: tag. monat info  (Strg Return)", {10, 220, 310, 25})
        .Tip(kDayInfoTip),
    Row(mw::kDayInfoField, K::EditMultiLine, {}, {10, 250, 310, 140})
        .Tip(kDayInfoTip)
        .Bind(SlotText<slot::kDayInfo>())
        .Name("Tagesinfo"),
    Row(0, K::Static, "BMP-Bildpfade für Monatskalender:", {330, 190, 360, 20}).Tip(kPicturesTip),
    Row(0, K::Static, "Jan", MonthLabel(0)).Tip(kPictureTip),
    Row(mw::kPictureFieldBase + 1, K::Edit, {}, MonthField(0))
        .Tip(kPictureTip)
        .Bind(SlotText<1>())
        .Name("Bild Januar"),
    Row(0, K::Static, "Feb", MonthLabel(1)).Tip(kPictureTip),
    Row(mw::kPictureFieldBase + 2, K::Edit, {}, MonthField(1))
        .Tip(kPictureTip)
        .Bind(SlotText<2>())
        .Name("Bild Februar"),
    Row(0, K::Static, "Mär", MonthLabel(2)).Tip(kPictureTip),
    Row(mw::kPictureFieldBase + 3, K::Edit, {}, MonthField(2))
        .Tip(kPictureTip)
        .Bind(SlotText<3>())
        .Name("Bild März"),
    Row(0, K::Static, "Apr", MonthLabel(3)).Tip(kPictureTip),
    Row(mw::kPictureFieldBase + 4, K::Edit, {}, MonthField(3))
        .Tip(kPictureTip)
        .Bind(SlotText<4>())
        .Name("Bild April"),
    Row(0, K::Static, "Mai", MonthLabel(4)).Tip(kPictureTip),
    Row(mw::kPictureFieldBase + 5, K::Edit, {}, MonthField(4))
        .Tip(kPictureTip)
        .Bind(SlotText<5>())
        .Name("Bild Mai"),
    Row(0, K::Static, "Jun", MonthLabel(5)).Tip(kPictureTip),
    Row(mw::kPictureFieldBase + 6, K::Edit, {}, MonthField(5))
        .Tip(kPictureTip)
        .Bind(SlotText<6>())
        .Name("Bild Juni"),
    Row(0, K::Static, "Jul", MonthLabel(6)).Tip(kPictureTip),
    Row(mw::kPictureFieldBase + 7, K::Edit, {}, MonthField(6))
        .Tip(kPictureTip)
        .Bind(SlotText<7>())
        .Name("Bild Juli"),
    Row(0, K::Static, "Aug", MonthLabel(7)).Tip(kPictureTip),
    Row(mw::kPictureFieldBase + 8, K::Edit, {}, MonthField(7))
        .Tip(kPictureTip)
        .Bind(SlotText<8>())
        .Name("Bild August"),
    Row(0, K::Static, "Sep", MonthLabel(8)).Tip(kPictureTip),
    Row(mw::kPictureFieldBase + 9, K::Edit, {}, MonthField(8))
        .Tip(kPictureTip)
        .Bind(SlotText<9>())
        .Name("Bild September"),
    Row(0, K::Static, "Okt", MonthLabel(9)).Tip(kPictureTip),
    Row(mw::kPictureFieldBase + 10, K::Edit, {}, MonthField(9))
        .Tip(kPictureTip)
        .Bind(SlotText<10>())
        .Name("Bild Oktober"),
    Row(0, K::Static, "Nov", MonthLabel(10)).Tip(kPictureTip),
    Row(mw::kPictureFieldBase + 11, K::Edit, {}, MonthField(10))
        .Tip(kPictureTip)
        .Bind(SlotText<11>())
        .Name("Bild November"),
    Row(0, K::Static, "Dez", MonthLabel(11)).Tip(kPictureTip),
    Row(mw::kPictureFieldBase + 12, K::Edit, {}, MonthField(11))
        .Tip(kPictureTip)
        .Bind(SlotText<12>())
        .Name("Bild Dezember"),
    Row(mw::kLoad, K::PushButton, "Laden", Button(10, 87))
        .Key("L")
        .Tip("Eine Kalenderdatei (.kal) öffnen"),
    Row(mw::kSave, K::PushButton, "Speichern", Button(100, 87))
        .Key("S")
        .Tip("Den Kalender in eine Kalenderdatei (.kal) speichern"),
    Row(mw::kPrint, K::PushButton, "Drucken", Button(190, 87))
        .Key("D")
        .Tip("Die Druckereinstellung öffnen, von dort wird gedruckt"),
    Row(mw::kPreview, K::PushButton, "Anzeige", Button(370, 87))
        .Key("A")
        .Tip("Den Kalender am Bildschirm ansehen"),
    Row(mw::kOptions, K::PushButton, "Optionen", Button(460, 87))
        .Key("O")
        .Tip("Feiertage, eigene Tage und was ein Tag zeigt, wählen"),
    Row(mw::kEnd, K::PushButton, "Ende", Button(550, 70)).Key("E").Tip("Das Programm beenden"),
    Row(mw::kStatusLine, K::Status, {}, {10, kStatusY, 610, kStatusHeight})
        .Tip("Was die letzten abgelegten Dateien gebracht haben, und welches Datum zweimal "
             "steht")
        .Name("Statuszeile"),
};

}  // namespace

std::string MainWindowCaption(std::string_view calendarFile, bool unsaved) {
    std::string caption(kCaption);
    const std::string name = std::filesystem::path(calendarFile).filename().string();
    if (!name.empty()) caption += " – " + name;
    if (unsaved) caption += name.empty() ? " – *" : "*";
    return caption;
}

WindowSpec MainWindowSpec(ScreenSize screen) {
    WindowSpec layout;
    layout.number = window::kMain;
    layout.caption = std::string(kCaption);
    layout.x = screen.width / 2 - 319;
    layout.y = screen.height / 2 - 239;
    layout.width = kWidth;
    layout.height = kHeight;
    layout.fontHeight = kFontHeight;
    AddControls<ParameterTable>(layout, kRows);
    // No button is preselected and Escape ends nothing; the close box asks "Programm
    // beenden?" as "Ende" does.
    layout.closeId = mw::kEnd;
    return layout;
}

void FillMainWindow(WindowFields& fields, const ParameterTable& table) {
    FillFrom<ParameterTable>(kRows, fields, table);
    if (table.Slot(slot::kCalendarKind).empty())
        fields.SetChecked(mw::kKindRadioBase + static_cast<int>(CalendarKind::WallHalfYear), true);
}

void ReadMainWindow(const WindowFields& fields, ParameterTable& table) {
    ReadInto<ParameterTable>(kRows, fields, table);
}

void FillStartMonth(WindowFields& fields, const Document& doc) {
    fields.SetText(mw::kStartMonthField, NumText(CalendarSpan(0, doc.StartMonth).StartMonth()));
}

void ReadStartMonth(const WindowFields& fields, Document& doc) {
    if (!fields.Has(mw::kStartMonthField)) return;
    const std::string text = fields.Text(mw::kStartMonthField);
    if (text.find_first_not_of(' ') == std::string::npos) {
        doc.StartMonth = 1;
        return;
    }
    // Any other text is kept as 0: January for everything that reads it, refused by the print.
    const double month = Val(text);
    doc.StartMonth = IsNumberText(text) && CalendarSpan::IsMonth(month) ? month : 0;
}

}  // namespace orvalo
