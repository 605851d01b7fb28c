#pragma once

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace orvalo::test {

// A file's bytes; empty when it cannot be read.
inline std::string ReadAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace orvalo::test
