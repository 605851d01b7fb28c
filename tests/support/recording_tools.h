#pragma once

// What the tests do with a recording beyond what a run needs of it: draw it again onto another
// canvas, and write one page or one operation in the trace format.

#include <string>

#include "output/page_canvas.h"
#include "output/recording_canvas.h"
#include "output/trace_writer.h"
#include "support/overloaded.h"

namespace orvalo {

// Draws a page's operations onto canvas, and ends the page there when it was ended. Bitmaps
// are handed over with the bytes they were recorded with; a JPEG as the pixels it decoded to.
inline void Replay(const PageDrawing& drawing, PageCanvas& canvas) {
    const Overloaded draw{
        [&](const FontOp& f) {
            if (f.font.stock)
                canvas.UseSystemFont();
            else
                canvas.SetFont(f.font.face, f.font.height, f.font.weight, f.font.angle);
        },
        [&](const PenOp& p) { canvas.SetPenWidth(p.width); },
        [&](const ColourOp& c) { canvas.SetColour(c.colour.r, c.colour.g, c.colour.b); },
        [&](const FillOp& f) { canvas.SetFill(f.fill); },
        [&](const TextOp& t) { canvas.PutText(t.x, t.y, t.text); },
        [&](const LineOp& l) { canvas.DrawLine(l.x1, l.y1, l.x2, l.y2); },
        [&](const FrameOp& f) { canvas.DrawFrame(f.x1, f.y1, f.x2, f.y2); },
        [&](const BoxOp& b) { canvas.DrawFilledBox(b.x1, b.y1, b.x2, b.y2); },
        [&](const PolygonOp& p) { canvas.DrawPolygon(p.points); },
        [&](const BitmapOp& b) {
            canvas.DrawBitmap(b.x, b.y, b.w, b.h,
                              DibView{b.header, b.bits, b.sourceWidth, b.sourceHeight});
        },
        [&](const ClipOp& c) {
            if (c.on)
                canvas.ClipTo(c.x1, c.y1, c.x2, c.y2);
            else
                canvas.Unclip();
        },
    };
    for (const DrawingOp& op : drawing.ops) std::visit(draw, op);
    if (drawing.ended) canvas.EndPage();
}

// The drawing and state operations of one page in the trace format, ending with endpage when
// the page was ended; no job, enddoc or alert lines.
inline std::string PageTraceText(const PageDrawing& drawing) {
    Recording one;
    one.pages = {RecordedPage{drawing, {}}};
    return TraceText(one);
}

// The line of one operation, with its line end.
inline std::string TraceLine(const DrawingOp& op) {
    Recording one;
    one.pages[0].drawing.ops.push_back(op);
    return TraceText(one);
}

// The line of one event of the recording (its job named from there), with its line end.
inline std::string TraceLine(const Recording& recording, const RunEvent& event) {
    Recording one;
    one.jobs = recording.jobs;
    one.pages[0].events.push_back(PageEvent{0, event});
    return TraceText(one);
}

}  // namespace orvalo
