// The C library's fortified snprintf is defined here in its place, so the fortify wrappers of
// its header must not be: they are inline definitions of the same names.
#undef _FORTIFY_SOURCE

#include "pdf/fast_numbers.h"

#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdarg>
#include <cstddef>
#include <cstdio>
#include <cstring>

extern "C" int __vsnprintf_chk(char* s, std::size_t maxlen, int flag, std::size_t slen,
                               const char* format, va_list args);

namespace orvalo {

namespace {

thread_local int fastScopes = 0;
thread_local bool pointIsDot = false;

// The most digits after the point written here; more go to the C library.
constexpr int kMostDigits = 24;
// Room for the longest double written fixed (309 digits before the point) and its sign.
constexpr std::size_t kLongest = 320 + kMostDigits;

// The precision of "%f", "%.<digits>f" or "%.*f" (then wanted says so); -1 for any other format.
int PrecisionOf(const char* format, bool& wanted) {
    wanted = false;
    if (format[0] != '%') return -1;
    if (format[1] == 'f' && format[2] == '\0') return 6;
    if (format[1] != '.') return -1;
    if (format[2] == '*' && format[3] == 'f' && format[4] == '\0') {
        wanted = true;
        return 0;
    }
    int precision = 0;
    const char* at = format + 2;
    for (; *at >= '0' && *at <= '9' && precision <= kMostDigits; ++at)
        precision = precision * 10 + (*at - '0');
    return at != format + 2 && at[0] == 'f' && at[1] == '\0' && precision <= kMostDigits ? precision
                                                                                         : -1;
}

// Writes d as "%.<precision>f" does into s of n bytes; false when the C library is to.
bool WriteFixed(char* s, std::size_t n, double d, int precision, int& length) {
    if (!std::isfinite(d) || precision < 0 || precision > kMostDigits) return false;
    char text[kLongest];
    const std::to_chars_result r =
        std::to_chars(text, text + sizeof text, d, std::chars_format::fixed, precision);
    if (r.ec != std::errc()) return false;
    const auto written = static_cast<std::size_t>(r.ptr - text);
    if (n > 0) {
        const std::size_t kept = written < n ? written : n - 1;
        std::memcpy(s, text, kept);
        s[kept] = '\0';
    }
    length = static_cast<int>(written);
    return true;
}

// The fast way for one double, when the scope is on and the format is one of cairo's numbers;
// args are taken only then.
bool FastFixed(char* s, std::size_t n, const char* format, va_list args, int& length) {
    if (fastScopes == 0 || !pointIsDot || format == nullptr) return false;
    bool precisionGiven = false;
    int precision = PrecisionOf(format, precisionGiven);
    if (precision < 0) return false;
    va_list mine;
    va_copy(mine, args);
    if (precisionGiven) precision = va_arg(mine, int);
    const double d = va_arg(mine, double);
    va_end(mine);
    return WriteFixed(s, n, d, precision, length);
}

}  // namespace

FastNumbersScope::FastNumbersScope() {
    if (fastScopes++ == 0) {
        const std::lconv* conv = std::localeconv();
        pointIsDot = conv != nullptr && std::strcmp(conv->decimal_point, ".") == 0;
    }
}

FastNumbersScope::~FastNumbersScope() { --fastScopes; }

}  // namespace orvalo

// The process's snprintf: the libraries' calls reach the program's definition first.
extern "C" int snprintf(char* __restrict s, std::size_t n, const char* __restrict format,
                        ...) noexcept {
    va_list args;
    va_start(args, format);
    int length = 0;
    if (!orvalo::FastFixed(s, n, format, args, length)) length = std::vsnprintf(s, n, format, args);
    va_end(args);
    return length;
}

// The same as the fortified headers call it, with the size of the buffer the compiler knows;
// a size larger than that is the C library's to refuse.
extern "C" int __snprintf_chk(char* __restrict s, std::size_t maxlen, int flag, std::size_t slen,
                              const char* __restrict format, ...) noexcept {
    va_list args;
    va_start(args, format);
    int length = 0;
    if (maxlen > slen || !orvalo::FastFixed(s, maxlen, format, args, length))
        length = __vsnprintf_chk(s, maxlen, flag, slen, format, args);
    va_end(args);
    return length;
}
