#include "document/file_charset.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QString>
#include <QStringDecoder>
#include <QStringEncoder>
#include <optional>
#include <string>
#include <vector>

#include "support/required_parts.h"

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

// Files written by earlier versions, which converted through Qt, must read and save the same.
// Qt is the reference here; the program itself does without it.

std::string Utf8Of(const QString& text) { return text.toStdString(); }

QByteArray BytesOf(std::string_view bytes) {
    return QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

constexpr char kCodec[] = "windows-1252";
constexpr unsigned char kUndefinedCodes[] = {0x81, 0x8D, 0x8F, 0x90, 0x9D};

bool IsUndefinedCode(char32_t c) {
    for (const unsigned char u : kUndefinedCodes)
        if (u == c) return true;
    return false;
}

TEST(FileCharsetAgainstQt, EveryByteReadsAsQtReadsIt) {
    QStringDecoder qt(kCodec, QStringConverter::Flag::Stateless);
    if (!qt.isValid()) ORVALO_SKIP_MISSING_PART("Qt has no windows-1252 converter");
    for (int code = 0; code < 256; ++code) {
        const std::string byte(1, static_cast<char>(code));
        const QString expected = qt.decode(BytesOf(byte));
        ASSERT_FALSE(qt.hasError()) << code;
        EXPECT_EQ(DecodeFileBytes(byte), Utf8Of(expected)) << code;
    }
}

// Every character, one at a time between two letters (so that no byte of it can start a mark
// or form UTF-8): windows-1252 exactly when Qt has a code for it that reads back as the same
// character. Qt's encoder is not asked for the five undefined codes: they were always written
// as their own byte.
TEST(FileCharsetAgainstQt, EveryCharacterIsWrittenAsQtWritesIt) {
    QStringEncoder encoder(kCodec, QStringConverter::Flag::Stateless);
    QStringDecoder decoder(kCodec, QStringConverter::Flag::Stateless);
    if (!encoder.isValid() || !decoder.isValid())
        ORVALO_SKIP_MISSING_PART("Qt has no windows-1252 converter");
    int singleByte = 0;
    for (char32_t c = 0; c <= 0x10FFFF; ++c) {
        if (c >= 0xD800 && c <= 0xDFFF) continue;
        // QString::fromUcs4 would drop a U+FEFF as a mark.
        const QString character = QStringView(QChar::fromUcs4(c)).toString();
        std::optional<std::string> expected;
        if (IsUndefinedCode(c)) {
            expected = std::string(1, static_cast<char>(c));
        } else {
            // The encoder's error flag outlives resetState(), so only a code that reads back
            // is confirmed by a fresh one (opening one per character would take minutes).
            const QByteArray code = encoder.encode(character);
            if (decoder.decode(code) == character) {
                QStringEncoder fresh(kCodec, QStringConverter::Flag::Stateless);
                const QByteArray confirmed = fresh.encode(character);
                if (!fresh.hasError())
                    expected = std::string(confirmed.constData(),
                                           static_cast<std::size_t>(confirmed.size()));
            }
        }
        const std::string text = "x" + Utf8Of(character) + "y";
        const EncodedText encoded = EncodeFileText(text);
        if (expected) {
            ++singleByte;
            ASSERT_EQ(encoded.charset, FileCharset::Windows1252) << static_cast<unsigned>(c);
            ASSERT_EQ(encoded.bytes, "x" + *expected + "y") << static_cast<unsigned>(c);
        } else {
            ASSERT_EQ(encoded.charset, FileCharset::Utf8) << static_cast<unsigned>(c);
            ASSERT_EQ(encoded.bytes, text) << static_cast<unsigned>(c);
        }
    }
    // All 256 codes of windows-1252 stand for a character; no other character has one.
    EXPECT_EQ(singleByte, 256);
}

// Byte strings around every edge of UTF-8: each lead byte followed by up to three bytes
// taken from both sides of the continuation range and its sub-ranges (where overlong forms,
// surrogates and values above U+10FFFF begin).
std::vector<std::string> Utf8Edges() {
    const unsigned char followers[] = {0x00, 0x41, 0x7F, 0x80, 0x8F, 0x90, 0x9F,
                                       0xA0, 0xBF, 0xC0, 0xC2, 0xE0, 0xF4, 0xFF};
    std::vector<std::string> strings;
    for (int lead = 0x80; lead < 0x100; ++lead) {
        std::vector<std::string> grown = {std::string(1, static_cast<char>(lead))};
        for (int length = 1; length <= 3; ++length) {
            std::vector<std::string> next;
            for (const std::string& s : grown) {
                strings.push_back(s);
                for (const unsigned char f : followers) next.push_back(s + static_cast<char>(f));
            }
            grown = std::move(next);
        }
        strings.insert(strings.end(), grown.begin(), grown.end());
    }
    return strings;
}

TEST(FileCharsetAgainstQt, BytesAreUtf8ExactlyWhenQtDecodesThemWithoutError) {
    for (const std::string& bytes : Utf8Edges()) {
        QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
        const QString asUtf8 = utf8.decode(BytesOf(bytes));
        std::string expected;
        if (!utf8.hasError()) {
            expected = Utf8Of(asUtf8);
        } else {
            for (const char c : bytes) expected += DecodeFileBytes(std::string(1, c));
        }
        ASSERT_EQ(DecodeFileBytes(bytes), expected) << QByteArray(BytesOf(bytes)).toHex().data();
    }
}

// A text in memory that is no valid UTF-8 (nothing the program makes, but nothing may crash on
// it either) is written as Qt repaired it: a U+FFFD for each stray byte.
TEST(FileCharsetAgainstQt, TextsThatAreNoUtf8AreWrittenAsQtRepairsThem) {
    for (const std::string& text : Utf8Edges()) {
        QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless |
                                                        QStringConverter::Flag::ConvertInitialBom);
        const QString repaired = utf8.decode(BytesOf(text));
        if (!utf8.hasError()) continue;
        const EncodedText encoded = EncodeFileText(text);
        ASSERT_EQ(encoded.charset, FileCharset::Utf8) << QByteArray(BytesOf(text)).toHex().data();
        ASSERT_EQ(encoded.bytes, Utf8Of(repaired)) << QByteArray(BytesOf(text)).toHex().data();
    }
}

}  // namespace
}  // namespace orvalo
