#pragma once

// Reads a drawing trace back into texts and lines with the font, pen and colour they were
// drawn in, so that layout tests can ask where something landed. Shared by the tests of the
// wall, desk and pocket calendars.

#include <sstream>
#include <string>
#include <vector>

#include "output/print_job.h"

namespace orvalo::trace_reader {

struct FontState {
    int height = 0;
    int weight = 0;
    int angle = 0;
};

struct DrawnText {
    int page = 0;  // 0-based, counted by endpage
    int x = 0, y = 0, width = 0;
    std::string text;
    FontState font;
    std::string colour = "0 0 0";
};

struct DrawnLine {
    int page = 0;
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    int pen = 0;
    std::string colour = "0 0 0";
};

struct DrawnTrace {
    std::vector<DrawnText> texts;
    std::vector<DrawnLine> lines;
    std::vector<DrawnLine> frames;
    std::vector<std::string> pageTraces;  // the drawing lines of each page, for comparisons
    int endPages = 0;
    int fonts = 0;

    // The texts equal to `text` on a page, in drawing order.
    std::vector<DrawnText> TextsOf(std::string_view text, int page = 0) const {
        std::vector<DrawnText> found;
        for (const DrawnText& t : texts)
            if (t.page == page && t.text == text) found.push_back(t);
        return found;
    }
};

// Colours as the trace writes them, "r g b", so that test failures read plainly.
inline std::string ColourText(const Rgb& c) {
    return std::to_string(c.r) + " " + std::to_string(c.g) + " " + std::to_string(c.b);
}

inline std::string Unquote(const std::string& rest) {
    std::string s;
    const std::size_t open = rest.find('"');
    if (open == std::string::npos) return s;
    for (std::size_t i = open + 1; i < rest.size(); ++i) {
        if (rest[i] == '\\' && i + 1 < rest.size()) {
            s += rest[++i];
        } else if (rest[i] == '"') {
            break;
        } else {
            s += rest[i];
        }
    }
    return s;
}

inline DrawnTrace ReadTrace(const std::string& trace) {
    DrawnTrace out;
    FontState font;
    std::string colour = "0 0 0";
    int pen = 0;
    std::string page;
    std::istringstream lines(trace);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream in(line);
        std::string op;
        in >> op;
        if (op == "font") {
            const std::size_t close = line.rfind('"');
            std::istringstream numbers(line.substr(close + 1));
            numbers >> font.height >> font.weight >> font.angle;
            ++out.fonts;
        } else if (op == "colour") {
            int r = 0, g = 0, b = 0;
            in >> r >> g >> b;
            colour = ColourText({r, g, b});
        } else if (op == "pen") {
            in >> pen;
        } else if (op == "text") {
            DrawnText t;
            in >> t.x >> t.y >> t.width;
            std::string rest;
            std::getline(in, rest);
            t.text = Unquote(rest);
            t.page = out.endPages;
            t.font = font;
            t.colour = colour;
            out.texts.push_back(t);
        } else if (op == "line" || op == "frame") {
            DrawnLine l;
            in >> l.x1 >> l.y1 >> l.x2 >> l.y2;
            l.page = out.endPages;
            l.pen = pen;
            l.colour = colour;
            (op == "line" ? out.lines : out.frames).push_back(l);
        } else if (op == "endpage") {
            ++out.endPages;
            out.pageTraces.push_back(page);
            page.clear();
            continue;
        }
        if (op != "job" && op != "enddoc" && op != "alert") page += line + "\n";
    }
    if (!page.empty()) out.pageTraces.push_back(page);
    return out;
}

}  // namespace orvalo::trace_reader
