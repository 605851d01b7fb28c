#include "document/file_charset.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace orvalo {
namespace {

TEST(DecodeFileBytes, ChoosesUtf8OnlyForValidUtf8WithNonAscii) {
    struct Case {
        std::string bytes;
        std::string text;
    };
    const Case cases[] = {
        {"Januar", "Januar"},
        {"M\xE4rz", "März"},      // windows-1252 umlaut
        {"M\xC3\xA4rz", "März"},  // the same in UTF-8
        {"\xEF\xBB\xBF"
         "1.4",
         "1.4"},                  // a UTF-8 mark is no part of the text
        {"\x80 5", "€ 5"},        // 0x80 is the euro sign
        {"\xC3\xA4\xE4", "Ã¤ä"},  // one invalid byte: all windows-1252
        {"\xC0\x80", "À€"},       // overlong form is no UTF-8
        {"abc\xC3", "abcÃ"},      // cut sequence at the end
        {"\x81\x8D\x8F\x90\x9D", "\u0081\u008D\u008F\u0090\u009D"},
        {std::string("a\0b", 3), std::string("a\0b", 3)},
    };
    for (const Case& c : cases) EXPECT_EQ(DecodeFileBytes(c.bytes), c.text) << c.bytes;
}

TEST(EncodeFileText, PrefersWindows1252AndFallsBackToUtf8) {
    struct Case {
        std::string text;
        std::string bytes;
        FileCharset charset;
    };
    const Case cases[] = {
        {"Januar\r\n", "Januar\r\n", FileCharset::Windows1252},
        {"Grüße € „x“",
         "Gr\xFC\xDF"
         "e \x80 \x84x\x93",
         FileCharset::Windows1252},
        {"\u0081\u009D", "\x81\x9D", FileCharset::Windows1252},
        {"Łódź", "Łódź", FileCharset::Utf8},  // no windows-1252 code for Ł
        {"→", "→", FileCharset::Utf8},
        {"\u0080", "\u0080", FileCharset::Utf8},  // C1 control without a code
        // As windows-1252 these bytes would read back as "ä"; only UTF-8 keeps the text.
        {"Ã¤", "Ã¤", FileCharset::Utf8},
    };
    for (const Case& c : cases) {
        const EncodedText encoded = EncodeFileText(c.text);
        EXPECT_EQ(encoded.bytes, c.bytes) << c.text;
        EXPECT_EQ(encoded.charset, c.charset) << c.text;
        EXPECT_EQ(DecodeFileBytes(encoded.bytes), c.text);
    }
}

// Texts whose first bytes would look like a byte-order mark in the file.
TEST(EncodeFileText, TextsThatStartLikeAMarkReadBackWhole) {
    struct Case {
        std::string text;
        std::string bytes;
    };
    const Case cases[] = {
        // "ÿþ" in windows-1252 is the UTF-16 mark: written as UTF-8 instead.
        {"ÿþnein", "ÿþnein"},
        {"þÿnein", "þÿnein"},
        // "ï»¿" in windows-1252 is the UTF-8 mark.
        {"ï»¿nein", "ï»¿nein"},
        // A text that starts with U+FEFF keeps it behind the mark the reader drops.
        {"\uFEFFnein", "\xEF\xBB\xBF\xEF\xBB\xBFnein"},
        {"\uFEFF\uFEFF", "\xEF\xBB\xBF\xEF\xBB\xBF\xEF\xBB\xBF"},
    };
    for (const Case& c : cases) {
        const EncodedText encoded = EncodeFileText(c.text);
        EXPECT_EQ(encoded.bytes, c.bytes) << c.text;
        EXPECT_EQ(encoded.charset, FileCharset::Utf8) << c.text;
        EXPECT_EQ(DecodeFileText(encoded.bytes), c.text) << c.text;
    }
}

TEST(DecodeFileText, MarksOfUtf16AndUtf32TellTheEncoding) {
    using namespace std::string_literals;
    struct Case {
        std::string bytes;
        std::optional<std::string> text;
    };
    const Case cases[] = {
        {"\xFF\xFE"
         "a\0\xFC\0"s,
         "aü"},
        {"\xFE\xFF"
         "\0a\0\xFC"s,
         "aü"},
        {"\xFF\xFE"
         "\x3D\xD8\x00\xDE"s,
         "😀"},  // a surrogate pair
        {"\xFF\xFE\0\0"
         "a\0\0\0"s,
         "a"},
        {"\0\0\xFE\xFF"
         "\0\0\0a"s,
         "a"},
        {"\xFF\xFE"s, ""},
        {"\xFF\xFE"
         "a"s,
         std::nullopt},  // cut inside a unit
        {"\xFF\xFE"
         "\x3D\xD8"
         "a\0"s,
         std::nullopt},  // lone high surrogate
        {"\xFF\xFE"
         "\x00\xDE"s,
         std::nullopt},  // lone low surrogate
        {"\xFF\xFE\0\0"
         "\0\0\x11\0"s,
         std::nullopt},  // above U+10FFFF
        {"\xEF\xBB\xBF"
         "M\xC3\xA4rz"s,
         "März"},  // UTF-8 as before
        {"M\xE4rz", "März"},
    };
    for (const Case& c : cases) EXPECT_EQ(DecodeFileText(c.bytes), c.text) << c.bytes;
}

TEST(FileCharset, EveryWindows1252ByteSurvivesDecodingAndEncoding) {
    for (int code = 0; code < 256; ++code) {
        // A lone non-ASCII byte is never valid UTF-8, so each one is read as windows-1252.
        const std::string bytes = "x" + std::string(1, static_cast<char>(code)) + "y";
        const EncodedText encoded = EncodeFileText(DecodeFileBytes(bytes));
        EXPECT_EQ(encoded.bytes, bytes) << code;
        EXPECT_EQ(encoded.charset, FileCharset::Windows1252) << code;
    }
}

}  // namespace
}  // namespace orvalo
