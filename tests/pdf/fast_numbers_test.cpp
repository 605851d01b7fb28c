// cairo's numbers written the fast way are the C library's characters: every format cairo uses,
// at every precision, for doubles of every size and the halfway cases of rounding; anything else
// is left to the C library.
#include "pdf/fast_numbers.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

namespace orvalo {
namespace {

// The C library's own formatting, which the fast way stands in for.
std::string Reference(const char* format, ...) {
    char text[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    return text;
}

std::string Printed(const char* format, double d) {
    char text[512];
    std::snprintf(text, sizeof text, format, d);
    return text;
}

// snprintf into n bytes, a size the compiler does not see.
[[gnu::noinline]] int Into(char* text, std::size_t n, const char* format, double d) {
    return std::snprintf(text, n, format, d);
}

std::vector<double> Values() {
    std::vector<double> v = {0.0,          -0.0,
                             0.5,          1.5,
                             2.5,          -2.5,
                             0.0000005,    0.0000015,
                             1e-7,         0.125,
                             1234.5625,    595.2756,
                             841.8898,     -12.345678,
                             1e15,         123456789.987654321,
                             1e22,         DBL_MAX,
                             -DBL_MAX,     DBL_MIN,
                             DBL_TRUE_MIN, 0.1,
                             0.3,          2.0 / 3.0,
                             1e-300,       72.0 / 600.0 * 1234};
    std::mt19937_64 random(29);
    std::uniform_real_distribution<double> mantissa(-1, 1);
    std::uniform_int_distribution<int> exponent(-30, 30);
    for (int i = 0; i < 3000; ++i) v.push_back(std::ldexp(mantissa(random), exponent(random)));
    // Coordinates of whole 600-dpi pixels in points, as the pages have them.
    for (int px = 0; px < 2000; px += 7) v.push_back(px * 72.0 / 600.0);
    return v;
}

TEST(FastNumbers, CairosFormatsGiveTheCLibrarysCharacters) {
    const FastNumbersScope fast;
    for (const double d : Values()) {
        SCOPED_TRACE(Reference("%a", d));
        EXPECT_EQ(Printed("%f", d), Reference("%f", d));
        EXPECT_EQ(Printed("%.18f", d), Reference("%.18f", d));
        EXPECT_EQ(Printed("%.3f", d), Reference("%.3f", d));
        for (int precision : {0, 1, 7, 12, 24}) {
            char mine[512];
            std::snprintf(mine, sizeof mine, "%.*f", precision, d);
            EXPECT_EQ(std::string(mine), Reference("%.*f", precision, d)) << precision;
        }
    }
}

TEST(FastNumbers, ShortBuffersOtherFormatsAndNonNumbersAreAsTheCLibraryHasThem) {
    const FastNumbersScope fast;
    char shortText[5] = "xxxx";
    EXPECT_EQ(Into(shortText, sizeof shortText, "%f", 1234.5), 11);
    EXPECT_EQ(std::string(shortText), "1234");
    EXPECT_EQ(Into(nullptr, 0, "%f", -0.25), 9);
    char text[64];
    std::snprintf(text, sizeof text, "%f %d", 1.5, 7);
    EXPECT_EQ(std::string(text), "1.500000 7");
    std::snprintf(text, sizeof text, "%g|%s|%5.2f", 0.0001, "x", 3.14159);
    EXPECT_EQ(std::string(text), "0.0001|x| 3.14");
    for (const double d : {NAN, -NAN, INFINITY, -INFINITY})
        EXPECT_EQ(Printed("%f", d), Reference("%f", d));
    std::snprintf(text, sizeof text, "%.40f", 0.1);
    EXPECT_EQ(std::string(text), Reference("%.40f", 0.1));
}

}  // namespace
}  // namespace orvalo
