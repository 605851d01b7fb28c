#pragma once

namespace orvalo {

// Starts the program: start document, parameter file, main window, event loop. Returns the
// process exit status when the program ends.
int RunApplication(int argc, char** argv);

}  // namespace orvalo
