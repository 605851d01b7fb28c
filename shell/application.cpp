#include "shell/application.h"

namespace orvalo {

// Not implemented yet.
int RunApplication(int, char**) { return 0; }

}  // namespace orvalo
