#include "private_runtime_dir.h"

#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace orvalo {

namespace {

// A fresh private folder under base; empty when base takes none (missing, no folder,
// read-only, full).
std::string MakeFolderIn(const std::string& base) {
    if (base.empty()) return {};
    std::string pattern = base + (base.back() == '/' ? "" : "/") + "orvalo-render-XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr) return {};
    return pattern;
}

}  // namespace

PrivateRuntimeDir::PrivateRuntimeDir() {
    if (std::getenv("XDG_RUNTIME_DIR") != nullptr) return;
    // TMPDIR is the user's word for where temporary files go, but a stale value (a folder
    // since removed, a file) must not stop the run: /tmp is there on every system.
    if (const char* tmpdir = std::getenv("TMPDIR")) path_ = MakeFolderIn(tmpdir);
    if (path_.empty()) path_ = MakeFolderIn("/tmp");
    if (!path_.empty()) ::setenv("XDG_RUNTIME_DIR", path_.c_str(), 1);
}

PrivateRuntimeDir::~PrivateRuntimeDir() {
    if (path_.empty()) return;
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

}  // namespace orvalo
