// Every printed product, filled the way a family fills it (long notes on holidays and ordinary
// days, a heading and a bottom line longer than any page and holding a line break, biorhythm
// bars), must give pages a reader trusts: everything on the page, no text on another text, no
// text through a biorhythm bar or a thick rule, no line-break character in a drawn text.
//
// The drawing is recorded, and each text's ink rectangle worked out from it: its glyphs' tight
// outline bounds, measured with the fonts the printer uses.

#include <gtest/gtest.h>

#include <QFontMetricsF>
#include <QRectF>
#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "fonts/freetype_text_measurer.h"
#include "layouts/layout_for_kind.h"
#include "layouts/picture_files.h"
#include "output/recording_canvas.h"
#include "platform_qt/cell_font.h"
#include "print/null_job_services.h"
#include "print/print_command.h"
#include "print/virtual_page.h"
#include "support/calendar_document.h"
#include "support/overloaded.h"

namespace orvalo {
namespace {

// Inclusive device rectangle.
struct Area {
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    bool Overlaps(const Area& o) const { return x1 < o.x2 && o.x1 < x2 && y1 < o.y2 && o.y1 < y2; }
};

std::string Describe(const Area& a) {
    std::ostringstream out;
    out << "(" << a.x1 << ", " << a.y1 << ")-(" << a.x2 << ", " << a.y2 << ")";
    return out.str();
}

struct DrawnText {
    std::string text;
    Area ink;
};

// What a text must not cross: a thick line or a filled shape (biorhythm bars, marks).
struct Obstacle {
    std::string what;
    Area ink;
};

// A text crosses an obstacle when their inks overlap deeper than this across both axes (device
// units): the tip of a descender that touches the edge of the planner's header rule, on the
// 600-dpi page a tenth of a millimetre, is no text through a rule.
constexpr double kTouch = 0.2 / 25.4 * 600;

bool Crosses(const Area& text, const Area& o) {
    const double depthX = std::min(text.x2, o.x2) - std::max(text.x1, o.x1);
    const double depthY = std::min(text.y2, o.y2) - std::max(text.y1, o.y1);
    return depthX > kTouch && depthY > kTouch;
}

// A page's drawing as the checks below see it.
struct InkPage {
    std::vector<DrawnText> texts;
    std::vector<Obstacle> obstacles;
    // Every coordinate any primitive was drawn at, with what drew it.
    std::vector<std::pair<std::string, Area>> extents;
};

struct InkedPrint {
    DeviceInfo device;
    std::vector<InkPage> pages;
};

Area Spanned(int x1, int y1, int x2, int y2) {
    return {static_cast<double>(std::min(x1, x2)), static_cast<double>(std::min(y1, y2)),
            static_cast<double>(std::max(x1, x2)), static_cast<double>(std::max(y1, y2))};
}

// A line's or box's outline widened by half the pen on every side.
Area Inked(Area a, int pen) {
    const double half = pen / 2.0;
    return {a.x1 - half, a.y1 - half, a.x2 + half, a.y2 + half};
}

// The glyphs' tight bounds, measured with the fonts the printer uses and placed as the canvas
// places the cell: its top-left corner at (x, y) in the text's direction.
Area InkOf(const TextOp& t, int logPixelsY, CellFontCache& fonts) {
    const CellFont f = t.font.stock
                           ? fonts.System(logPixelsY)
                           : fonts.Create(t.font.face, t.font.height, t.font.weight, t.font.angle);
    const QRectF r = QFontMetricsF(f.Reference()).tightBoundingRect(ToQString(t.text));
    const double s = f.Scale();
    const double ascent = f.Ascent();
    const double left = r.left() * s, right = r.right() * s;
    const double top = r.top() * s, bottom = r.bottom() * s;  // from the baseline, y down
    const double x = t.x, y = t.y;
    switch (f.Angle()) {
        case font_angle::kDown:  // runs toward +y, glyph tops toward +x
            return {x - ascent - bottom, y + left, x - ascent - top, y + right};
        case font_angle::kUpsideDown:  // runs toward -x, glyphs upside down
            return {x - right, y - ascent - bottom, x - left, y - ascent - top};
        default:
            return {x + left, y + ascent + top, x + right, y + ascent + bottom};
    }
}

// What the checks need of a recorded page, in drawing order: each text with its ink, the
// obstacles, and the extent of every primitive.
InkPage InkOf(const RecordedPage& page, int logPixelsY, CellFontCache& fonts) {
    InkPage ink;
    const Overloaded add{
        [&](const TextOp& t) {
            const Area a = InkOf(t, logPixelsY, fonts);
            ink.texts.push_back({t.text, a});
            ink.extents.emplace_back("text \"" + t.text + "\"", a);
        },
        [&](const LineOp& l) {
            const Area a = Spanned(l.x1, l.y1, l.x2, l.y2);
            ink.extents.emplace_back("line", a);
            if (l.pen >= 2)
                ink.obstacles.push_back({"line of pen " + std::to_string(l.pen), Inked(a, l.pen)});
        },
        [&](const FrameOp& f) {
            ink.extents.emplace_back("frame",
                                     Area{static_cast<double>(f.x1), static_cast<double>(f.y1),
                                          static_cast<double>(f.x2), static_cast<double>(f.y2)});
        },
        [&](const BoxOp& b) {
            const Area a = Spanned(b.x1, b.y1, b.x2, b.y2);
            ink.extents.emplace_back("box", a);
            ink.obstacles.push_back({"box", Inked(a, b.pen)});
        },
        [&](const PolygonOp& polygon) {
            Area a{1e9, 1e9, -1e9, -1e9};
            for (const DevicePoint& p : polygon.points) {
                a.x1 = std::min<double>(a.x1, p.x);
                a.y1 = std::min<double>(a.y1, p.y);
                a.x2 = std::max<double>(a.x2, p.x);
                a.y2 = std::max<double>(a.y2, p.y);
            }
            ink.extents.emplace_back("polygon", a);
            ink.obstacles.push_back({"polygon", a});
        },
        [&](const BitmapOp& b) {
            ink.extents.emplace_back("bitmap",
                                     Area{static_cast<double>(std::min(b.x, b.x + b.w)),
                                          static_cast<double>(std::min(b.y, b.y + b.h)),
                                          static_cast<double>(std::max(b.x, b.x + b.w) - 1),
                                          static_cast<double>(std::max(b.y, b.y + b.h) - 1)});
        },
        [](const FontOp&) {},
        [](const PenOp&) {},
        [](const ColourOp&) {},
        [](const FillOp&) {},
        [](const ClipOp&) {},
    };
    for (const DrawingOp& op : page.drawing.ops) std::visit(add, op);
    return ink;
}

// The print command at the printer's usual resolution, measured as the printer measures.
InkedPrint Print(Document& doc) {
    const DeviceInfo device = VirtualPrinterPage(doc.CalendarKindValue(), 600);
    Recording rec;
    FreeTypeTextMeasurer measurer;
    RecordingPrinter printer(rec, device, measurer);
    NullJobServices services;
    PictureState pictures;
    PrintJob job;
    doc.FirstMonth = 0;
    doc.LastMonth = 0;
    RunPrintCommand(doc, job, OutputTargets{&printer, nullptr}, services, LayoutForKind(pictures),
                    nullptr);
    InkedPrint print{device, {}};
    CellFontCache fonts;
    for (const RecordedPage& page : rec.pages)
        print.pages.push_back(InkOf(page, device.logPixelsY, fonts));
    if (print.pages.back().extents.empty()) print.pages.pop_back();
    return print;
}

constexpr std::string_view kLongNote = "Geburtstag von Großtante Hildegard im Seniorenheim";

std::string DayInfos() {
    std::string infos;
    auto add = [&infos](std::string_view date, std::string_view text) {
        infos += std::string(date) + " " + std::string(text) + "\r\n";
    };
    // Holidays and ordinary days, dates that exist only in leap years or never, and the last
    // days of December.
    for (std::string_view date :
         {"1.1", "6.1", "14.2", "28.2", "29.2", "30.2", "10.3", "31.3", "1.4", "31.4", "1.5",
          "17.6", "3.10", "24.12", "25.12", "26.12", "30.12", "31.12"})
        add(date, kLongNote);
    add("15.5", "Zahnarzt");
    // A month with a note on every day fills two columns of a planner's month title page, with
    // the wide labels "11.11." and "24.11.".
    for (int d = 1; d <= 30; ++d)
        add(std::to_string(d) + ".11", d % 3 == 0 ? std::string(kLongNote) : "Training");
    return infos;
}

Document FamilyCalendar(int kind, int year, bool biorhythm) {
    return test::CalendarDocument(kind, year)
        .Heading(
            "Familienkalender der Großfamilie Berger-Hildebrandt aus Oberammergau\r\nmit allen "
            "Geburtstagen, Jubiläen und Feiertagen des ganzen Jahres")
        .BottomLine(
            "Zeile eins\r\nZeile zwei: ein gutes und gesundes neues Jahr wünscht Ihnen die "
            "ganze Familie Berger-Hildebrandt mit Kindern und Enkeln")
        .DayInfo(DayInfos())
        .Birthday()
        .Biorhythm(biorhythm)
        .Colour(true)
        .Holidays(true)
        .EveryHolidayChosen();
}

// The first few faults of one kind on a page, so that one fault does not hide behind a
// thousand lines.
constexpr int kFaultsShown = 5;

void CheckPage(const InkedPrint& rec, std::size_t pageIndex, int& faults) {
    const InkPage& page = rec.pages[pageIndex];
    const std::string where = "page " + std::to_string(pageIndex + 1) + ": ";
    auto fault = [&faults](const std::string& message) {
        if (++faults <= kFaultsShown) ADD_FAILURE() << message;
    };
    const double right = rec.device.widthPx - 1;
    const double bottom = rec.device.heightPx - 1;
    for (const auto& [what, a] : page.extents) {
        if (a.x1 < 0 || a.y1 < 0 || a.x2 > right || a.y2 > bottom)
            fault(where + what + " at " + Describe(a) + " leaves the page");
    }
    for (const DrawnText& t : page.texts) {
        if (t.text.find_first_of("\r\n") != std::string::npos)
            fault(where + "line break drawn in \"" + t.text + "\"");
        for (const Obstacle& o : page.obstacles) {
            if (Crosses(t.ink, o.ink))
                fault(where + "\"" + t.text + "\" " + Describe(t.ink) + " crosses the " + o.what +
                      " at " + Describe(o.ink));
        }
    }
    for (std::size_t i = 0; i < page.texts.size(); ++i) {
        for (std::size_t j = i + 1; j < page.texts.size(); ++j) {
            const DrawnText& a = page.texts[i];
            const DrawnText& b = page.texts[j];
            if (a.ink.Overlaps(b.ink))
                fault(where + "\"" + a.text + "\" " + Describe(a.ink) + " overlaps \"" + b.text +
                      "\" " + Describe(b.ink));
        }
    }
}

struct Product {
    int kind;
    int year;
};

TEST(PrintedPageFit, EveryProductStaysOnItsPagesWithoutTextsThroughEachOther) {
    // 2026 starts on a Thursday; 2028 is a leap year starting on a Saturday.
    const Product products[] = {{1, 2026}, {1, 2028}, {2, 2026},  {2, 2028}, {3, 2026}, {3, 2028},
                                {4, 2026}, {4, 2028}, {5, 2026},  {5, 2028}, {8, 2026}, {8, 2028},
                                {9, 2026}, {9, 2028}, {10, 2026}, {10, 2028}};
    for (const Product& p : products) {
        for (bool biorhythm : {true, false}) {
            SCOPED_TRACE("kind " + std::to_string(p.kind) + ", " + std::to_string(p.year) +
                         ", biorhythm " + test::OnOff(biorhythm));
            Document doc = FamilyCalendar(p.kind, p.year, biorhythm);
            const InkedPrint rec = Print(doc);
            ASSERT_FALSE(rec.pages.empty());
            int faults = 0;
            for (std::size_t i = 0; i < rec.pages.size(); ++i) CheckPage(rec, i, faults);
            EXPECT_EQ(faults, 0) << "faults in all (the first " << kFaultsShown << " above)";
        }
    }
}

}  // namespace
}  // namespace orvalo
