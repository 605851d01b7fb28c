#pragma once

#include "print/print_job.h"

namespace orvalo {

void PrintDeskHalfYearCalendar(PrintRun& run);

}  // namespace orvalo
