#include "pdf/pdf_views.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <vector>

namespace orvalo {

namespace {

// The number after key in text from at, or nullopt.
std::optional<long> NumberAfter(std::string_view text, std::string_view key, std::size_t at = 0) {
    const std::size_t found = text.find(key, at);
    if (found == std::string_view::npos) return std::nullopt;
    std::size_t from = found + key.size();
    while (from < text.size() && (text[from] == ' ' || text[from] == '\n' || text[from] == '\r'))
        ++from;
    long value = 0;
    const auto [end, error] = std::from_chars(text.data() + from, text.data() + text.size(), value);
    if (error != std::errc() || end == text.data() + from) return std::nullopt;
    return value;
}

// The object numbers of "a 0 R b 0 R ..." up to the closing bracket.
std::vector<long> References(std::string_view list) {
    std::vector<long> refs;
    std::size_t at = 0;
    while (at < list.size()) {
        while (at < list.size() && (list[at] == ' ' || list[at] == '\n' || list[at] == '\r')) ++at;
        long number = 0;
        const auto [end, error] =
            std::from_chars(list.data() + at, list.data() + list.size(), number);
        if (error != std::errc()) break;
        at = static_cast<std::size_t>(end - list.data());
        const std::size_t r = list.find('R', at);
        if (r == std::string_view::npos) break;
        refs.push_back(number);
        at = r + 1;
    }
    return refs;
}

}  // namespace

std::string PdfDecimal(double v) {
    // Whatever the locale says a decimal point is: the file's is a point.
    char buffer[64];
    const auto [end, error] =
        std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::fixed, 3);
    if (error != std::errc()) return "0";
    return std::string(buffer, end);
}

namespace {

std::string Points(double v) { return PdfDecimal(v); }

std::string XrefEntry(std::size_t offset) {
    char buffer[24];
    std::snprintf(buffer, sizeof buffer, "%010zu 00000 n \n", offset);
    return buffer;
}

}  // namespace

bool PlainViewName(std::string_view name) {
    if (name.empty()) return false;
    return std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               c == '.' || c == '-' || c == '_';
    });
}

std::optional<std::string> NamedViewsUpdate(std::string_view tail, std::span<const PdfView> views,
                                            std::size_t fileLength) {
    const std::size_t trailerAt = tail.rfind("trailer");
    if (trailerAt == std::string_view::npos) return std::nullopt;
    const std::optional<long> size = NumberAfter(tail, "/Size", trailerAt);
    const std::optional<long> root = NumberAfter(tail, "/Root", trailerAt);
    const std::optional<long> info = NumberAfter(tail, "/Info", trailerAt);
    const std::optional<long> xref = NumberAfter(tail, "startxref", trailerAt);
    if (!size || !root || !xref) return std::nullopt;

    // The page tree cairo writes is one level: its kids are the pages in order.
    const std::size_t pagesAt = tail.rfind("<< /Type /Pages");
    if (pagesAt == std::string_view::npos) return std::nullopt;
    const std::size_t kidsAt = tail.find("/Kids [", pagesAt);
    const std::size_t kidsEnd = tail.find(']', kidsAt);
    if (kidsAt == std::string_view::npos || kidsEnd == std::string_view::npos) return std::nullopt;
    const std::vector<long> pages = References(tail.substr(kidsAt + 7, kidsEnd - kidsAt - 7));

    const std::string head = "\n" + std::to_string(*root) + " 0 obj\n";
    const std::size_t catalogAt = tail.rfind(head);
    if (catalogAt == std::string_view::npos) return std::nullopt;
    const std::size_t bodyAt = catalogAt + head.size();
    const std::size_t catalogEnd = tail.find("endobj", bodyAt);
    if (catalogEnd == std::string_view::npos) return std::nullopt;
    std::string_view catalog = tail.substr(bodyAt, catalogEnd - bodyAt);
    const std::size_t close = catalog.rfind(">>");
    if (close == std::string_view::npos || catalog.find("/Names") != std::string_view::npos)
        return std::nullopt;

    std::vector<const PdfView*> sorted;
    for (const PdfView& v : views)
        if (v.page >= 1 && static_cast<std::size_t>(v.page) <= pages.size() &&
            PlainViewName(v.name))
            sorted.push_back(&v);
    // A name tree lists its names in byte order, each once: the first view given a name keeps it.
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const PdfView* a, const PdfView* b) { return a->name < b->name; });
    sorted.erase(std::unique(sorted.begin(), sorted.end(),
                             [](const PdfView* a, const PdfView* b) { return a->name == b->name; }),
                 sorted.end());

    const long names = *size;
    std::string out = "\n";
    const std::size_t catalogOffset = fileLength + out.size();
    out += std::to_string(*root) + " 0 obj\n";
    out += std::string(catalog.substr(0, close));
    out += "   /Names << /Dests " + std::to_string(names) + " 0 R >>\n";
    out += std::string(catalog.substr(close));
    out += "endobj\n";
    const std::size_t namesOffset = fileLength + out.size();
    out += std::to_string(names) + " 0 obj\n<< /Names [\n";
    for (const PdfView* v : sorted) {
        const std::string page =
            std::to_string(pages[static_cast<std::size_t>(v->page - 1)]) + " 0 R";
        out += "   (" + v->name + ") [" + page;
        if (v->wholePage)
            out += " /Fit]\n";
        else
            out += " /FitR " + Points(v->left) + " " + Points(v->bottom) + " " + Points(v->right) +
                   " " + Points(v->top) + "]\n";
    }
    out += "  ]\n>>\nendobj\n";
    const std::size_t xrefOffset = fileLength + out.size();
    out += "xref\n";
    out += std::to_string(*root) + " 1\n" + XrefEntry(catalogOffset);
    out += std::to_string(names) + " 1\n" + XrefEntry(namesOffset);
    out += "trailer\n<< /Size " + std::to_string(names + 1) + "\n   /Root " +
           std::to_string(*root) + " 0 R\n";
    if (info) out += "   /Info " + std::to_string(*info) + " 0 R\n";
    out += "   /Prev " + std::to_string(*xref) + "\n>>\nstartxref\n" + std::to_string(xrefOffset) +
           "\n%%EOF\n";
    return out;
}

}  // namespace orvalo
