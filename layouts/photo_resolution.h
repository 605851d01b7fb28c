#pragma once

#include <optional>
#include <string_view>

#include "document/parameter_table.h"

namespace orvalo {

// Photos printed finer than this many pixels per inch of paper are made smaller for the
// document; kept in entry 36 of the holiday choices, empty for the photos as they are.
inline constexpr int kPhotoPpiEntry = ParameterEntryNumber("Fotos bis");
inline constexpr int kMinPhotoPpi = 50;
inline constexpr int kMaxPhotoPpi = 1200;
// A photo made smaller is written again as JPEG of this quality.
inline constexpr int kPhotoJpegQuality = 90;

// The resolution a text names: a whole number from kMinPhotoPpi to kMaxPhotoPpi, blanks
// around it aside; nothing for any other text.
std::optional<int> PhotoPpiOfText(std::string_view text);

// The resolution entry 36 asks for; nothing (the photos as they are) when it is empty or
// names none.
std::optional<int> PhotoPpiOf(const HolidayChoices& choices);

}  // namespace orvalo
