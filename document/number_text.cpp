#include "document/number_text.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace orvalo {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Length of the leading decimal number of text (sign, digits, point, exponent), 0 if none.
std::size_t LeadingNumberLength(std::string_view text) {
    std::size_t i = 0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    std::size_t digits = 0;
    while (i < text.size() && IsDigit(text[i])) ++i, ++digits;
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && IsDigit(text[i])) ++i, ++digits;
    }
    if (digits == 0) return 0;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        std::size_t j = i + 1;
        if (j < text.size() && (text[j] == '+' || text[j] == '-')) ++j;
        std::size_t expDigits = 0;
        while (j < text.size() && IsDigit(text[j])) ++j, ++expDigits;
        if (expDigits > 0) i = j;
    }
    return i;
}

}  // namespace

bool IsNumberText(std::string_view text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    return !text.empty() && LeadingNumberLength(text) == text.size();
}

double Val(std::string_view text) {
    std::size_t start = 0;
    while (start < text.size() && (text[start] == ' ' || text[start] == '\t')) ++start;
    text.remove_prefix(start);
    const std::size_t length = LeadingNumberLength(text);
    if (length == 0) return 0;
    std::string_view number = text.substr(0, length);
    if (number.front() == '+') number.remove_prefix(1);
    double value = 0;
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
    if (error == std::errc::result_out_of_range) {
        // from_chars leaves the value untouched; give the nearest representable one.
        const bool negative = number.front() == '-';
        const bool tiny = std::strtod(std::string(number).c_str(), nullptr) == 0.0;
        if (tiny) return 0;
        return negative ? -std::numeric_limits<double>::max() : std::numeric_limits<double>::max();
    }
    if (error != std::errc() || !std::isfinite(value)) return 0;
    return value;
}

std::string NumText(double value) {
    if (!std::isfinite(value)) return "0";
    if (value == 0) return "0";  // also turns -0 into "0"
    char buffer[64];
    // Whole numbers below 10^15 print as their digits in %.15g; to_chars gives the same far
    // more cheaply, and day, month and page numbers are nearly all a layout prints.
    constexpr double kPlainDigitsBelow = 1e15;
    if (std::abs(value) < kPlainDigitsBelow && std::trunc(value) == value) {
        const auto end =
            std::to_chars(buffer, buffer + sizeof buffer, static_cast<long long>(value)).ptr;
        return std::string(buffer, end);
    }
    std::snprintf(buffer, sizeof buffer, "%.15g", value);
    return buffer;
}

long long TruncToInt64(double value) {
    if (std::isnan(value)) return 0;
    constexpr double kMax = 9223372036854774784.0;  // largest double below 2^63
    if (value >= kMax) return std::numeric_limits<long long>::max();
    if (value <= -kMax) return std::numeric_limits<long long>::min();
    return static_cast<long long>(value);
}

int TruncToInt(double value) {
    if (std::isnan(value)) return 0;
    if (value >= static_cast<double>(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (value <= static_cast<double>(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return static_cast<int>(value);
}

int FloorToInt(double value) {
    if (std::isnan(value)) return 0;
    return TruncToInt(std::floor(value));
}

}  // namespace orvalo
