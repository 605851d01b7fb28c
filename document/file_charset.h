#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace orvalo {

// The character set of the calendar and parameter files. Texts in memory are UTF-8; on disk
// they are windows-1252 as long as that can hold them, otherwise the whole file is UTF-8.

enum class FileCharset { Windows1252, Utf8 };

// Bytes that are valid UTF-8 with at least one non-ASCII character are read as UTF-8 (an
// initial byte-order mark is dropped); all other bytes as windows-1252, where the five codes
// without a character (0x81 0x8D 0x8F 0x90 0x9D) become U+0081 ... U+009D.
std::string DecodeFileBytes(std::string_view bytes);

// The text of a whole file: a byte-order mark of UTF-16 or UTF-32 tells that encoding (an
// editor may save so), all other bytes go through DecodeFileBytes. Nothing when the bytes do
// not hold the text their mark claims.
std::optional<std::string> DecodeFileText(std::string_view bytes);

struct EncodedText {
    std::string bytes;
    FileCharset charset = FileCharset::Windows1252;
};

// windows-1252 when every character has a code there and the bytes read back as the same
// text; UTF-8 otherwise (so a windows-1252 text that happens to be valid UTF-8, or one that
// starts like a byte-order mark, is not misread). A UTF-8 text that itself starts with U+FEFF
// gets a mark in front, so the reader's dropping of the mark keeps its own.
EncodedText EncodeFileText(std::string_view text);

}  // namespace orvalo
