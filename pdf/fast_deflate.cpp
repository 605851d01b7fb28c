#include "pdf/fast_deflate.h"

#include <zlib.h>

namespace orvalo {

namespace {

thread_local int fastScopes = 0;

// zlib's own defaults behind deflateInit().
constexpr int kWindowBits = MAX_WBITS;
constexpr int kMemoryLevel = 8;

}  // namespace

FastDeflateScope::FastDeflateScope() { ++fastScopes; }

FastDeflateScope::~FastDeflateScope() { --fastScopes; }

}  // namespace orvalo

// Takes the place of zlib's deflateInit_ for the whole process (the libraries' calls reach the
// program's definition first) and opens the stream as zlib's would, at the level asked for.
extern "C" int deflateInit_(z_streamp strm, int level, const char* version, int streamSize) {
    if (orvalo::fastScopes > 0 && level == Z_DEFAULT_COMPRESSION) level = Z_BEST_SPEED;
    return deflateInit2_(strm, level, Z_DEFLATED, orvalo::kWindowBits, orvalo::kMemoryLevel,
                         Z_DEFAULT_STRATEGY, version, streamSize);
}
