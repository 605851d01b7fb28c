#pragma once

#include "print/print_job.h"

namespace orvalo {

void PrintAppointmentPlanner(PrintRun& run);

}  // namespace orvalo
