#pragma once

#include "print/print_job.h"

namespace orvalo {

void PrintWallHalfYearCalendar(PrintRun& run);

}  // namespace orvalo
