#pragma once

#include <cstdio>
#include <string>

namespace orvalo {

// A message of orvalo-render on stderr.
inline void Complain(const std::string& message) {
    std::fprintf(stderr, "orvalo-render: %s\n", message.c_str());
}

}  // namespace orvalo
