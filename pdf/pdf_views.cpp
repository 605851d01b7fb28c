#include "pdf/pdf_views.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <functional>
#include <unordered_set>
#include <vector>

namespace orvalo {

namespace {

bool Blank(char c) { return c == ' ' || c == '\n' || c == '\r'; }

// The number at from in text (after blanks), and where it ends; nullopt when there is none.
std::optional<long> NumberAt(std::string_view text, std::size_t& from) {
    while (from < text.size() && Blank(text[from])) ++from;
    long value = 0;
    const auto [end, error] = std::from_chars(text.data() + from, text.data() + text.size(), value);
    if (error != std::errc() || end == text.data() + from) return std::nullopt;
    from = static_cast<std::size_t>(end - text.data());
    return value;
}

// The number after key in text from at, or nullopt.
std::optional<long> NumberAfter(std::string_view text, std::string_view key, std::size_t at = 0) {
    const std::size_t found = text.find(key, at);
    if (found == std::string_view::npos) return std::nullopt;
    std::size_t from = found + key.size();
    return NumberAt(text, from);
}

// The object numbers of "a 0 R b 0 R ..." up to the closing bracket.
std::vector<long> References(std::string_view list) {
    std::vector<long> refs;
    std::size_t at = 0;
    while (at < list.size()) {
        const std::optional<long> number = NumberAt(list, at);
        if (!number) break;
        const std::size_t r = list.find('R', at);
        if (r == std::string_view::npos) break;
        refs.push_back(*number);
        at = r + 1;
    }
    return refs;
}

// Where the cross-reference table at xref (in tail) says object number starts; nullopt when it
// lists the number in no section or not in use. cairo writes one section of 20-byte entries.
std::optional<std::size_t> ObjectOffset(std::string_view tail, std::size_t xref, long number) {
    if (xref >= tail.size() || tail.substr(xref, 4) != "xref") return std::nullopt;
    std::size_t at = xref + 4;
    const std::optional<long> first = NumberAt(tail, at);
    const std::optional<long> count = NumberAt(tail, at);
    if (!first || !count || number < *first || number >= *first + *count) return std::nullopt;
    while (at < tail.size() && Blank(tail[at])) ++at;
    constexpr std::size_t kEntry = 20;
    const std::size_t entry = at + static_cast<std::size_t>(number - *first) * kEntry;
    if (entry + kEntry > tail.size() || tail[entry + 17] != 'n') return std::nullopt;
    std::size_t offset = 0;
    const auto [end, error] =
        std::from_chars(tail.data() + entry, tail.data() + entry + 10, offset);
    if (error != std::errc() || end != tail.data() + entry + 10) return std::nullopt;
    return offset;
}

std::string Points(double v) { return PdfDecimal(v); }

// A link's edge in hundredths of a point, rounded towards the inside of its rectangle so that
// it never reaches past what it was given; no trailing zeros. Whole numbers are written by
// hand: this runs for every link, and formatting a double costs more than the rest of it.
void AppendEdge(std::string& out, double v, bool up) {
    const double scaled = up ? std::ceil(v * 100 - 1e-6) : std::floor(v * 100 + 1e-6);
    if (!(std::abs(scaled) < 1e15)) {
        out += '0';
        return;
    }
    long long hundredths = static_cast<long long>(scaled);
    if (hundredths < 0) {
        out += '-';
        hundredths = -hundredths;
    }
    char buffer[24];
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, hundredths / 100);
    out.append(buffer, end);
    const int fraction = static_cast<int>(hundredths % 100);
    if (fraction == 0) return;
    out += '.';
    out += static_cast<char>('0' + fraction / 10);
    if (fraction % 10 != 0) out += static_cast<char>('0' + fraction % 10);
}

bool Delimiter(char c) {
    return c == '/' || c == '[' || c == ']' || c == '<' || c == '>' || c == '(' || c == ')' ||
           c == '{' || c == '}' || c == '%';
}

// A page's dictionary as cairo writes it, without its comment and the blanks no token needs:
// every page that holds links is written twice. One that holds a string is kept as it is.
std::string Compact(std::string_view dictionary) {
    std::string out;
    if (dictionary.find('(') != std::string_view::npos) return std::string(dictionary);
    for (std::size_t i = 0; i + 1 < dictionary.size(); ++i)
        if (dictionary[i] == '<' && dictionary[i + 1] != '<' &&
            (i == 0 || dictionary[i - 1] != '<'))
            return std::string(dictionary);
    out.reserve(dictionary.size());
    bool blank = false;  // blanks stand between the last character kept and the next
    for (std::size_t i = 0; i < dictionary.size(); ++i) {
        const char c = dictionary[i];
        if (c == '%') {
            while (i < dictionary.size() && dictionary[i] != '\n' && dictionary[i] != '\r') ++i;
            blank = true;
            continue;
        }
        if (Blank(c) || c == '\t' || c == '\f' || c == '\0') {
            blank = true;
            continue;
        }
        if (blank && !out.empty() && !Delimiter(out.back()) && !Delimiter(c)) out += ' ';
        // A name ends at a delimiter: "/S/Transparency"; a bracket or dictionary needs nothing.
        if (blank && !out.empty() && out.back() == '/') out += ' ';
        blank = false;
        out += c;
    }
    return out;
}

void AppendNumber(std::string& out, long n) {
    char buffer[24];
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, n);
    out.append(buffer, end);
}

