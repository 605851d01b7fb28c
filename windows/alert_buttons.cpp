#include "windows/alert_buttons.h"

#include <array>
#include <set>

namespace orvalo {

namespace {

constexpr std::array<std::string_view, 3> kTakingBack = {"Abbruch", "Abbrechen", "Nein"};

std::string_view Trimmed(std::string_view label) {
    while (!label.empty() && label.front() == ' ') label.remove_prefix(1);
    while (!label.empty() && label.back() == ' ') label.remove_suffix(1);
    return label;
}

bool IsAsciiLetterOrDigit(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

std::vector<std::string> MarkedButtonLabels(std::string_view buttons) {
    std::vector<std::string> marked;
    std::set<char> taken;
    for (size_t start = 0;;) {
        const size_t bar = buttons.find('|', start);
        const std::string_view label =
            buttons.substr(start, bar == std::string_view::npos ? bar : bar - start);
        std::string out;
        bool keyed = false;
        for (const char c : label) {
            // Umlauts and other letters of more than one byte are passed over: the key is an
            // ASCII letter or digit.
            if (!keyed && IsAsciiLetterOrDigit(c) && taken.insert(Lower(c)).second) {
                out += '&';
                keyed = true;
            }
            out += c;
            if (c == '&') out += '&';
        }
        marked.push_back(std::move(out));
        if (bar == std::string_view::npos) break;
        start = bar + 1;
    }
    return marked;
}

int CancellingButton(std::string_view buttons) {
    int count = 0;
    int cancelling = 0;
    for (size_t start = 0;;) {
        const size_t bar = buttons.find('|', start);
        const std::string_view label =
            Trimmed(buttons.substr(start, bar == std::string_view::npos ? bar : bar - start));
        ++count;
        for (std::string_view word : kTakingBack)
            if (label == word && cancelling == 0) cancelling = count;
        if (bar == std::string_view::npos) break;
        start = bar + 1;
    }
    if (cancelling != 0) return cancelling;
    return count == 1 ? 1 : 0;
}

}  // namespace orvalo
