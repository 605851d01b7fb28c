#include <cairo.h>

#include <algorithm>
#include <charconv>
#include <string>
#include <utility>

#include "pdf/pdf_canvas.h"
#include "pdf/pdf_points.h"

namespace orvalo {

void PdfCanvas::WatchTail(std::span<const unsigned char> bytes) {
    static constexpr std::string_view kStreamEnd = "endstream";
    const std::size_t before = tail_.size();
    tail_.append(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    // Only the new bytes (and a marker cut between two pieces) are searched: cairo hands its
    // tail over a few bytes at a time.
    std::size_t last = std::string::npos;
    for (std::size_t at = tail_.find(
             kStreamEnd, before >= kStreamEnd.size() ? before - kStreamEnd.size() + 1 : 0);
         at != std::string::npos; at = tail_.find(kStreamEnd, at + 1))
        last = at;
    if (last != std::string::npos) tail_.erase(0, last + kStreamEnd.size());
}

void PdfCanvas::CaptureIfLinked() {
    if (links_.empty() || links_.back().page != pages_) return;
    capturedPage_ = pages_;
    capture_.clear();
    captureAt_ = written_;
    pageAt_ = std::string::npos;
}

void PdfCanvas::Capture(std::span<const unsigned char> bytes) {
    static constexpr std::string_view kStreamEnd = "endstream";
    static constexpr std::string_view kPage = "<< /Type /Page %";
    static constexpr std::string_view kObjectEnd = "endobj";
    std::size_t before = capture_.size();
    capture_.append(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    // Only the new bytes (and a marker cut between two pieces) are searched. The page's object
    // follows its content stream and any picture's.
    std::size_t last = std::string::npos;
    for (std::size_t at = capture_.find(
             kStreamEnd, before >= kStreamEnd.size() ? before - kStreamEnd.size() + 1 : 0);
         at != std::string::npos; at = capture_.find(kStreamEnd, at + 1))
        last = at;
    if (last != std::string::npos) {
        capture_.erase(0, last + kStreamEnd.size());
        captureAt_ += last + kStreamEnd.size();
        pageAt_ = std::string::npos;
        before = 0;
    }
    std::size_t from = before >= kObjectEnd.size() ? before - kObjectEnd.size() + 1 : 0;
    if (pageAt_ == std::string::npos) {
        pageAt_ = capture_.find(kPage, before >= kPage.size() ? before - kPage.size() + 1 : 0);
        if (pageAt_ == std::string::npos) return;
        from = pageAt_;
    }
    const std::size_t end = capture_.find(kObjectEnd, std::max(from, pageAt_));
    if (end == std::string::npos) return;
    // "N 0 obj" stands on the line before the dictionary.
    const std::size_t newline =
        pageAt_ >= 2 ? capture_.rfind('\n', pageAt_ - 2) : std::string::npos;
    const std::size_t start = newline == std::string::npos ? 0 : newline + 1;
    long number = 0;
    const char* head = capture_.data() + start;
    const auto [numberEnd, error] = std::from_chars(head, capture_.data() + pageAt_, number);
    if (error == std::errc() && numberEnd != head &&
        std::string_view(numberEnd, static_cast<std::size_t>(capture_.data() + pageAt_ -
                                                             numberEnd)) == " 0 obj\n")
        linkedPages_.push_back(
            {capturedPage_, number, captureAt_ + start, capture_.substr(pageAt_, end - pageAt_)});
    capturedPage_ = 0;
    capture_.clear();
}

void PdfCanvas::AppendLinksAndViews() {
    if ((views_.empty() && links_.empty()) || writeFailed_) return;
    // The update is read from cairo's tail while its own bytes are appended behind it.
    const std::string tail = std::move(tail_);
    tail_.clear();
    watchingTail_ = false;
    // A file cairo wrote otherwise than its 1.16 does keeps its pages; nothing leads anywhere.
    WriteLinksAndViewsUpdate(
        tail, views_, links_, linkedPages_, written_, [this](std::string_view piece) {
            Append(std::span(reinterpret_cast<const unsigned char*>(piece.data()), piece.size()));
        });
}

void PdfCanvas::MarkPage(std::string_view title, int level) {
    marksPending_.push_back({std::string(title), level, 0, {}});
}

void PdfCanvas::MarkLaterPage(std::string_view title, int level, int pagesAhead) {
    marksPending_.push_back({std::string(title), level, pagesAhead, {}});
}

void PdfCanvas::NameView(std::string_view name, int x1, int y1, int x2, int y2) {
    if (!PlainViewName(name)) return;
    watchingTail_ = true;
    viewsPending_.push_back({std::string(name), x1, y1, x2, y2, false});
}

void PdfCanvas::Link(int x1, int y1, int x2, int y2, std::string_view view) {
    if (!PlainViewName(view)) return;
    watchingTail_ = true;
    viewsPending_.push_back({std::string(view), x1, y1, x2, y2, true});
}

void PdfCanvas::MarkView(std::string_view title, int level, std::string_view view) {
    if (!PlainViewName(view)) {
        MarkPage(title, level);
        return;
    }
    watchingTail_ = true;
    marksPending_.push_back({std::string(title), level, 0, std::string(view)});
}

void PdfCanvas::PlaceViewsAndLinks() {
    if (viewsPending_.empty()) return;
    const double width = Points(info_.widthMm);
    const double height = Points(info_.heightMm);
    const bool turned = holding_ == PageHolding::Turned;
    const double pageHeight = turned ? width : height;
    for (const PendingView& v : viewsPending_) {
        // Device pixels x1..x2 whole, as a filled box covers them.
        double ax = std::min(v.x1, v.x2), ay = std::min(v.y1, v.y2);
        double bx = std::max(v.x1, v.x2) + 1, by = std::max(v.y1, v.y2) + 1;
        ToPage(ax, ay);
        ToPage(bx, by);
        const double left = std::min(ax, bx), right = std::max(ax, bx);
        const double top = std::min(ay, by), bottom = std::max(ay, by);
        if (v.link) {
            links_.push_back({pages_, left, pageHeight - bottom, right, pageHeight - top, v.name});
            continue;
        }
        PdfView view;
        view.name = v.name;
        view.page = pages_;
        view.left = left;
        view.right = right;
        view.bottom = pageHeight - bottom;
        view.top = pageHeight - top;
        view.wholePage = std::min(v.x1, v.x2) <= 0 && std::min(v.y1, v.y2) <= 0 &&
                         std::max(v.x1, v.x2) >= info_.widthPx - 1 &&
                         std::max(v.y1, v.y2) >= info_.heightPx - 1;
        views_.push_back(std::move(view));
    }
    viewsPending_.clear();
}

}  // namespace orvalo
