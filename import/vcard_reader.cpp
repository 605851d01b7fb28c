#include "import/vcard_reader.h"

#include <algorithm>
#include <cctype>
#include <optional>

#include "document/file_charset.h"
#include "document/number_text.h"
#include "import/calendar_days.h"

namespace orvalo {

namespace {

std::string Upper(std::string_view text) {
    std::string upper(text);
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return upper;
}

// The physical lines joined into logical ones in one pass: a line starting with a blank or tab
// continues the one before, and in quoted-printable values a line ending in "=" goes on in the
// next. Each logical line goes to `take` when it is complete, so only one is held at a time, and
// whether it is quoted-printable is decided once, when its colon first appears.
template <typename Take>
void ForEachLogicalLine(std::string_view bytes, Take take) {
    std::string current;
    bool have = false;
    std::size_t colon = std::string::npos;
    bool quotedPrintable = false;
    const auto append = [&](std::string_view piece) {
        const std::size_t before = current.size();
        current += piece;
        if (colon != std::string::npos) return;
        const std::size_t found = current.find(':', before);
        if (found == std::string::npos) return;
        colon = found;
        quotedPrintable =
            Upper(current.substr(0, colon)).find("QUOTED-PRINTABLE") != std::string::npos;
    };
    std::size_t begin = 0;
    while (begin < bytes.size()) {
        std::size_t end = bytes.find_first_of("\r\n", begin);
        if (end == std::string_view::npos) end = bytes.size();
        const std::string_view line = bytes.substr(begin, end - begin);
        begin = end;
        if (begin < bytes.size() && bytes[begin] == '\r') ++begin;
        if (begin < bytes.size() && bytes[begin] == '\n') ++begin;
        const bool softBreak = have && quotedPrintable && !current.empty() && current.back() == '=';
        if (softBreak) {
            current.pop_back();  // the "=" of the soft break
            append(line);
        } else if (have && !line.empty() && (line[0] == ' ' || line[0] == '\t')) {
            append(line.substr(1));
        } else {
            if (have) take(current);
            current.clear();
            colon = std::string::npos;
            quotedPrintable = false;
            have = true;
            append(line);
        }
    }
    if (have) take(current);
}

struct Property {
    std::string name;                                             // upper case, without a group
    std::vector<std::pair<std::string, std::string>> parameters;  // names upper case
    std::string value;

    std::optional<std::string> Parameter(std::string_view wanted) const {
        for (const auto& [n, v] : parameters)
            if (n == wanted) return v;
        return std::nullopt;
    }
    bool QuotedPrintable() const {
        for (const auto& [n, v] : parameters)
            if ((n == "ENCODING" && Upper(v) == "QUOTED-PRINTABLE") || n == "QUOTED-PRINTABLE")
                return true;
        return false;
    }
};

// NAME;PARAM=VALUE;BARE:VALUE, parameter values possibly quoted (and then holding ":" or ";").
std::optional<Property> ParseLine(std::string_view line) {
    Property p;
    std::size_t at = 0;
    auto readToken = [&](std::string_view stops) {
        std::string token;
        bool quoted = false;
        while (at < line.size() && (quoted || stops.find(line[at]) == std::string_view::npos)) {
            if (line[at] == '"')
                quoted = !quoted;
            else
                token += line[at];
            ++at;
        }
        return token;
    };
    std::string name = readToken(";:");
    const std::size_t dot = name.rfind('.');
    if (dot != std::string::npos) name.erase(0, dot + 1);
    if (name.empty()) return std::nullopt;
    p.name = Upper(name);
    while (at < line.size() && line[at] == ';') {
        ++at;
        std::string parameter = readToken(";:");
        const std::size_t eq = parameter.find('=');
        if (eq == std::string::npos)
            p.parameters.emplace_back(Upper(parameter), "");
        else
            p.parameters.emplace_back(Upper(parameter.substr(0, eq)), parameter.substr(eq + 1));
    }
    if (at >= line.size() || line[at] != ':') return std::nullopt;
    p.value = line.substr(at + 1);
    return p;
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

std::string DecodeQuotedPrintable(std::string_view value) {
    std::string bytes;
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (value[i] == '=' && i + 2 < value.size()) {
            const int high = HexValue(value[i + 1]);
            const int low = HexValue(value[i + 2]);
            if (high >= 0 && low >= 0) {
                bytes += static_cast<char>(high * 16 + low);
                i += 2;
                continue;
            }
        }
        bytes += value[i];
    }
    return bytes;
}

std::string Latin1ToUtf8(std::string_view bytes) {
    std::string text;
    for (const char c : bytes) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x80) {
            text += c;
        } else {
            text += static_cast<char>(0xC0 | (u >> 6));
            text += static_cast<char>(0x80 | (u & 0x3F));
        }
    }
    return text;
}

