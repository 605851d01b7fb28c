#pragma once

#include <cstddef>
#include <functional>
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

// A rectangle of a page, in its PDF points (origin bottom left), that leads to a named view
// when tapped. It prints nothing.
struct PdfLinkArea {
    int page = 0;  // from 1
    double left = 0, bottom = 0, right = 0, top = 0;
    std::string view;
};

// A page's object as cairo wrote it: where in the file its "N 0 obj" starts, its number and its
// dictionary (from "<<" up to "endobj").
struct PdfPageObject {
    int page = 0;  // from 1
    long number = 0;
    std::size_t offset = 0;
    std::string dictionary;
};

// A number as a PDF writes it, with a decimal point in any locale.
std::string PdfDecimal(double v);

// Whether a name can stand in a PDF string as it is.
bool PlainViewName(std::string_view name);

// cairo 1.16 writes every destination as a point of a page: a rectangle view (/FitR) it cannot
// express, and its links cost a structure tree and marked content each. The views and links are
// therefore written in an incremental update appended to the finished file: the catalog again,
// now with a name tree of the views, each link as an annotation leading to its view's name, and
// each page that holds links again with their list. tail is what cairo wrote after its last
// stream (the page tree, the catalog, the cross-reference table and the trailer), fileLength
// the length of the whole file so far; pages are the objects of the pages that hold links.
// Nothing when the tail or a page cannot be read as cairo writes them.
std::optional<std::string> LinksAndViewsUpdate(std::string_view tail,
                                               std::span<const PdfView> views,
                                               std::span<const PdfLinkArea> links,
                                               std::span<const PdfPageObject> pages,
                                               std::size_t fileLength);
// The same update handed to write a piece at a time, so a large one is never held whole; false,
// with nothing written, where LinksAndViewsUpdate gives nothing.
bool WriteLinksAndViewsUpdate(std::string_view tail, std::span<const PdfView> views,
                              std::span<const PdfLinkArea> links,
                              std::span<const PdfPageObject> pages, std::size_t fileLength,
                              const std::function<void(std::string_view)>& write);

}  // namespace orvalo
