#include "layouts/appointment_planner.h"

namespace orvalo {

// Not laid out yet.
void PrintAppointmentPlanner(PrintRun&) {}

}  // namespace orvalo
