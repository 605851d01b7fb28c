#include "windows/alert_buttons.h"

#include <array>

namespace orvalo {

namespace {

constexpr std::array<std::string_view, 3> kTakingBack = {"Abbruch", "Abbrechen", "Nein"};

std::string_view Trimmed(std::string_view label) {
    while (!label.empty() && label.front() == ' ') label.remove_prefix(1);
    while (!label.empty() && label.back() == ' ') label.remove_suffix(1);
    return label;
}

}  // namespace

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
