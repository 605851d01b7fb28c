#pragma once

#include "output/print_job.h"

namespace orvalo {

void PrintDeskHalfYearCalendar(PrintRun& run);

}  // namespace orvalo
