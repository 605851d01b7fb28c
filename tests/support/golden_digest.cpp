#include "support/golden_digest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <tuple>

#include "output/trace_writer.h"
#include "support/overloaded.h"
#include "support/recording_tools.h"

namespace orvalo {

namespace {

std::string ColourText(const Rgb& c) {
    return std::to_string(c.r) + " " + std::to_string(c.g) + " " + std::to_string(c.b);
}

std::string FontText(const CanvasFont& f) {
    if (f.stock) return "sysfont";
    return "font " + TraceQuoted(f.face) + " " + std::to_string(f.height) + " " +
           std::to_string(f.weight) + " " + std::to_string(f.angle);
}

std::uint64_t Fnv1a(const std::string& bytes) {
    std::uint64_t h = 14695981039346656037ULL;
    for (char c : bytes) {
        h ^= static_cast<unsigned char>(c);
        h *= 1099511628211ULL;
    }
    return h;
}

std::string Hex(std::uint64_t v) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string s(16, '0');
    for (int i = 15; i >= 0; --i, v >>= 4) s[static_cast<std::size_t>(i)] = kHex[v & 0xF];
    return s;
}

// The other drawing of a page: how many operations of a kind, pen, fill and colour, and the
// area their coordinates span.
struct Group {
    int count = 0;
    int x1 = INT_MAX, y1 = INT_MAX, x2 = INT_MIN, y2 = INT_MIN;
    void Add(int x, int y) {
        x1 = std::min(x1, x);
        y1 = std::min(y1, y);
        x2 = std::max(x2, x);
        y2 = std::max(y2, y);
    }
};
using GroupKey = std::tuple<std::string, int, int, std::string>;  // kind, pen, fill, colour

// Texts of one style in a row or a column, written on one line.
class TextRuns {
  public:
    explicit TextRuns(std::vector<std::string>& styles) : styles_(styles) {}

    void Add(std::string& out, const TextOp& t) {
        const std::size_t style = StyleOf(t);
        const std::string entry = TraceQuoted(t.text) + " " + std::to_string(t.width);
        if (open_ && style == style_) {
            if (axis_ != 'y' && t.x == x_) {
                Extend('x', std::to_string(t.y) + " " + entry);
                return;
            }
            if (axis_ != 'x' && t.y == y_) {
                Extend('y', std::to_string(t.x) + " " + entry);
                return;
            }
        }
        Flush(out);
        open_ = true;
        style_ = style;
        axis_ = ' ';
        x_ = t.x;
        y_ = t.y;
        entries_ = {entry};
    }

    void Flush(std::string& out) {
        if (!open_) return;
        open_ = false;
        out += "  s" + std::to_string(style_ + 1) + " ";
        if (axis_ == ' ') {
            out += std::to_string(x_) + " " + std::to_string(y_) + " " + entries_[0] + "\n";
            return;
        }
        out += axis_ == 'x' ? "x " + std::to_string(x_) + ": " + std::to_string(y_) + " "
                            : "y " + std::to_string(y_) + ": " + std::to_string(x_) + " ";
        for (std::size_t i = 0; i < entries_.size(); ++i) out += (i ? " | " : "") + entries_[i];
        out += "\n";
    }

  private:
    std::size_t StyleOf(const TextOp& t) {
        const std::string style = FontText(t.font) + ", colour " + ColourText(t.colour);
        const auto found = std::find(styles_.begin(), styles_.end(), style);
        if (found != styles_.end()) return static_cast<std::size_t>(found - styles_.begin());
        styles_.push_back(style);
        return styles_.size() - 1;
    }
    void Extend(char axis, std::string entry) {
        axis_ = axis;
        entries_.push_back(std::move(entry));
    }

