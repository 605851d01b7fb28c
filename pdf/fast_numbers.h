#pragma once

namespace orvalo {

// While one lives on a thread, the fixed-point numbers cairo writes into a PDF ("%f" and
// "%.*f" of one double, through snprintf) are formatted by the standard library's exact
// shortest-path conversion instead of the C library's general one: the same characters, a
// fraction of the time (a page of a planner writes thousands of coordinates). Every other
// format, a decimal point other than '.', and other threads go to the C library as before.
class FastNumbersScope {
  public:
    FastNumbersScope();
    ~FastNumbersScope();
    FastNumbersScope(const FastNumbersScope&) = delete;
    FastNumbersScope& operator=(const FastNumbersScope&) = delete;
};

}  // namespace orvalo
