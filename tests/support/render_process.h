#pragma once

#include <string>
#include <utility>
#include <vector>

namespace orvalo::test {

// What a run of the real orvalo-render gave back; the outputs byte for byte.
struct RenderRun {
    bool finished = false;  // false: killed after the time-out
    int exitCode = -1;      // -1 when it did not exit normally
    std::string out;
    std::string err;
};

// Runs orvalo-render with args in workingDir (empty: the test's own), with the given
// variables added to the test's environment and the unset ones taken out of it.
RenderRun RunRender(const std::vector<std::string>& args, const std::string& workingDir = {},
                    const std::vector<std::pair<std::string, std::string>>& environment = {},
                    const std::vector<std::string>& unset = {});

// The same for a copy of orvalo-render at program.
RenderRun RunRenderAt(const std::string& program, const std::vector<std::string>& args,
                      const std::string& workingDir = {},
                      const std::vector<std::pair<std::string, std::string>>& environment = {});

}  // namespace orvalo::test
