#pragma once

#include <string>

namespace orvalo {

// Qt asks for a private runtime folder and warns on stderr when the session has none; the
// tool then brings one of its own, so that it prints nothing but its own messages. The folder
// is made in TMPDIR, or in /tmp when TMPDIR names no folder that takes one; when neither does,
// the run goes on without it (Qt only warns). Nothing here throws.
class PrivateRuntimeDir {
  public:
    PrivateRuntimeDir();
    ~PrivateRuntimeDir();
    PrivateRuntimeDir(const PrivateRuntimeDir&) = delete;
    PrivateRuntimeDir& operator=(const PrivateRuntimeDir&) = delete;

    // The folder made, empty when none was needed or none could be made.
    const std::string& Path() const { return path_; }

  private:
    std::string path_;
};

}  // namespace orvalo
