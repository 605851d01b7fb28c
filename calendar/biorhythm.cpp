#include "calendar/biorhythm.h"

namespace orvalo {

// Not implemented yet.
double ElapsedDays(const Birthday&, const CurrentDate&) { return 0; }
BiorhythmValues Biorhythm(const Birthday&, const CurrentDate&) { return {15, 15, 15, 15}; }

}  // namespace orvalo
