#include "document/file_charset.h"

#include <iconv.h>

#include <array>
#include <cstddef>
#include <cstdint>

namespace orvalo {

namespace {

using UpperHalf = std::array<char32_t, 128>;

// The characters of the bytes 0x80 ... 0xFF, taken from the C library's converter once. The
// five codes windows-1252 leaves undefined (0x81 0x8D 0x8F 0x90 0x9D), which the converter
// rejects, stand for the C1 controls of the same number, so every byte of a user's file
// comes back when it is saved again. Without a converter every byte stands for the character
// of its own number: files still read and save byte for byte, only a text with a character
// such as "€" is then written as UTF-8.
UpperHalf ReadUpperHalf() {
    UpperHalf half{};
    for (std::size_t i = 0; i < half.size(); ++i) half[i] = static_cast<char32_t>(0x80 + i);
    const iconv_t converter = ::iconv_open("UTF-32LE", "CP1252");
    if (converter == reinterpret_cast<iconv_t>(std::intptr_t{-1})) return half;
    for (std::size_t i = 0; i < half.size(); ++i) {
        char in = static_cast<char>(0x80 + i);
        std::array<unsigned char, 8> out{};
        char* inAt = &in;
        char* outAt = reinterpret_cast<char*>(out.data());
        std::size_t inLeft = 1;
        std::size_t outLeft = out.size();
        ::iconv(converter, nullptr, nullptr, nullptr, nullptr);
        if (::iconv(converter, &inAt, &inLeft, &outAt, &outLeft) == static_cast<std::size_t>(-1) ||
            inLeft != 0 || out.size() - outLeft != 4)
            continue;
        char32_t c = 0;
        for (std::size_t b = 4; b-- > 0;) c = (c << 8) | out[b];
        half[i] = c;
    }
    ::iconv_close(converter);
    return half;
}

const UpperHalf& Windows1252UpperHalf() {
    static const UpperHalf half = ReadUpperHalf();
    return half;
}

char32_t Windows1252Character(unsigned char byte) {
    return byte < 0x80 ? byte : Windows1252UpperHalf()[byte - 0x80u];
}

// Nothing when windows-1252 has no code for the character.
std::optional<char> Windows1252Code(char32_t c) {
    if (c < 0x80) return static_cast<char>(c);
    const UpperHalf& half = Windows1252UpperHalf();
    // Most of the upper half is Latin-1 and holds its own number.
    if (c <= 0xFF && half[c - 0x80] == c) return static_cast<char>(c);
    for (std::size_t i = 0; i < half.size(); ++i)
        if (half[i] == c) return static_cast<char>(0x80 + i);
    return std::nullopt;
}

bool HasNonAscii(std::string_view bytes) {
    for (char c : bytes)
        if (static_cast<unsigned char>(c) >= 0x80) return true;
    return false;
}

void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

bool IsSurrogate(char32_t c) { return c >= 0xD800 && c <= 0xDFFF; }

struct Utf8Character {
    char32_t value;
    std::size_t length;
};

// The character whose UTF-8 form starts at the byte; nothing when no whole, shortest form of
// a character does (a cut sequence, an overlong form, a surrogate, a value above U+10FFFF).
std::optional<Utf8Character> Utf8At(std::string_view bytes, std::size_t at) {
    const auto lead = static_cast<unsigned char>(bytes[at]);
    if (lead < 0x80) return Utf8Character{lead, 1};
    std::size_t length = 0;
    char32_t value = 0;
    char32_t smallest = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        value = lead & 0x1Fu;
        smallest = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        value = lead & 0x0Fu;
        smallest = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        value = lead & 0x07u;
        smallest = 0x10000;
    } else {
        return std::nullopt;
    }
    if (bytes.size() - at < length) return std::nullopt;
    for (std::size_t i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(bytes[at + i]);
        if ((next & 0xC0) != 0x80) return std::nullopt;
        value = (value << 6) | (next & 0x3Fu);
    }
    if (value < smallest || value > 0x10FFFF || IsSurrogate(value)) return std::nullopt;
    return Utf8Character{value, length};
}

bool IsUtf8(std::string_view bytes) {
    for (std::size_t at = 0; at < bytes.size();) {
        const std::optional<Utf8Character> c = Utf8At(bytes, at);
        if (!c) return false;
        at += c->length;
    }
    return true;
}

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";

// The characters of a text in memory. Should it hold bytes that are no UTF-8, each such byte
// stands for U+FFFD, which windows-1252 cannot hold, so the file becomes UTF-8.
std::u32string Characters(std::string_view text) {
    std::u32string characters;
    characters.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        const std::optional<Utf8Character> c = Utf8At(text, at);
        characters += c ? c->value : U'\uFFFD';
        at += c ? c->length : 1;
    }
    return characters;
}

