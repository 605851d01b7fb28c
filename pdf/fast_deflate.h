#pragma once

namespace orvalo {

// While one lives on a thread, a zlib stream opened there at the default level compresses at
// the fastest level instead. cairo compresses every picture and page of a PDF at zlib's default
// and has no setting for it; at the fastest level a page of pictures is written in half the
// time for a file a fifth larger. Streams opened with a level of their own keep it, and other
// threads are not touched.
class FastDeflateScope {
  public:
    FastDeflateScope();
    ~FastDeflateScope();
    FastDeflateScope(const FastDeflateScope&) = delete;
    FastDeflateScope& operator=(const FastDeflateScope&) = delete;
};

}  // namespace orvalo
