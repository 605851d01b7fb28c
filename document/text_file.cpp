#include "document/text_file.h"

#include "document/file_charset.h"

namespace orvalo {

std::string_view LineCursor::Next() {
    if (AtEnd()) return {};
    std::size_t end = text_.find('\n', next_);
    const std::size_t after = end == std::string_view::npos ? text_.size() : end + 1;
    if (end == std::string_view::npos) end = text_.size();
    std::size_t length = end - next_;
    if (length > 0 && text_[end - 1] == '\r') --length;
    const std::string_view line = text_.substr(next_, length);
    next_ = after;
    return line;
}

void LineCursor::Skip(int count) {
    for (int i = 0; i < count && !AtEnd(); ++i) Next();
}

std::string TextFileBytes(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) {
        text += line;
        text += "\r\n";
    }
    return EncodeFileText(text).bytes;
}

std::string SingleLine(std::string_view text) {
    std::string line;
    line.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r' || c == '\n') {
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
            line += ' ';
        } else {
            line += c;
        }
    }
    return line;
}

}  // namespace orvalo
