#pragma once

namespace orvalo {

struct Rgb {
    int r = 0, g = 0, b = 0;
    bool IsBlack() const { return r == 0 && g == 0 && b == 0; }
    bool operator==(const Rgb&) const = default;
};
namespace colour {
inline constexpr Rgb kBlack{0, 0, 0};
inline constexpr Rgb kRed{255, 0, 0};
inline constexpr Rgb kGreen{0, 255, 0};
inline constexpr Rgb kBlue{0, 0, 255};
inline constexpr Rgb kMagenta{255, 0, 255};
inline constexpr Rgb kDarkBlue{0, 0, 192};
// Körper, Gefühl, Intellekt, Feinsinn
inline constexpr Rgb kBiorhythm[4] = {kRed, kGreen, kBlue, kMagenta};
}  // namespace colour

}  // namespace orvalo
