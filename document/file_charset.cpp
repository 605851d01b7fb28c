#include "document/file_charset.h"

#include <QByteArray>
#include <QString>
#include <QStringDecoder>
#include <QStringEncoder>
#include <array>

namespace orvalo {

namespace {

constexpr char kCodec[] = "windows-1252";

// The codes windows-1252 leaves undefined. Qt's decoder maps them onto the C1 controls of the
// same number and its encoder maps those back; they are handled here all the same, so that a
// converter backend that rejects them can never lose a byte of a user's file.
constexpr std::array<unsigned char, 5> kUndefinedCodes = {0x81, 0x8D, 0x8F, 0x90, 0x9D};

bool IsUndefinedCode(unsigned char c) {
    for (unsigned char u : kUndefinedCodes)
        if (u == c) return true;
    return false;
}

bool HasNonAscii(std::string_view bytes) {
    for (char c : bytes)
        if (static_cast<unsigned char>(c) >= 0x80) return true;
    return false;
}

QByteArray ToBytes(std::string_view text) {
    return QByteArray(text.data(), static_cast<qsizetype>(text.size()));
}

std::string FromBytes(const QByteArray& bytes) {
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

QString DecodeWindows1252(std::string_view bytes) {
    QString text;
    text.reserve(static_cast<qsizetype>(bytes.size()));
    std::size_t start = 0;
    auto flush = [&](std::size_t end) {
        if (end <= start) return;
        QStringDecoder decoder(kCodec, QStringConverter::Flag::Stateless);
        const QByteArray run = ToBytes(bytes.substr(start, end - start));
        text += decoder.isValid() ? decoder.decode(run) : QString::fromLatin1(run);
    };
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const auto c = static_cast<unsigned char>(bytes[i]);
        if (!IsUndefinedCode(c)) continue;
        flush(i);
        text += QChar(static_cast<char16_t>(c));
        start = i + 1;
    }
    flush(bytes.size());
    return text;
}

// ok is false when some character has no windows-1252 code.
struct Windows1252Bytes {
    QByteArray bytes;
    bool ok = false;
};

Windows1252Bytes EncodeWindows1252(const QString& text) {
    Windows1252Bytes result;
    result.ok = true;
    qsizetype start = 0;
    auto flush = [&](qsizetype end) {
        if (end <= start || !result.ok) return;
        QStringEncoder encoder(kCodec, QStringConverter::Flag::Stateless);
        if (!encoder.isValid()) {
            result.ok = false;
            return;
        }
        result.bytes += encoder.encode(QStringView(text).mid(start, end - start));
        if (encoder.hasError()) result.ok = false;
    };
    for (qsizetype i = 0; i < text.size() && result.ok; ++i) {
        const char16_t c = text[i].unicode();
        if (c > 0xFF || !IsUndefinedCode(static_cast<unsigned char>(c))) continue;
        flush(i);
        result.bytes += static_cast<char>(c);
        start = i + 1;
    }
    flush(text.size());
    return result;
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
    if (HasNonAscii(bytes)) {
        QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
        const QString text = utf8.decode(ToBytes(bytes));
        if (!utf8.hasError()) return text.toStdString();
    } else {
        return std::string(bytes);
    }
    return DecodeWindows1252(bytes).toStdString();
}

std::optional<std::string> DecodeFileText(std::string_view bytes) {
    const std::optional<WideForm> form = MarkedWideForm(bytes);
    if (!form) return DecodeFileBytes(bytes);
    return DecodeWide(bytes.substr(form->unitBytes), *form);
}

EncodedText EncodeFileText(std::string_view text) {
    // QString::fromUtf8 would drop a leading U+FEFF of the text itself.
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::ConvertInitialBom |
                                                    QStringConverter::Flag::Stateless);
    const QString unicode = utf8.decode(ToBytes(text));
    const Windows1252Bytes single = EncodeWindows1252(unicode);
    if (single.ok) {
        std::string bytes = FromBytes(single.bytes);
        if (DecodeFileText(bytes) == text) return {std::move(bytes), FileCharset::Windows1252};
    }
    std::string bytes = FromBytes(unicode.toUtf8());
    constexpr std::string_view kMark = "\xEF\xBB\xBF";
    if (bytes.starts_with(kMark)) bytes.insert(0, kMark);
    return {std::move(bytes), FileCharset::Utf8};
}

}  // namespace orvalo
