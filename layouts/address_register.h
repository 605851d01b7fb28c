#pragma once

#include "print/print_job.h"

namespace orvalo {

void PrintAddressRegister(PrintRun& run);

}  // namespace orvalo
