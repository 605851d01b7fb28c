#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "document/text_file.h"

namespace orvalo {

// Slots 14 and 16 hold several lines of text but are stored as an entry of file lines ended
// by a line "-1". The rule is stated beside the writer.

// Appends the entry's file lines, end line included.
void AppendMultiLineEntry(std::vector<std::string>& lines, std::string_view text);

// Reads everything up to the end line; at the end of the file, whatever was there.
std::string ReadMultiLineEntry(LineCursor& cursor);

}  // namespace orvalo
