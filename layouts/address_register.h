#pragma once

#include "print/print_job.h"

namespace orvalo {

// The register's 24 pages; each is a view of the planner's copy (from 1), and its letter
// links to it.
void PrintAddressRegister(PrintRun& run, int copy = 1);

}  // namespace orvalo
