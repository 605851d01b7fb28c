#pragma once

// Reads back PDFs through the command-line tools a user would check them with: qpdf for the
// structure and the outline, poppler's pdfinfo, pdffonts, pdfimages and pdftotext for what a
// viewer shows.

#include <cstdio>
#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

#include "support/required_parts.h"

namespace orvalo::test {

// The tools every PDF test reads its files back with; the first one missing, or empty.
inline std::string MissingPdfTool() {
    for (const char* tool : {"qpdf", "pdfinfo", "pdffonts", "pdfimages", "pdftotext", "pdftohtml"})
        if (!OnPath(tool)) return tool;
    return {};
}

// What a shell command writes to stdout, and its exit status.
struct CommandResult {
    std::string out;
    int status = -1;
};

inline CommandResult RunCommand(const std::string& command) {
    CommandResult result;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return result;
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        result.out.append(buffer, n);
    result.status = pclose(pipe);
    return result;
}

inline std::string Quoted(const std::string& path) {
    std::string q = "'";
    for (char c : path) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

// qpdf's verdict: true when it finds neither errors nor warnings.
inline bool QpdfChecksClean(const std::string& pdf, std::string* report = nullptr) {
    const CommandResult r = RunCommand("qpdf --check " + Quoted(pdf) + " 2>&1");
    if (report != nullptr) *report = r.out;
    return r.status == 0 && r.out.find("No syntax or stream encoding errors") != std::string::npos;
}

// The value of one "Key: value" line of pdfinfo, trimmed; empty when there is none.
inline std::string InfoField(const std::string& info, const std::string& key) {
    const std::string head = key + ":";
    std::size_t at = 0;
    while (at < info.size()) {
        std::size_t end = info.find('\n', at);
        if (end == std::string::npos) end = info.size();
        const std::string line = info.substr(at, end - at);
        if (line.rfind(head, 0) == 0) {
            const std::size_t v = line.find_first_not_of(' ', head.size());
            return v == std::string::npos ? std::string() : line.substr(v);
        }
        at = end + 1;
    }
    return {};
}

inline std::string PdfInfo(const std::string& pdf) {
    return RunCommand("pdfinfo -isodates " + Quoted(pdf) + " 2>&1").out;
}

// Each page's size in points as a viewer shows it, its /Rotate applied.
struct PageBox {
    double width = 0;
    double height = 0;
};

inline std::vector<PageBox> ShownPageSizes(const std::string& pdf) {
    const std::string out =
        RunCommand("pdfinfo -f 1 -l 100000 " + Quoted(pdf) + " 2>/dev/null").out;
    std::vector<PageBox> pages;
    std::vector<int> rotations;
    std::size_t at = 0;
    while (at < out.size()) {
        std::size_t end = out.find('\n', at);
        if (end == std::string::npos) end = out.size();
        const std::string line = out.substr(at, end - at);
        at = end + 1;
        if (line.rfind("Page ", 0) != 0) continue;
        double w = 0, h = 0;
        int number = 0, rot = 0;
        if (std::sscanf(line.c_str(), "Page %d size: %lf x %lf", &number, &w, &h) == 3)
            pages.push_back({w, h});
        else if (std::sscanf(line.c_str(), "Page %d rot: %d", &number, &rot) == 2)
            rotations.push_back(rot);
    }
    for (std::size_t i = 0; i < pages.size() && i < rotations.size(); ++i)
        if (rotations[i] % 180 != 0) std::swap(pages[i].width, pages[i].height);
    return pages;
}

// A word as pdftotext finds it on a page shown upright, in points from the top left.
struct PdfWord {
    int page = 0;  // from 1
    double xMin = 0, yMin = 0, xMax = 0, yMax = 0;
    std::string text;
};

inline std::vector<PdfWord> Words(const std::string& pdf) {
    const std::string out = RunCommand("pdftotext -bbox " + Quoted(pdf) + " - 2>/dev/null").out;
    std::vector<PdfWord> words;
    int page = 0;
    std::size_t at = 0;
    while ((at = out.find('<', at)) != std::string::npos) {
        if (out.compare(at, 6, "<page ") == 0) {
            ++page;
        } else if (out.compare(at, 6, "<word ") == 0) {
            PdfWord w;
            w.page = page;
            std::sscanf(out.c_str() + at,
                        "<word xMin=\"%lf\" yMin=\"%lf\" xMax=\"%lf\" yMax=\"%lf\">", &w.xMin,
                        &w.yMin, &w.xMax, &w.yMax);
            const std::size_t open = out.find('>', at) + 1;
            const std::size_t close = out.find("</word>", open);
            w.text = out.substr(open, close - open);
            words.push_back(w);
        }
        ++at;
    }
    return words;
}

// The lines of pdffonts after its two heading lines.
inline std::vector<std::string> FontLines(const std::string& pdf) {
    const std::string out = RunCommand("pdffonts " + Quoted(pdf) + " 2>/dev/null").out;
    std::vector<std::string> lines;
    std::size_t at = 0;
    int number = 0;
    while (at < out.size()) {
        std::size_t end = out.find('\n', at);
        if (end == std::string::npos) end = out.size();
        if (++number > 2) lines.push_back(out.substr(at, end - at));
        at = end + 1;
    }
    return lines;
}

// A bookmark: its depth (0 at the top), title and the page it leads to (from 1).
struct Bookmark {
    int level = 0;
    std::string title;
    int page = 0;

    bool operator==(const Bookmark&) const = default;
    friend void PrintTo(const Bookmark& b, std::ostream* out) {
        *out << b.level << " \"" << b.title << "\" p. " << b.page;
    }
};

// The outline as a viewer lists it, depth first (pdftohtml writes it as nested lists).
inline std::vector<Bookmark> Outline(const std::string& pdf) {
    const std::string out =
        RunCommand("pdftohtml -xml -stdout -i -q " + Quoted(pdf) + " 2>/dev/null").out;
    std::vector<Bookmark> marks;
    int depth = -1;
    for (std::size_t at = out.find("<outline>"); at != std::string::npos && at < out.size(); ++at) {
        if (out.compare(at, 9, "<outline>") == 0) {
            ++depth;
        } else if (out.compare(at, 10, "</outline>") == 0) {
            if (--depth < 0) break;
        } else if (out.compare(at, 6, "<item ") == 0) {
            Bookmark b;
            b.level = depth;
            std::sscanf(out.c_str() + at, "<item page=\"%d\">", &b.page);
            const std::size_t open = out.find('>', at) + 1;
            const std::size_t close = out.find("</item>", open);
            b.title = out.substr(open, close - open);
            marks.push_back(b);
            at = close;
        }
    }
    return marks;
}

}  // namespace orvalo::test
