#pragma once

#include <string>

namespace orvalo {

// Starts the program: start document, parameter file, main window, event loop. With a start
// file, its folder becomes the current directory and the program starts on it instead of
// "default.kal". Returns the process exit status when the program ends.
int RunApplication(const char* programName, const std::string& startFile);

}  // namespace orvalo
