#pragma once

#include "output/print_job.h"

namespace orvalo {

void PrintAddressRegister(PrintRun& run);

}  // namespace orvalo