    std::vector<std::string>& styles_;
    bool open_ = false;
    std::size_t style_ = 0;
    char axis_ = ' ';  // 'x': the texts share x, 'y': they share y, ' ': one text so far
    int x_ = 0, y_ = 0;
    std::vector<std::string> entries_;
};

void DigestPage(std::string& out, std::vector<std::string>& styles, const Recording& recording,
                std::size_t number, bool full) {
    const RecordedPage& page = recording.pages[number];
    std::map<GroupKey, Group> groups;
    TextRuns runs(styles);
    bool headed = false;
    const auto group = [&groups](const char* kind, int pen, int fill, const Rgb& colour,
                                 std::initializer_list<DevicePoint> corners) -> Group& {
        Group& g = groups[GroupKey{kind, pen, fill, ColourText(colour)}];
        ++g.count;
        for (const DevicePoint& p : corners) g.Add(p.x, p.y);
        return g;
    };
    // Alerts, jobs and pictures are few: each keeps its line and place.
    const auto own = [&](std::string line) {
        runs.Flush(out);
        out += (headed ? "  " : "") + line;
    };
    VisitInOrder(page,
                 Overloaded{
                     [&](const TextOp& t) {
                         if (!headed) {
                             out += "page " + std::to_string(number + 1) + "\n";
                             headed = true;
                         }
                         runs.Add(out, t);
                     },
                     [&](const LineOp& l) {
                         group("lines", l.pen, -1, l.colour, {{l.x1, l.y1}, {l.x2, l.y2}});
                     },
                     [&](const FrameOp& f) {
                         group("frames", f.pen, -1, f.colour, {{f.x1, f.y1}, {f.x2, f.y2}});
                     },
                     [&](const BoxOp& b) {
                         group("boxes", b.pen, b.fill, b.colour, {{b.x1, b.y1}, {b.x2, b.y2}});
                     },
                     [&](const PolygonOp& p) {
                         Group& g = group("polygons", p.pen, p.fill, p.colour, {});
                         for (const DevicePoint& pt : p.points) g.Add(pt.x, pt.y);
                     },
                     [&](const BitmapOp& b) { own(TraceLine(b)); },
                     [&](const AlertNote& a) { own(TraceLine(recording, a)); },
                     [&](const JobStart& s) { own(TraceLine(recording, s)); },
                     [&](const JobEnd& e) { own(TraceLine(recording, e)); },
                     [](const ViewNote&) {},
                     [](const LinkNote&) {},
                     [](const FontOp&) {},
                     [](const PenOp&) {},
                     [](const ColourOp&) {},
                     [](const FillOp&) {},
                     [](const ClipOp&) {},
                 });
    runs.Flush(out);
    if (!headed && groups.empty() && !page.drawing.ended) return;
    if (!headed) out += "page " + std::to_string(number + 1) + "\n";
    for (const auto& [key, g] : groups) {
        const auto& [kind, pen, fill, colour] = key;
        out += "  " + std::to_string(g.count) + " " + kind + " pen " + std::to_string(pen);
        if (fill >= 0) out += " fill " + std::to_string(fill);
        out += " colour " + colour + " within " + std::to_string(g.x1) + " " +
               std::to_string(g.y1) + " " + std::to_string(g.x2) + " " + std::to_string(g.y2) +
               "\n";
    }
    out += std::string("  ") + (page.drawing.ended ? "endpage" : "not ended");
    if (!full) out += ", checksum " + PageChecksum(page);
    out += "\n";
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

}  // namespace

std::string PageChecksum(const RecordedPage& page) {
    return Hex(Fnv1a(PageTraceText(page.drawing)));
}

std::string GoldenDigest(const Recording& recording, const DigestPages& pages) {
    std::string body;
    std::vector<std::string> styles;
    const std::size_t count = std::min(pages.count, recording.pages.size());
    for (std::size_t i = 0; i < count; ++i) {
        const bool full = std::find(pages.full.begin(), pages.full.end(), i) != pages.full.end();
        DigestPage(body, styles, recording, i, full);
    }
    std::string out;
    for (std::size_t i = 0; i < styles.size(); ++i)
        out += "s" + std::to_string(i + 1) + " = " + styles[i] + "\n";
    out += body;
    for (std::size_t i : pages.full) {
        if (i >= count) continue;
        out += "--- page " + std::to_string(i + 1) + " in full\n" +
               PageTraceText(recording.pages[i].drawing);
    }
    return out;
}

void ExpectGolden(const Recording& recording, const std::string& name, const DigestPages& pages) {
    ExpectMatchesGolden(GoldenDigest(recording, pages), name);
}

void ExpectMatchesGolden(const std::string& actual, const std::string& name) {
    const std::string path = std::string(ORVALO_TEST_DATA) + "/golden/" + name + ".digest";
    const char* update = std::getenv("ORVALO_UPDATE_GOLDEN");
    if (update != nullptr && std::string(update) == "1") {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << actual;
        EXPECT_TRUE(out.good()) << "could not write " << path;
        return;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        ADD_FAILURE() << "no golden digest " << path
                      << " (run with ORVALO_UPDATE_GOLDEN=1 to create it)";
        return;
    }
    std::stringstream buffer;
    buffer << in.rdbuf();
    const std::vector<std::string> want = Lines(buffer.str());
    const std::vector<std::string> got = Lines(actual);
    for (std::size_t i = 0; i < want.size() || i < got.size(); ++i) {
        const std::string w = i < want.size() ? want[i] : "<end of digest>";
        const std::string g = i < got.size() ? got[i] : "<end of digest>";
        if (w != g) {
            ADD_FAILURE() << name << ".digest differs at line " << i + 1 << "\n  golden: " << w
                          << "\n  actual: " << g;
            return;
        }
    }
}

}  // namespace orvalo
