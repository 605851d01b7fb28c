#include "layouts/address_register.h"

namespace orvalo {

// Not laid out yet.
void PrintAddressRegister(PrintRun&) {}

}  // namespace orvalo