std::optional<std::string> EncodeWindows1252(std::u32string_view characters) {
    std::string bytes;
    bytes.reserve(characters.size());
    for (const char32_t c : characters) {
        const std::optional<char> code = Windows1252Code(c);
        if (!code) return std::nullopt;
        bytes += *code;
    }
    return bytes;
}

std::string EncodeUtf8(std::u32string_view characters) {
    std::string bytes;
    bytes.reserve(characters.size());
    for (const char32_t c : characters) AppendUtf8(bytes, c);
    return bytes;
}

// UTF-16 and UTF-32, told by their byte-order mark.
struct WideForm {
    std::size_t unitBytes;
    bool bigEndian;
};

std::optional<WideForm> MarkedWideForm(std::string_view bytes) {
    if (bytes.starts_with(std::string_view("\x00\x00\xFE\xFF", 4))) return WideForm{4, true};
    if (bytes.starts_with(std::string_view("\xFF\xFE\x00\x00", 4))) return WideForm{4, false};
    if (bytes.starts_with("\xFE\xFF")) return WideForm{2, true};
    if (bytes.starts_with("\xFF\xFE")) return WideForm{2, false};
    return std::nullopt;
}

char32_t Unit(std::string_view bytes, std::size_t at, WideForm form) {
    char32_t value = 0;
    for (std::size_t i = 0; i < form.unitBytes; ++i) {
        const std::size_t byte = form.bigEndian ? at + i : at + form.unitBytes - 1 - i;
        value = (value << 8) | static_cast<unsigned char>(bytes[byte]);
    }
    return value;
}

bool IsHighSurrogate(char32_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool IsLowSurrogate(char32_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

// Nothing when the bytes are cut inside a unit or hold what is no character (a lone
// surrogate, a value above U+10FFFF).
std::optional<std::string> DecodeWide(std::string_view bytes, WideForm form) {
    if (bytes.size() % form.unitBytes != 0) return std::nullopt;
    std::string text;
    text.reserve(bytes.size());
    for (std::size_t at = 0; at < bytes.size(); at += form.unitBytes) {
        char32_t c = Unit(bytes, at, form);
        if (form.unitBytes == 2 && IsHighSurrogate(c)) {
            at += form.unitBytes;
            if (at >= bytes.size()) return std::nullopt;
            const char32_t low = Unit(bytes, at, form);
            if (!IsLowSurrogate(low)) return std::nullopt;
            c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
        } else if (IsHighSurrogate(c) || IsLowSurrogate(c) || c > 0x10FFFF) {
            return std::nullopt;
        }
        AppendUtf8(text, c);
    }
    return text;
}

}  // namespace

std::string DecodeFileBytes(std::string_view bytes) {
    if (!HasNonAscii(bytes)) return std::string(bytes);
    if (IsUtf8(bytes)) {
        if (bytes.starts_with(kUtf8Mark)) bytes.remove_prefix(kUtf8Mark.size());
        return std::string(bytes);
    }
    std::string text;
    text.reserve(bytes.size() * 2);
    for (const char c : bytes)
        AppendUtf8(text, Windows1252Character(static_cast<unsigned char>(c)));
    return text;
}

std::optional<std::string> DecodeFileText(std::string_view bytes) {
    const std::optional<WideForm> form = MarkedWideForm(bytes);
    if (!form) return DecodeFileBytes(bytes);
    return DecodeWide(bytes.substr(form->unitBytes), *form);
}

EncodedText EncodeFileText(std::string_view text) {
    // A U+FEFF at the start is a character of the text here, not a mark.
    const std::u32string characters = Characters(text);
    if (std::optional<std::string> single = EncodeWindows1252(characters)) {
        if (DecodeFileText(*single) == text) return {std::move(*single), FileCharset::Windows1252};
    }
    std::string bytes = EncodeUtf8(characters);
    if (bytes.starts_with(kUtf8Mark)) bytes.insert(0, kUtf8Mark);
    return {std::move(bytes), FileCharset::Utf8};
}

}  // namespace orvalo
