#pragma once

#include "output/print_job.h"

namespace orvalo {

void PrintWallHalfYearCalendar(PrintRun& run);

}  // namespace orvalo
