#pragma once

// The links and named views of a PDF as qpdf writes the file out plainly (--qdf): each page's
// link rectangles and the names they lead to, and each name's page and view.

#include <cctype>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "support/pdf_tools.h"

namespace orvalo::test {

// A rectangle in PDF points, origin at the page's bottom left.
struct PdfRect {
    double left = 0, bottom = 0, right = 0, top = 0;
};

struct PdfLink {
    int page = 0;  // from 1
    PdfRect rect;
    std::string view;  // the named view it leads to
};

struct PdfNamedView {
    int page = 0;      // from 1
    std::string kind;  // "/Fit" or "/FitR"
    PdfRect rect;      // of a /FitR
};

struct PdfLinks {
    std::vector<PdfRect> pages;  // each page's media box, from page 1
    std::vector<PdfLink> links;
    std::map<std::string, PdfNamedView> views;
    std::string error;  // what could not be read
};

namespace pdf_links_detail {

// The tokens of an object's text: names, numbers, brackets, dictionaries' "<<" and ">>",
// literal strings with their parentheses, and "R".
inline std::vector<std::string> Tokens(const std::string& text) {
    std::vector<std::string> out;
    std::size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        if (std::isspace(static_cast<unsigned char>(c))) {
            ++i;
        } else if (c == '%') {
            while (i < text.size() && text[i] != '\n') ++i;
        } else if (c == '(') {
            std::size_t j = i + 1;
            int depth = 1;
            std::string s = "(";
            while (j < text.size() && depth > 0) {
                if (text[j] == '\\' && j + 1 < text.size()) {
                    s += text[j + 1];
                    j += 2;
                    continue;
                }
                if (text[j] == '(') ++depth;
                if (text[j] == ')') --depth;
                if (depth > 0) s += text[j];
                ++j;
            }
            out.push_back(s + ")");
            i = j;
        } else if (c == '[' || c == ']') {
            out.emplace_back(1, c);
            ++i;
        } else if ((c == '<' || c == '>') && i + 1 < text.size() && text[i + 1] == c) {
            out.emplace_back(2, c);
            i += 2;
        } else {
            std::size_t j = i + 1;
            while (j < text.size() && !std::isspace(static_cast<unsigned char>(text[j])) &&
                   text[j] != '[' && text[j] != ']' && text[j] != '(' && text[j] != '/' &&
                   text[j] != '<' && text[j] != '>')
                ++j;
            out.push_back(text.substr(i, j - i));
            i = j;
        }
    }
    return out;
}

// The value tokens after key, up to the matching bracket when it opens one.
inline std::vector<std::string> After(const std::vector<std::string>& t, const std::string& key) {
    for (std::size_t i = 0; i + 1 < t.size(); ++i) {
        if (t[i] != key) continue;
        if (t[i + 1] != "[") return {t[i + 1]};
        std::vector<std::string> value;
        int depth = 0;
        for (std::size_t j = i + 1; j < t.size(); ++j) {
            if (t[j] == "[") ++depth;
            if (t[j] == "]" && --depth == 0) break;
            if (j > i + 1) value.push_back(t[j]);
        }
        return value;
    }
    return {};
}

inline PdfRect RectOf(const std::vector<std::string>& v, std::size_t from = 0) {
    PdfRect r;
    if (v.size() < from + 4) return r;
    const double a = std::atof(v[from].c_str()), b = std::atof(v[from + 1].c_str());
    const double c = std::atof(v[from + 2].c_str()), d = std::atof(v[from + 3].c_str());
    r.left = std::min(a, c);
    r.right = std::max(a, c);
    r.bottom = std::min(b, d);
    r.top = std::max(b, d);
    return r;
}

inline std::string Unquoted(const std::string& s) {
    if (s.size() >= 2 && s.front() == '(' && s.back() == ')') return s.substr(1, s.size() - 2);
    return s;
}

}  // namespace pdf_links_detail

