#include "layouts/text_fit.h"

#include <algorithm>
#include <vector>

#include "document/text_file.h"

namespace orvalo {

namespace {

bool IsContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// Byte lengths of every start of `text` that ends on a character boundary, shortest first.
std::vector<std::size_t> CharacterBoundaries(std::string_view text) {
    std::vector<std::size_t> ends;
    for (std::size_t i = 1; i <= text.size(); ++i) {
        if (i == text.size() || !IsContinuationByte(text[i])) ends.push_back(i);
    }
    return ends;
}

std::string_view WithoutTrailingBlanks(std::string_view text) {
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    return text;
}

}  // namespace

std::string OneLine(std::string_view text) { return SingleLine(text); }

std::string FitToRoom(PageCanvas& canvas, std::string_view text, int room) {
    if (text.empty() || canvas.TextWidth(text) <= room) return std::string(text);
    const std::vector<std::size_t> ends = CharacterBoundaries(text);
    auto fits = [&](std::size_t length) {
        std::string candidate(WithoutTrailingBlanks(text.substr(0, length)));
        candidate += kCutMark;
        return canvas.TextWidth(candidate) <= room;
    };
    // Widths grow with every character, so the longest start that fits is found by halving.
    std::size_t low = 0;                 // count of boundaries known to fit
    std::size_t high = ends.size() - 1;  // the whole text does not fit
    while (low < high) {
        const std::size_t mid = (low + high + 1) / 2;
        if (fits(ends[mid - 1])) {
            low = mid;
        } else {
            high = mid - 1;
        }
    }
    const std::string_view kept =
        WithoutTrailingBlanks(low == 0 ? std::string_view() : text.substr(0, ends[low - 1]));
    if (kept.empty() && canvas.TextWidth(kCutMark) > room) return {};
    return std::string(kept) + std::string(kCutMark);
}

int RoomAlongX(const PrintRun& run, double from, double to) {
    return std::max(0, run.job.mapping.X(to) - run.job.mapping.X(from));
}

int RoomAlongY(const PrintRun& run, double from, double to) {
    return std::max(0, run.job.mapping.Y(to) - run.job.mapping.Y(from));
}

}  // namespace orvalo
