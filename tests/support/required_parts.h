#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <string_view>

namespace orvalo::test {

// Tests that drive a real part of the system (a print server, a virtual display, a mounted
// file system) skip with the reason where that part cannot run. CI sets
// ORVALO_REQUIRE_ALL_TESTS=1, so there a missing part fails the run instead of hiding.
inline bool AllPartsRequired() {
    const char* value = std::getenv("ORVALO_REQUIRE_ALL_TESTS");
    return value != nullptr && std::string_view(value) == "1";
}

// Whether a command of that name is on the PATH.
inline bool OnPath(const std::string& tool) {
    return std::system(("command -v " + tool + " >/dev/null 2>&1").c_str()) == 0;
}

}  // namespace orvalo::test

// Skips the current test with the reason, or fails it when every part is required.
#define ORVALO_SKIP_MISSING_PART(reason)                                                \
    do {                                                                                \
        if (::orvalo::test::AllPartsRequired()) GTEST_FAIL() << "required: " << reason; \
        GTEST_SKIP() << reason;                                                         \
    } while (false)
