#include "render_options.h"

#include <algorithm>

#include "calendar/state_presets.h"
#include "document/number_text.h"
#include "layouts/photo_resolution.h"
#include "print/print_command.h"
#include "print/print_margin.h"

namespace orvalo {

namespace {

constexpr int kMinDpi = 10;
constexpr int kMaxDpi = 4800;
constexpr double kMaxScrollX = 640;
constexpr double kMaxScrollY = 400;

// A whole month 1..12 written as digits; 0 for anything else.
int MonthOfText(const std::string& text) {
    if (text.empty() || text.size() > 2 ||
        text.find_first_not_of("0123456789") != std::string::npos)
        return 0;
    const int month = std::stoi(text);
    return month >= 1 && month <= 12 ? month : 0;
}

bool IsNumber(const std::string& text) {
    return !text.empty() &&
           (Val(text) != 0 || text.find_first_not_of(" 0.+-") == std::string::npos);
}

}  // namespace

// One option a line: the option and its arguments, then from column 24 what it does, continued
// on lines indented as far.
const char* const kRenderUsage =
    "Aufruf: orvalo-render KALENDER.kal [Optionen]\n"
    "  --pdf DATEI.pdf      den Kalender in eine PDF-Datei drucken (beim\n"
    "                       Wandkalender beide Blattseiten)\n"
    "  --trace DATEI.txt    derselbe Lauf als Protokoll, ein Zeichenbefehl je Zeile\n"
    "  --preview            mit --png DATEI.png und/oder --trace DATEI.txt: die\n"
    "                       Vorschau statt des Drucks\n"
    "  --png DATEI.png      das Bild des Vorschaufensters (540 x 748)\n"
    "  --zoom 1|2|3         Vergrößerung der Vorschau (Vorgabe 2)\n"
    "  --scroll X Y         Bildlauf der Vorschau (0 bis 640, 0 bis 400)\n"
    "  --test-corner        mit --pdf/--trace: stattdessen die Seite mit dem Testeck\n"
    "  --dpi N              Auflösung des gedachten Druckers (Vorgabe 600)\n"
    "  --copies N           Anzahl der Ausdrucke, 1 bis 999 (Vorgabe 1)\n"
    "  --photo-ppi N        Fotos, die feiner als N Pixel je Zoll Papier (50 bis\n"
    "                       1200) drucken würden, für die PDF-Datei so fein\n"
    "                       verkleinern (Vorgabe: wie sie sind)\n"
    "  --days               eine Zeile je Datum, die Felder durch | getrennt:\n"
    "                       Datum Wochentag|Feiertag|Gedenktag|Notiz|Biorhythmus,\n"
    "                       dazu |Mondphase, wenn kalender.par die Mondphasen\n"
    "                       einschaltet\n"
    "  --save DATEI.kal     den geladenen Kalender neu schreiben\n"
    "  --import DATEI       vor allem anderen die Geburtstage (.vcf) oder Termine\n"
    "                       (.ics) der DATEI zu den Notizen nehmen; auch mehrmals\n"
    "  --par DATEI          Parameterdatei (Vorgabe: kalender.par im aktuellen\n"
    "                       Verzeichnis)\n"
    "  --state XX           die gesetzlichen Feiertage eines Bundeslandes für diesen\n"
    "                       Lauf markieren (BW, BY, ... oder eine Region: BY-EV,\n"
    "                       BY-A, SN-SORB, TH-EIC)\n"
    "  --start-month N      der Kalender beginnt für diesen Lauf mit Monat N (1 bis\n"
    "                       12), etwa 8 für ein Schuljahr von August bis Juli\n"
    "  --months A-B         nur die Monate A bis B drucken (ihre Nummer im Jahr:\n"
    "                       3-3 ist März, 11-2 November bis Februar in einem\n"
    "                       Kalender über den Jahreswechsel)\n"
    "  --paper a5|a4-2|a4-2-duplex|tablet\n"
    "                       die Planer auf eigenen A5-Seiten (Vorgabe) oder zu zweit\n"
    "                       je Seite auf A4, zum Schneiden und Stapeln oder für\n"
    "                       beidseitigen Druck über die kurze Kante, oder je eine\n"
    "                       Seite auf einem 10,3-Zoll-Tablet (157,8 x 210,4 mm)\n"
    "  --margin MM          jede Seite um ihre Mitte gerade so weit verkleinern,\n"
    "                       dass nichts näher als MM Millimeter (0 bis 30) am\n"
    "                       Papierrand und an der Schnittlinie steht (0: wie\n"
    "                       gezeichnet)\n"
    "  --help               diese Hilfe anzeigen und beenden\n"
    "  --version            die Version anzeigen und beenden\n";

std::optional<RenderOptions> ParseRenderOptions(const std::vector<std::string>& args,
                                                std::string& error) {
    RenderOptions o;
    auto fail = [&error](std::string message) -> std::optional<RenderOptions> {
        error = std::move(message);
        return std::nullopt;
    };
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&](std::string& into) {
            if (i + 1 >= args.size()) return false;
            into = args[++i];
            return true;
        };
        std::string v, w;
        if (a == "--pdf") {
            if (!value(o.pdf) || o.pdf.empty()) return fail("--pdf braucht einen Dateinamen.");
        } else if (a == "--trace") {
            if (!value(o.trace) || o.trace.empty())
                return fail("--trace braucht einen Dateinamen.");
        } else if (a == "--png") {
            if (!value(o.png) || o.png.empty()) return fail("--png braucht einen Dateinamen.");
        } else if (a == "--save") {
            if (!value(o.save) || o.save.empty()) return fail("--save braucht einen Dateinamen.");
        } else if (a == "--import") {
            if (!value(v) || v.empty()) return fail("--import braucht einen Dateinamen.");
            o.imports.push_back(v);
        } else if (a == "--par") {
            if (!value(o.par) || o.par.empty()) return fail("--par braucht einen Dateinamen.");
            o.parGiven = true;
        } else if (a == "--preview") {
            o.preview = true;
        } else if (a == "--test-corner") {
            o.testCorner = true;
        } else if (a == "--days") {
            o.days = true;
        } else if (a == "--zoom") {
            if (!value(v)) return fail("--zoom braucht 1, 2 oder 3.");
            if (v != "1" && v != "2" && v != "3")
                return fail("--zoom muss 1, 2 oder 3 sein, nicht " + v + ".");
            o.zoom = TruncToInt(Val(v));
        } else if (a == "--scroll") {
            if (!value(v) || !value(w) || !IsNumber(v) || !IsNumber(w))
                return fail("--scroll braucht zwei Zahlen X Y.");
            o.scrollX = std::clamp(Val(v), 0.0, kMaxScrollX);
            o.scrollY = std::clamp(Val(w), 0.0, kMaxScrollY);
        } else if (a == "--dpi") {
            if (!value(v) || !IsNumber(v)) return fail("--dpi braucht eine Zahl.");
            const int dpi = TruncToInt(Val(v));
            if (dpi < kMinDpi || dpi > kMaxDpi)
                return fail("--dpi muss zwischen " + std::to_string(kMinDpi) + " und " +
                            std::to_string(kMaxDpi) + " liegen.");
            o.dpi = dpi;
        } else if (a == "--copies") {
            if (!value(o.copies) || !CopyCountAccepted(o.copies))
                return fail("--copies muss eine Zahl von 1 bis 999 sein.");
        } else if (a == "--photo-ppi") {
            if (!value(o.photoPpi) || !PhotoPpiOfText(o.photoPpi))
                return fail("--photo-ppi muss eine ganze Zahl von " + std::to_string(kMinPhotoPpi) +
                            " bis " + std::to_string(kMaxPhotoPpi) + " sein.");
        } else if (a == "--paper") {
            if (!value(v)) return fail("--paper braucht a5, a4-2, a4-2-duplex oder tablet.");
            const std::optional<PlannerPaper> paper = PlannerPaperOfWord(v);
            if (!paper)
                return fail("--paper muss a5, a4-2, a4-2-duplex oder tablet sein, nicht " + v +
                            ".");
            o.paper = *paper;
        } else if (a == "--start-month") {
            if (!value(v)) return fail("--start-month braucht einen Monat von 1 bis 12.");
            o.startMonth = MonthOfText(v);
            if (o.startMonth == 0)
                return fail("--start-month muss ein Monat von 1 bis 12 sein, nicht " + v + ".");
        } else if (a == "--months") {
            if (!value(v)) return fail("--months braucht A-B, zwei Monate von 1 bis 12.");
            const std::size_t dash = v.find('-');
            const int first = dash == std::string::npos ? 0 : MonthOfText(v.substr(0, dash));
            const int last = dash == std::string::npos ? 0 : MonthOfText(v.substr(dash + 1));
            if (first == 0 || last == 0)
                return fail("--months muss A-B sein, zwei Monate von 1 bis 12, nicht " + v + ".");
            o.firstMonth = first;
            o.lastMonth = last;
        } else if (a == "--margin") {
            if (!value(o.margin) || !IsNumber(o.margin) || Val(o.margin) < 0 ||
                Val(o.margin) > kMaxPrintMarginMm)
                return fail("--margin muss eine Millimeterzahl von 0 bis " +
                            NumText(kMaxPrintMarginMm) + " sein.");
        } else if (a == "--state") {
            if (!value(o.state))
                return fail("--state braucht das Kürzel eines Bundeslandes: " + StateCodeList() +
                            ".");
            if (FindStatePreset(o.state) == nullptr)
                return fail("Unbekanntes Bundesland " + o.state +
                            "; gültig sind: " + StateCodeList() + ".");
        } else if (a.size() > 1 && a[0] == '-') {
            return fail("Unbekannte Option " + a + ".");
        } else if (o.input.empty()) {
            o.input = a;
        } else {
            return fail("Es ist mehr als eine Kalenderdatei angegeben.");
        }
    }
    if (o.input.empty()) return fail("Es ist keine Kalenderdatei angegeben.");
    if (o.preview && o.png.empty() && o.trace.empty())
        return fail("--preview braucht --png und/oder --trace.");
    if (!o.png.empty() && !o.preview) return fail("--png geht nur mit --preview.");
    if (o.preview && (!o.pdf.empty() || o.testCorner))
        return fail("--preview geht nicht zusammen mit --pdf oder --test-corner.");
    if (o.testCorner && o.pdf.empty() && o.trace.empty())
        return fail("--test-corner braucht --pdf und/oder --trace.");
    if (o.pdf.empty() && o.trace.empty() && o.png.empty() && o.save.empty() && !o.days)
        return fail("Nichts zu tun: bitte --pdf, --trace, --preview, --days oder --save angeben.");
    return o;
}

}  // namespace orvalo
