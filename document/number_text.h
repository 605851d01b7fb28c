#pragma once

#include <string>
#include <string_view>

namespace orvalo {

// Every value of a document is text; these two convert between text and numbers the one way
// the whole program does.

// Skips leading blanks and reads the leading decimal number ("12abc" -> 12, " -3.5" -> -3.5,
// "1e3" -> 1000); 0 when the text does not start with a number. Never fails.
double Val(std::string_view text);

// Whether the whole text, blanks and tabs around it aside, is one such number ("12", " -3.5 ",
// "1e3"; not "", "abc", "12abc", "1e").
bool IsNumberText(std::string_view text);

// Shortest decimal form with at most 15 significant digits, no leading blank, "-" only for
// negatives, no trailing zeros ("1", "-3", "0.5"). Non-finite values become "0".
std::string NumText(double value);

// Truncates toward zero after clamping into the int range (NaN gives 0): casting an
// out-of-range double is undefined behaviour, and a year of "1e300" must not break anything.
int TruncToInt(double value);

// The same, into the range of a 64-bit integer.
long long TruncToInt64(double value);

// Greatest whole number not above value, clamped like TruncToInt.
int FloorToInt(double value);

}  // namespace orvalo
