#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace orvalo {

// A named view of a PDF: a rectangle of a page, in the page's PDF points (origin bottom left),
// or the whole page.
struct PdfView {
    std::string name;
    int page = 0;  // from 1
    double left = 0, bottom = 0, right = 0, top = 0;
    bool wholePage = false;
};

// A number as a PDF (and cairo's attributes) write it, with a decimal point in any locale.
std::string PdfDecimal(double v);

// Whether a name can stand in a PDF string and in cairo's attributes as it is.
bool PlainViewName(std::string_view name);

// cairo 1.16 writes every destination as a point of a page: a rectangle view (/FitR) it cannot
// express. Its links and bookmarks therefore lead to names only, and the names are given their
// views in an incremental update appended to the finished file: the catalog again, now with a
// name tree of the views. tail is what cairo wrote after its last stream (the page tree, the
// catalog, the cross-reference table and the trailer), fileLength the length of the whole file
// so far. Nothing when the tail cannot be read as cairo writes it.
std::optional<std::string> NamedViewsUpdate(std::string_view tail, std::span<const PdfView> views,
                                            std::size_t fileLength);

}  // namespace orvalo
