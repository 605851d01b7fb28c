#include "output/trace_writer.h"

#include "document/number_text.h"

namespace orvalo {

namespace {

using Op = RecordedPage::Op;

void Ints(std::string& out, std::initializer_list<int> values) {
    for (int v : values) {
        out += ' ';
        out += std::to_string(v);
    }
}

void WriteStep(std::string& out, const Recording& recording, const RecordedPage& page,
               RecordedPage::Step step) {
    const std::uint32_t i = step.index;
    switch (step.op) {
        case Op::Font: {
            const CanvasFont& f = page.fonts[i];
            if (f.stock) {
                out += "sysfont";
            } else {
                out += "font " + TraceQuoted(f.face);
                Ints(out, {f.height, f.weight, f.angle});
            }
            break;
        }
        case Op::Pen:
            out += "pen";
            Ints(out, {page.pens[i]});
            break;
        case Op::Colour: {
            const Rgb& c = page.colours[i];
            out += "colour";
            Ints(out, {c.r, c.g, c.b});
            break;
        }
        case Op::Fill:
            out += "fill";
            Ints(out, {page.fills[i]});
            break;
        case Op::Text: {
            const TextOp& t = page.texts[i];
            out += "text";
            Ints(out, {t.x, t.y, t.width});
            out += ' ';
            out += TraceQuoted(t.text);
            break;
        }
        case Op::Line: {
            const LineOp& l = page.lines[i];
            out += "line";
            Ints(out, {l.x1, l.y1, l.x2, l.y2});
            break;
        }
        case Op::Frame: {
            const FrameOp& f = page.frames[i];
            out += "frame";
            Ints(out, {f.x1, f.y1, f.x2, f.y2});
            break;
        }
        case Op::Box: {
            const BoxOp& b = page.boxes[i];
            out += "box";
            Ints(out, {b.x1, b.y1, b.x2, b.y2});
            break;
        }
        case Op::Polygon:
            out += "polygon";
            for (const DevicePoint& p : page.polygons[i].points) Ints(out, {p.x, p.y});
            break;
        case Op::Bitmap: {
            const BitmapOp& b = page.bitmaps[i];
            out += "bitmap";
            Ints(out, {b.x, b.y, b.w, b.h, b.sourceWidth, b.sourceHeight});
            break;
        }
        case Op::Clip: {
            const ClipOp& c = page.clips[i];
            if (c.on) {
                out += "clip";
                Ints(out, {c.x1, c.y1, c.x2, c.y2});
            } else {
                out += "unclip";
            }
            break;
        }
        case Op::Alert:
            out += "alert " + TraceQuoted(page.alerts[i]);
            break;
        case Op::JobStart: {
            const RecordedJob& job = recording.jobs[page.jobStarts[i]];
            out += "job " + TraceQuoted(job.name);
            Ints(out, {job.device.widthPx, job.device.heightPx});
            out += ' ' + NumText(job.device.widthMm) + ' ' + NumText(job.device.heightMm);
            break;
        }
        case Op::JobEnd:
            out += "enddoc";
            break;
    }
    out += '\n';
}

// Without a recording, only the drawing and state operations.
void WritePage(std::string& out, const Recording* recording, const RecordedPage& page) {
    static const Recording kNoJobs;
    for (const RecordedPage::Step& step : page.steps) {
        const bool drawing =
            step.op != Op::Alert && step.op != Op::JobStart && step.op != Op::JobEnd;
        if (recording == nullptr && !drawing) continue;
        WriteStep(out, recording != nullptr ? *recording : kNoJobs, page, step);
    }
    if (page.ended) out += "endpage\n";
}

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
    for (const RecordedPage& page : recording.pages) WritePage(out, &recording, page);
    return out;
}

std::string StepTraceLine(const Recording& recording, const RecordedPage& page,
                          RecordedPage::Step step) {
    std::string out;
    WriteStep(out, recording, page, step);
    return out;
}

std::string PageTraceText(const RecordedPage& page) {
    std::string out;
    WritePage(out, nullptr, page);
    return out;
}

}  // namespace orvalo
