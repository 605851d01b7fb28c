#include "layouts/photo_resolution.h"

#include <cmath>

#include "document/number_text.h"

namespace orvalo {

std::optional<int> PhotoPpiOfText(std::string_view text) {
    if (!IsNumberText(text)) return std::nullopt;
    const double value = Val(text);
    if (value != std::floor(value) || value < kMinPhotoPpi || value > kMaxPhotoPpi)
        return std::nullopt;
    return TruncToInt(value);
}

std::optional<int> PhotoPpiOf(const HolidayChoices& choices) {
    return PhotoPpiOfText(choices.Entry(kPhotoPpiEntry));
}

}  // namespace orvalo
