#pragma once

#include "output/print_job.h"

namespace orvalo {

void PrintPocketCalendar(PrintRun& run);

}  // namespace orvalo
