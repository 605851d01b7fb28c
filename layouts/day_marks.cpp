#include "layouts/day_marks.h"

#include <algorithm>

#include "layouts/text_fit.h"

namespace orvalo {

std::string_view MoonSymbol(std::string_view phase) {
    if (phase == MoonPhaseName(MoonPhase::Neumond)) return "\u25CF";
    if (phase == MoonPhaseName(MoonPhase::ErstesViertel)) return "\u25D0";
    if (phase == MoonPhaseName(MoonPhase::Vollmond)) return "\u25CB";
    if (phase == MoonPhaseName(MoonPhase::LetztesViertel)) return "\u25D1";
    return {};
}

std::string NoteAtRowStart(const DayRecord& day) {
    std::vector<const DayRange*> continued;
    for (const DayRange* r : day.ranges)
        if (!r->BeginsOn(day.day, day.month)) continued.push_back(r);
    return NoteWithRanges(day.note, continued);
}

int MoonSymbolWidth(PrintRun& run, std::string_view symbol, double heightTenths, int angle) {
    run.Font(kMoonSymbolFace, heightTenths, font_weight::kNormal, angle);
    return run.Width(symbol);
}

void DrawMoonSymbol(PrintRun& run, std::string_view symbol, double x, double y, double heightTenths,
                    int angle, double dxDevice, double dyDevice) {
    if (symbol.empty()) return;
    run.Font(kMoonSymbolFace, heightTenths, font_weight::kNormal, angle);
    run.Colour(colour::kBlack);
    run.Text(x, y, symbol, dxDevice, dyDevice);
}

RoomBesideMoon ShareRoomWithMoon(const PrintRun& run, int room, int symbolWidth) {
    const int at = std::max(0, room - symbolWidth);
    return {std::max(0, at - run.job.mapping.FontHeight(kTextGap)), at};
}

void DrawRangeBar(PrintRun& run, double x1, double y1, double x2, double y2, double penTenths,
                  int penAfter) {
    run.Colour(kRangeBar);
    run.Pen(std::max(1, run.job.mapping.FontHeight(penTenths)));
    run.Line(x1, y1, x2, y2);
    run.Pen(penAfter);
    run.Colour(colour::kBlack);
}

}  // namespace orvalo
