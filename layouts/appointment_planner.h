#pragma once

#include "output/print_job.h"

namespace orvalo {

void PrintAppointmentPlanner(PrintRun& run);

}  // namespace orvalo
