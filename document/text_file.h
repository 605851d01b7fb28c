#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace orvalo {

// Line-based text as the document files hold it: CR LF or LF line ends on reading, CR LF on
// writing, the character set of file_charset.h.

// The lines of a decoded text, front to back, without their line ends; past the end it gives
// empty lines. A last line without a line end counts as a line. Lines are views into the
// text, so a reader that needs only the first few lines never splits the rest.
class LineCursor {
  public:
    explicit LineCursor(std::string_view text) : text_(text) {}
    bool AtEnd() const { return next_ >= text_.size(); }
    std::string_view Next();
    void Skip(int count);

  private:
    std::string_view text_;
    std::size_t next_ = 0;
};

// Every line followed by CR LF, encoded for the file.
std::string TextFileBytes(const std::vector<std::string>& lines);

// A value that must stay on one line: every CR LF, lone CR and lone LF becomes one blank.
std::string SingleLine(std::string_view text);

}  // namespace orvalo