inline PdfLinks ReadPdfLinks(const std::string& pdf) {
    using namespace pdf_links_detail;
    PdfLinks result;
    const CommandResult qdf =
        RunCommand("qpdf --qdf --object-streams=disable " + Quoted(pdf) + " - 2>/dev/null");
    if (qdf.out.empty()) {
        result.error = "qpdf wrote nothing";
        return result;
    }
    // Objects by number; pages by the comments qpdf writes before them, in any order.
    std::map<long, std::string> objects;
    std::vector<long> pageObjects;
    const std::string& text = qdf.out;
    std::size_t at = 0;
    long pendingPage = 0;
    while (at < text.size()) {
        std::size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        const std::string line = text.substr(at, end - at);
        if (line.rfind("%% Page ", 0) == 0) pendingPage = std::atol(line.c_str() + 8);
        long number = 0, generation = 0;
        char tail[8] = {};
        if (std::sscanf(line.c_str(), "%ld %ld obj%7s", &number, &generation, tail) == 2 &&
            line.find(" obj") != std::string::npos) {
            const std::size_t body = end + 1;
            std::size_t close = text.find("\nendobj", body);
            // A stream's bytes are no part of its dictionary.
            const std::size_t stream = text.find("\nstream\n", body);
            if (stream != std::string::npos && stream < close) {
                objects[number] = text.substr(body, stream - body);
                close = text.find("\nendobj", text.find("\nendstream", stream));
            } else if (close != std::string::npos) {
                objects[number] = text.substr(body, close - body);
            }
            if (pendingPage > 0) {
                if (pageObjects.size() < static_cast<std::size_t>(pendingPage))
                    pageObjects.resize(static_cast<std::size_t>(pendingPage));
                pageObjects[static_cast<std::size_t>(pendingPage - 1)] = number;
            }
            pendingPage = 0;
            if (close == std::string::npos) break;
            at = close + 1;
            continue;
        }
        at = end + 1;
    }
    std::map<long, int> pageOf;
    for (std::size_t p = 0; p < pageObjects.size(); ++p) {
        pageOf[pageObjects[p]] = static_cast<int>(p) + 1;
        const std::vector<std::string> t = Tokens(objects[pageObjects[p]]);
        result.pages.push_back(RectOf(After(t, "/MediaBox")));
        const std::vector<std::string> annots = After(t, "/Annots");
        for (std::size_t i = 0; i + 2 < annots.size(); i += 3) {
            const std::vector<std::string> a = Tokens(objects[std::atol(annots[i].c_str())]);
            const std::vector<std::string> dest = After(a, "/Dest");
            if (dest.empty()) continue;
            result.links.push_back(
                {static_cast<int>(p) + 1, RectOf(After(a, "/Rect")), Unquoted(dest[0])});
        }
    }
    // The catalog's name tree of views: one level, as the program writes it.
    for (const auto& [number, body] : objects) {
        const std::vector<std::string> t = Tokens(body);
        if (After(t, "/Type") != std::vector<std::string>{"/Catalog"}) continue;
        long tree = 0;
        for (std::size_t i = 0; i + 1 < t.size(); ++i)
            if (t[i] == "/Dests") tree = std::atol(t[i + 1].c_str());
        if (tree == 0) continue;
        const std::vector<std::string> entries = After(Tokens(objects[tree]), "/Names");
        for (std::size_t i = 0; i < entries.size();) {
            const std::string name = Unquoted(entries[i]);
            if (i + 1 >= entries.size() || entries[i + 1] != "[") break;
            std::size_t j = i + 2;
            std::vector<std::string> value;
            while (j < entries.size() && entries[j] != "]") value.push_back(entries[j++]);
            if (value.size() >= 4) {
                PdfNamedView view;
                view.page = pageOf[std::atol(value[0].c_str())];
                view.kind = value[3];
                if (view.kind == "/FitR") view.rect = RectOf(value, 4);
                result.views[name] = view;
            }
            i = j + 1;
        }
    }
    return result;
}

}  // namespace orvalo::test
