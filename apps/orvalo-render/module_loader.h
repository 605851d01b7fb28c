#pragma once

#include <string>

#include "module_mark.h"

namespace orvalo {

// A module's file beside the tool in the build tree, or in the package's own library folder
// beside the tool's folder once installed; empty when neither holds it.
std::string ModulePath(const char* file);

// Loads the module and asks its entry for its table; nullptr, after saying why on stderr,
// when the module is missing, does not load or belongs to another build. needed says what
// the run cannot do without it.
const ModuleMark* OpenModule(const char* file, const char* entry, const char* needed);

// Whether a module the run needed could not be opened: its outputs lack what it would have
// done, so the run fails.
bool ModuleFailed();

}  // namespace orvalo