std::string XrefEntry(std::size_t offset) {
    char buffer[24];
    std::snprintf(buffer, sizeof buffer, "%010zu 00000 n \n", offset);
    return buffer;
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

bool PlainViewName(std::string_view name) {
    if (name.empty()) return false;
    return std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               c == '.' || c == '-' || c == '_';
    });
}

bool WriteLinksAndViewsUpdate(std::string_view tail, std::span<const PdfView> views,
                              std::span<const PdfLinkArea> links,
                              std::span<const PdfPageObject> pageObjects, std::size_t fileLength,
                              const std::function<void(std::string_view)>& write) {
    if (tail.size() > fileLength) return false;
    const std::size_t tailAt = fileLength - tail.size();
    const std::size_t trailerAt = tail.rfind("trailer");
    if (trailerAt == std::string_view::npos) return false;
    const std::optional<long> size = NumberAfter(tail, "/Size", trailerAt);
    const std::optional<long> root = NumberAfter(tail, "/Root", trailerAt);
    const std::optional<long> info = NumberAfter(tail, "/Info", trailerAt);
    const std::optional<long> xref = NumberAfter(tail, "startxref", trailerAt);
    if (!size || !root || !xref || *xref < 0) return false;

    // The page tree cairo writes is one level: its kids are the pages in order.
    const std::size_t pagesAt = tail.rfind("<< /Type /Pages");
    if (pagesAt == std::string_view::npos) return false;
    const std::size_t kidsAt = tail.find("/Kids [", pagesAt);
    const std::size_t kidsEnd = tail.find(']', kidsAt);
    if (kidsAt == std::string_view::npos || kidsEnd == std::string_view::npos) return false;
    const std::vector<long> pages = References(tail.substr(kidsAt + 7, kidsEnd - kidsAt - 7));

    const std::string head = "\n" + std::to_string(*root) + " 0 obj\n";
    const std::size_t catalogAt = tail.rfind(head);
    if (catalogAt == std::string_view::npos) return false;
    const std::size_t bodyAt = catalogAt + head.size();
    const std::size_t catalogEnd = tail.find("endobj", bodyAt);
    if (catalogEnd == std::string_view::npos) return false;
    std::string_view catalog = tail.substr(bodyAt, catalogEnd - bodyAt);
    const std::size_t close = catalog.rfind(">>");
    if (close == std::string_view::npos || catalog.find("/Names") != std::string_view::npos)
        return false;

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
    if (sorted.empty()) return true;

    // A link to a name no view has would lead nowhere: it is left out.
    std::unordered_set<std::string_view> named;
    for (const PdfView* v : sorted) named.insert(v->name);
    std::vector<const PdfLinkArea*> kept;
    for (const PdfLinkArea& l : links)
        if (l.page >= 1 && static_cast<std::size_t>(l.page) <= pages.size() &&
            named.count(l.view) > 0)
            kept.push_back(&l);
    std::stable_sort(kept.begin(), kept.end(),
                     [](const PdfLinkArea* a, const PdfLinkArea* b) { return a->page < b->page; });

    // Each page that holds links is written again with their list; its object must be the one
    // the file's cross-reference table names for that page.
    struct LinkedPage {
        const PdfPageObject* object;
        std::size_t from, to;  // its links in kept
    };
    std::vector<LinkedPage> linked;
    const std::size_t xrefInTail = static_cast<std::size_t>(*xref) >= tailAt
                                       ? static_cast<std::size_t>(*xref) - tailAt
                                       : tail.size();
    for (std::size_t i = 0; i < kept.size();) {
        const int page = kept[i]->page;
        std::size_t j = i;
        while (j < kept.size() && kept[j]->page == page) ++j;
        const auto object = std::find_if(pageObjects.begin(), pageObjects.end(),
                                         [page](const PdfPageObject& o) { return o.page == page; });
        if (object == pageObjects.end() ||
            object->number != pages[static_cast<std::size_t>(page - 1)] ||
            ObjectOffset(tail, xrefInTail, object->number) != object->offset ||
            object->dictionary.find("/Annots") != std::string::npos ||
            object->dictionary.rfind(">>") == std::string::npos)
            return false;
        linked.push_back({&*object, i, j});
        i = j;
    }

    const long names = *size;
    const long firstLink = names + 1;
    std::vector<std::pair<long, std::size_t>> written;  // object numbers and their offsets
    // Written a piece at a time: a planner's update holds thousands of links.
    constexpr std::size_t kPiece = 64 * 1024;
    std::string out = "\n";
    out.reserve(kPiece + 4096);
    std::size_t flushed = 0;
    const auto at = [&] { return fileLength + flushed + out.size(); };
    const auto spill = [&] {
        if (out.size() < kPiece) return;
        write(out);
        flushed += out.size();
        out.clear();
    };
    written.emplace_back(*root, at());
    out += std::to_string(*root) + " 0 obj\n";
    out += std::string(catalog.substr(0, close));
    out += "   /Names << /Dests " + std::to_string(names) + " 0 R >>\n";
    out += std::string(catalog.substr(close));
    out += "endobj\n";
    written.emplace_back(names, at());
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
    // No border, no print flag: a link shows and prints nothing.
    for (std::size_t i = 0; i < kept.size(); ++i) {
        const PdfLinkArea& l = *kept[i];
        const long number = firstLink + static_cast<long>(i);
        written.emplace_back(number, at());
        AppendNumber(out, number);
        out += " 0 obj\n<</Type/Annot/Subtype/Link/Rect[";
        AppendEdge(out, std::min(l.left, l.right), true);
        out += ' ';
        AppendEdge(out, std::min(l.bottom, l.top), true);
        out += ' ';
        AppendEdge(out, std::max(l.left, l.right), false);
        out += ' ';
        AppendEdge(out, std::max(l.bottom, l.top), false);
        out += "]/Border[0 0 0]/Dest(";
        out += l.view;
        out += ")>>\nendobj\n";
        spill();
    }
    for (const LinkedPage& p : linked) {
        const std::string dictionary = Compact(p.object->dictionary);
        const std::size_t end = dictionary.rfind(">>");
        written.emplace_back(p.object->number, at());
        AppendNumber(out, p.object->number);
        out += " 0 obj\n";
        out.append(dictionary, 0, end);
        // A comment runs to the end of its line: the list starts a line of its own after one.
        const std::size_t lineAt = dictionary.rfind('\n', end);
        if (dictionary.find('%', lineAt == std::string::npos ? 0 : lineAt) < end) out += '\n';
        out += "/Annots[";
        for (std::size_t i = p.from; i < p.to; ++i) {
            if (i > p.from) out += ' ';
            AppendNumber(out, firstLink + static_cast<long>(i));
            out += " 0 R";
        }
        out += ']';
        out.append(dictionary, end, std::string::npos);
        out += "\nendobj\n";
        spill();
    }
    const long last = firstLink + static_cast<long>(kept.size());
    std::sort(written.begin(), written.end());
    const std::size_t xrefOffset = at();
    out += "xref\n";
    for (std::size_t i = 0; i < written.size();) {
        std::size_t j = i + 1;
        // The links run on in one section; every other object has one of its own.
        while (j < written.size() && written[j - 1].first >= firstLink &&
               written[j].first == written[j - 1].first + 1)
            ++j;
        out += std::to_string(written[i].first) + " " + std::to_string(j - i) + "\n";
        for (; i < j; ++i) out += XrefEntry(written[i].second);
        spill();
    }
    out += "trailer\n<< /Size " + std::to_string(last) + "\n   /Root " + std::to_string(*root) +
           " 0 R\n";
    if (info) out += "   /Info " + std::to_string(*info) + " 0 R\n";
    out += "   /Prev " + std::to_string(*xref) + "\n>>\nstartxref\n" + std::to_string(xrefOffset) +
           "\n%%EOF\n";
    write(out);
    return true;
}

std::optional<std::string> LinksAndViewsUpdate(std::string_view tail,
                                               std::span<const PdfView> views,
                                               std::span<const PdfLinkArea> links,
                                               std::span<const PdfPageObject> pageObjects,
                                               std::size_t fileLength) {
    std::string update;
    if (!WriteLinksAndViewsUpdate(tail, views, links, pageObjects, fileLength,
                                  [&](std::string_view piece) { update += piece; }))
        return std::nullopt;
    return update;
}

}  // namespace orvalo
