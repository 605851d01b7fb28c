#include "layouts/biorhythm_legend.h"

#include <array>

namespace orvalo {

namespace {

void PutAlong(PrintRun& run, double x, double y, LegendDirection direction, double along,
              std::string_view text) {
    if (direction == LegendDirection::Down) {
        run.Text(x, y, text, 0, along);
    } else {
        run.Text(x, y, text, along);
    }
}

}  // namespace

void DrawBiorhythmLegend(PrintRun& run, double x, double y, LegendDirection direction,
                         double start) {
    if (!run.doc.ColourOn()) {
        PutAlong(run, x, y, direction, start, legend::kFull);
        return;
    }
    constexpr std::array<Rgb, 5> kPieceColours = {colour::kBlack, colour::kBiorhythm[0],
                                                  colour::kBiorhythm[1], colour::kBiorhythm[2],
                                                  colour::kBiorhythm[3]};
    const double sign = direction == LegendDirection::Left ? -1 : 1;
    double along = start;
    for (std::size_t i = 0; i < legend::kPieces.size(); ++i) {
        run.Colour(kPieceColours[i]);
        PutAlong(run, x, y, direction, along, legend::kPieces[i]);
        along += sign * run.Width(legend::kPieces[i]);
    }
}

}  // namespace orvalo
