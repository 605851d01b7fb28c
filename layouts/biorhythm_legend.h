#pragma once

#include "print/print_job.h"

namespace orvalo {

// Which way the legend's text runs on the sheet.
enum class LegendDirection { Right, Left, Down };

// The biorhythm legend at (x, y), moved by `start` device units along its direction: with
// colour printing its five pieces one after the other, each in its bar's colour and starting
// where the previous one ended; otherwise the whole line once in black.
void DrawBiorhythmLegend(PrintRun& run, double x, double y, LegendDirection direction,
                         double start = 0);

}  // namespace orvalo
