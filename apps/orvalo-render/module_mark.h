#pragma once

#include "build_identity.h"

namespace orvalo {

// The first member of every module's table: a module belongs to the tool of its build, made
// from the same sources with the same settings (kBuildIdentity, a digest of both); a module
// of any other build, an older one of the same version included, is refused. It stays the
// first member and a text, so that the mark of any build can be read.
struct ModuleMark {
    const char* build = nullptr;
};

inline constexpr ModuleMark kThisBuild{kBuildIdentity};

}  // namespace orvalo
