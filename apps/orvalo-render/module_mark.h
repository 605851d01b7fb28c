#pragma once

#include <cstddef>

#include "document/document.h"

namespace orvalo {

// The first member of every module's table: a module belongs to the tool of its version,
// built from the same headers; a module of another version, or of another shape of the
// document, is refused.
struct ModuleMark {
    const char* version = nullptr;
    std::size_t documentSize = 0;
};

inline constexpr ModuleMark kThisBuild{ORVALO_VERSION, sizeof(Document)};

}  // namespace orvalo
