#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "document/calendar_file.h"

namespace orvalo {

// Line-based text files as the document files use them: CR LF or LF line ends on reading,
// CR LF on writing, the character set of file_charset.h.

// Missing when there is no such file, Failed when it cannot be read (a directory, no
// permission); lines stays empty then. A last line without a line end counts as a line.
FileResult ReadTextLines(const std::string& path, std::vector<std::string>& lines);

// Writes every line followed by CR LF, atomically: on failure the old file stays as it was.
FileResult WriteTextLines(const std::string& path, const std::vector<std::string>& lines);

// A value that must stay on one line: every CR LF, lone CR and lone LF becomes one blank.
std::string SingleLine(std::string_view text);

}  // namespace orvalo
