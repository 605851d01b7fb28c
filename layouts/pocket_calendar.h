#pragma once

#include "print/print_job.h"

namespace orvalo {

void PrintPocketCalendar(PrintRun& run);

}  // namespace orvalo
