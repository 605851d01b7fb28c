#include "output/trace_writer.h"

#include "document/number_text.h"

namespace orvalo {

namespace {

void Ints(std::string& out, std::initializer_list<int> values) {
    for (int v : values) {
        out += ' ';
        out += std::to_string(v);
    }
}

// Appends the line of each operation or event it is called with.
struct LineWriter {
    std::string& out;
    const Recording& recording;

    void operator()(const FontOp& op) {
        const CanvasFont& f = op.font;
        if (f.stock) {
            out += "sysfont";
        } else {
            out += "font " + TraceQuoted(f.face);
            Ints(out, {f.height, f.weight, f.angle});
        }
        out += '\n';
    }
    void operator()(const PenOp& op) { Line("pen", {op.width}); }
    void operator()(const ColourOp& op) { Line("colour", {op.colour.r, op.colour.g, op.colour.b}); }
    void operator()(const FillOp& op) { Line("fill", {op.fill}); }
    void operator()(const TextOp& t) {
        out += "text";
        Ints(out, {t.x, t.y, t.width});
        out += ' ';
        out += TraceQuoted(t.text);
        out += '\n';
    }
    void operator()(const LineOp& l) { Line("line", {l.x1, l.y1, l.x2, l.y2}); }
    void operator()(const FrameOp& f) { Line("frame", {f.x1, f.y1, f.x2, f.y2}); }
    void operator()(const BoxOp& b) { Line("box", {b.x1, b.y1, b.x2, b.y2}); }
    void operator()(const PolygonOp& p) {
        out += "polygon";
        for (const DevicePoint& point : p.points) Ints(out, {point.x, point.y});
        out += '\n';
    }
    void operator()(const BitmapOp& b) {
        Line("bitmap", {b.x, b.y, b.w, b.h, b.sourceWidth, b.sourceHeight});
    }
    void operator()(const ClipOp& c) {
        if (c.on)
            Line("clip", {c.x1, c.y1, c.x2, c.y2});
        else
            out += "unclip\n";
    }
    void operator()(const AlertNote& a) { out += "alert " + TraceQuoted(a.text) + '\n'; }
    void operator()(const JobStart& s) {
        const RecordedJob& job = recording.jobs[s.job];
        out += "job " + TraceQuoted(job.name);
        Ints(out, {job.device.widthPx, job.device.heightPx});
        out += ' ' + NumText(job.device.widthMm) + ' ' + NumText(job.device.heightMm) + '\n';
    }
    void operator()(const JobEnd&) { out += "enddoc\n"; }
    void operator()(const ViewNote&) {}
    void operator()(const LinkNote&) {}

    void Line(const char* name, std::initializer_list<int> values) {
        out += name;
        Ints(out, values);
        out += '\n';
    }
};

}  // namespace

std::string TraceQuoted(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string s = "\"";
    for (char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        switch (c) {
            case '"':
                s += "\\\"";
                break;
            case '\\':
                s += "\\\\";
                break;
            case '\r':
                s += "\\r";
                break;
            case '\n':
                s += "\\n";
                break;
            case '\t':
                s += "\\t";
                break;
            default:
                if (byte < 0x20 || byte == 0x7F) {
                    s += "\\x";
                    s += kHex[byte >> 4];
                    s += kHex[byte & 0xF];
                } else {
                    s += c;
                }
        }
    }
    s += '"';
    return s;
}

std::string TraceText(const Recording& recording) {
    std::string out;
    for (const RecordedPage& page : recording.pages) {
        VisitInOrder(page, LineWriter{out, recording});
        if (page.drawing.ended) out += "endpage\n";
    }
    return out;
}

}  // namespace orvalo