// The value's bytes as UTF-8 text: quoted-printable decoded, then the CHARSET of version 2.1;
// without one, UTF-8 when the bytes are valid UTF-8, else windows-1252.
std::string ValueText(const Property& p) {
    const std::string bytes = p.QuotedPrintable() ? DecodeQuotedPrintable(p.value) : p.value;
    const std::string charset = Upper(p.Parameter("CHARSET").value_or(""));
    if (charset == "ISO-8859-1" || charset == "LATIN1" || charset == "ISO_8859-1")
        return Latin1ToUtf8(bytes);
    return DecodeFileBytes(bytes);
}

// Splits at unescaped separators and removes the escapes of 3.0 and 4.0 ("\,", "\;", "\n").
std::vector<std::string> SplitEscaped(std::string_view text, std::optional<char> separator) {
    std::vector<std::string> parts(1);
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\\' && i + 1 < text.size()) {
            const char next = text[++i];
            parts.back() += next == 'n' || next == 'N' ? ' ' : next;
        } else if (c == separator) {
            parts.emplace_back();
        } else {
            parts.back() += c;
        }
    }
    return parts;
}

std::string NameFromN(std::string_view value) {
    // Family;Given;Additional;Prefix;Suffix, shown as Prefix Given Additional Family Suffix.
    std::vector<std::string> parts = SplitEscaped(value, ';');
    parts.resize(5);
    std::string name;
    for (const int index : {3, 1, 2, 0, 4}) {
        for (const std::string& piece : SplitEscaped(parts[static_cast<std::size_t>(index)], ',')) {
            const std::string word = OneLineText(piece);
            if (word.empty()) continue;
            if (!name.empty()) name += ' ';
            name += word;
        }
    }
    return name;
}

bool AllDigits(std::string_view text) {
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

int Number(std::string_view digits) { return TruncToInt(Val(digits)); }

// BDAY as 19850712, 1985-07-12, --0712 or --07-12, a time after "T" ignored.
void ReadBirthday(std::string_view value, VCardContact& contact) {
    std::string date(value.substr(0, value.find_first_of("Tt")));
    date = OneLineText(date);
    int year = 0;
    std::string monthDay;
    if (date.rfind("--", 0) == 0) {
        monthDay = date.substr(2);
    } else {
        std::string digits = date;
        if (digits.size() == 10 && digits[4] == '-' && digits[7] == '-')
            digits = digits.substr(0, 4) + digits.substr(5, 2) + digits.substr(8, 2);
        if (digits.size() != 8 || !AllDigits(digits)) return;
        year = Number(digits.substr(0, 4));
        monthDay = digits.substr(4);
    }
    if (monthDay.size() == 5 && monthDay[2] == '-') monthDay.erase(2, 1);
    if (monthDay.size() != 4 || !AllDigits(monthDay)) return;
    const int month = Number(monthDay.substr(0, 2));
    const int day = Number(monthDay.substr(2, 2));
    if (month < 1 || month > 12 || day < 1) return;
    // Without a year, 29 February is a real birthday.
    if (day > (year == 0 && month == 2 ? 29 : DaysInMonthOf(year, month))) return;
    contact.birthDay = day;
    contact.birthMonth = month;
    contact.birthYear = year;
}

}  // namespace

std::vector<VCardContact> ReadVCards(std::string_view bytes) {
    std::vector<VCardContact> contacts;
    int depth = 0;
    VCardContact current;
    std::string fromN;
    ForEachLogicalLine(bytes, [&](const std::string& line) {
        const std::optional<Property> p = ParseLine(line);
        if (!p) return;
        const std::string value = Upper(OneLineText(p->value));
        if (p->name == "BEGIN" && value == "VCARD") {
            if (++depth == 1) {
                current = VCardContact{};
                fromN.clear();
            }
            return;
        }
        if (p->name == "END" && value == "VCARD") {
            if (depth > 0 && --depth == 0) {
                if (current.name.empty()) current.name = fromN;
                contacts.push_back(current);
            }
            return;
        }
        // Only the contact's own lines count, not those of one nested in it.
        if (depth != 1) return;
        if (p->name == "FN") {
            current.name = OneLineText(SplitEscaped(ValueText(*p), std::nullopt).front());
        } else if (p->name == "N") {
            fromN = NameFromN(ValueText(*p));
        } else if (p->name == "BDAY") {
            ReadBirthday(ValueText(*p), current);
        }
    });
    return contacts;
}

std::vector<DayNote> BirthdayNotes(const std::vector<VCardContact>& contacts, int year) {
    std::vector<DayNote> notes;
    // Without a usable year there is no age to tell.
    const bool ages = year >= 1 && year <= 9999;
    for (const VCardContact& c : contacts) {
        if (c.birthDay == 0 || c.name.empty()) continue;
        if (ages && c.birthYear != 0 && c.birthYear > year) continue;
        DayNote note;
        note.month = c.birthMonth;
        note.day = c.birthDay;
        if (note.day > DaysInMonthOf(year, note.month)) note.day = DaysInMonthOf(year, note.month);
        note.text = "Geburtstag " + c.name;
        if (ages && c.birthYear != 0 && c.birthYear < year)
            note.text += " (" + NumText(year - c.birthYear) + ")";
        notes.push_back(std::move(note));
    }
    SortDayNotes(notes);
    return notes;
}

}  // namespace orvalo
