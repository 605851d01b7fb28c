#pragma once

#include <cairo.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "fonts/font_faces.h"
#include "output/dib_decoder.h"
#include "output/page_canvas.h"
#include "pdf/pdf_views.h"

namespace orvalo {

// How a PdfCanvas reaches its file. The file is opened at the first drawing, so an output that
// never draws writes nothing.
struct PdfOutputHooks {
    // Opens the file; false when it cannot be opened (then nothing is drawn).
    std::function<bool()> open;
    // Appends bytes; false when they did not all reach the file.
    std::function<bool(std::span<const unsigned char>)> write;
};

// How the sheet is held to be read. A layout that draws a landscape design with every text
// running down a portrait sheet (or the other way round) is read with the sheet turned a
// quarter turn counter-clockwise; its PDF pages are turned so, and read upright in a viewer.
enum class PageHolding { AsDrawn, Turned };

// What the PDF says about itself.
struct PdfDocumentInfo {
    std::string title;
    std::string subject;
    std::string creator;
    std::string createDate;  // ISO 8601, e.g. "2026-05-04T10:30:00"; empty: none
};

// The page canvas onto a PDF written by cairo. Glyphs are placed with the advances and kerning
// the FreeType measurer gives, so every text is as wide as the layout measured it; fonts are
// embedded as subsets, pictures stored lossless. Each device pixel maps onto the page's exact
// millimetres. EndPage only marks a page break: it happens when something is drawn after it,
// so no blank page trails a job.
class PdfCanvas final : public PageCanvas {
  public:
    PdfCanvas(DeviceInfo info, PdfOutputHooks hooks, PdfDocumentInfo about = {},
              PageHolding holding = PageHolding::AsDrawn);
    ~PdfCanvas() override;
    PdfCanvas(const PdfCanvas&) = delete;
    PdfCanvas& operator=(const PdfCanvas&) = delete;

    void SetFont(std::string_view face, int height, int weight, int angle) override;
    void UseSystemFont() override;
    void PutText(int x, int y, std::string_view text) override;
    int TextWidth(std::string_view text) override;
    void DrawLine(int x1, int y1, int x2, int y2) override;
    void SetPenWidth(int w) override;
    void SetColour(int r, int g, int b) override;
    void DrawFrame(int x1, int y1, int x2, int y2) override;
    void DrawFilledBox(int x1, int y1, int x2, int y2) override;
    void SetFill(int n) override;
    void DrawPolygon(std::span<const DevicePoint> points) override;
    void DrawBitmap(int x, int y, int w, int h, const DibView& dib) override;
    void DrawNamedBitmap(int x, int y, int w, int h, const DibView& dib,
                         std::string_view name) override;
    // A grey or colour JPEG goes into the PDF byte for byte, turned upright by its
    // orientation; any other is drawn from its decoded pixels.
    void DrawJpeg(int x, int y, int w, int h, const JpegView& jpeg) override;
    bool TakesJpegWhole() const override { return true; }
    // A named picture is written once: every later drawing of the name refers to it.
    bool HoldsPicture(std::string_view name) const override;
    void ClipTo(int x1, int y1, int x2, int y2) override;
    void Unclip() override;
    void EndPage() override;
    void MarkPage(std::string_view title, int level) override;
    void MarkLaterPage(std::string_view title, int level, int pagesAhead) override;
    // Views become rectangle views (/FitR) of their page, or the whole page; links and
    // bookmarks lead to them by name, also to a view named on a later page.
    void NameView(std::string_view name, int x1, int y1, int x2, int y2) override;
    void Link(int x1, int y1, int x2, int y2, std::string_view view) override;
    void MarkView(std::string_view title, int level, std::string_view view) override;
    DeviceInfo Device() const override { return info_; }

    // Ends the page of a job that ended without EndPage, so the next job starts on a new page.
    void EndJob();
    // Completes the PDF. Drawing afterwards opens nothing.
    void Finish();
    // Whether anything was drawn, that is whether the file was opened.
    bool Opened() const { return opened_; }
    // The file could not be opened, or cairo or a write failed.
    bool Failed() const;
    // Pages begun so far.
    int PagesStarted() const { return pages_; }

  private:
    // The context for the next drawing, with the page break done; null when there is none.
    _cairo* Ready();
    void StartPage();
    void UsePen(_cairo* cr) const;
    // Device pixels onto the page's points, and paths drawn through that mapping.
    void ToPage(double& x, double& y) const;
    void MoveTo(_cairo* cr, double x, double y) const;
    void LineTo(_cairo* cr, double x, double y) const;
    void Rectangle(_cairo* cr, double x1, double y1, double x2, double y2) const;
    void UseFillColour(_cairo* cr) const;
    _cairo_font_face* CairoFaceFor(const FontFace& face);
    // The clip asked for onto the context: the one in force taken back, the new one set.
    void ApplyClip(_cairo* cr);
    // Places a picture of sw x sh pixels into (x, y, w, h), mirrored by negative sizes: an
    // image surface of that size, or the single pixel that stands for a named one.
    void PlaceImage(_cairo* cr, _cairo_surface* image, int x, int y, int w, int h, int sw, int sh);
    // Places a JPEG of sw x sh stored pixels upright into (x, y, w, h); image is the surface of
    // a single pixel that carries the file or its name.
    void PlaceJpeg(_cairo* cr, _cairo_surface* image, int x, int y, int w, int h, int sw, int sh,
                   int orientation);
    // A surface of a single pixel standing for the picture written under name; null when cairo
    // cannot make one.
    _cairo_surface* NamedSurface(std::string_view name);
    // Gives the surface the name cairo writes its picture under once; false when it cannot.
    bool Name(_cairo_surface* image, std::string_view name);
    // Lets go of the page's pictures once cairo has written them.
    void ReleasePagePictures();
    // Hands cairo's bytes to the write hook; false once any did not reach the file.
    bool Append(std::span<const unsigned char> bytes);
    // Hands the gathered bytes to the write hook.
    void Flush();
    friend struct PdfCanvasStream;

    DeviceInfo info_;
    PdfOutputHooks hooks_;
    PdfDocumentInfo about_;
    PageHolding holding_;
    _cairo_surface* surface_ = nullptr;
    _cairo* cr_ = nullptr;
    bool opened_ = false;
    bool finished_ = false;
    bool failed_ = false;
    bool writeFailed_ = false;
    std::vector<unsigned char> pending_;  // cairo's bytes not yet handed to the write hook
    int pageBreaksPending_ = 0;
    bool drawnOnPage_ = false;
    int pages_ = 0;
    // Device pixels onto the current page's points; a pen pixel's width in points.
    cairo_matrix_t device_{1, 0, 0, 1, 0, 0};
    double penScale_ = 1;
    std::vector<cairo_glyph_t> glyphs_;  // kept: every text needs one

    // Shared with cairo, which draws from the FreeType faces opened here and may keep them
    // beyond this canvas: the faces go when cairo's last font face of them goes.
    std::shared_ptr<FontFaces> faces_ = std::make_shared<FontFaces>();
    CanvasFont font_;  // the stock font until one is set
    struct CairoFace {
        const FontFace* face;
        _cairo_font_face* cairo;
    };
    std::vector<CairoFace> cairoFaces_;
    struct Mark {
        std::string title;
        int level;
        int pagesAhead = 0;
        std::string view;  // leads to this view instead of the page
    };
    std::vector<Mark> marksPending_;
    std::vector<int> outline_;  // the open bookmark of each level
    // Views and links: named for the page the next drawing lands on; both are written when
    // the file is complete, from what cairo wrote after its last stream and the objects of the
    // pages that hold links, kept as cairo wrote them.
    struct PendingView {
        std::string name;
        int x1, y1, x2, y2;
        bool link;  // a link to the view named name
    };
    std::vector<PendingView> viewsPending_;
    std::vector<PdfView> views_;
    std::vector<PdfLinkArea> links_;
    std::vector<PdfPageObject> linkedPages_;
    bool watchingTail_ = false;
    std::string tail_;
    std::size_t written_ = 0;  // bytes cairo handed over so far
    // The bytes cairo hands over while it writes a page that holds links, from the last stream
    // on, until the page's object is whole.
    int capturedPage_ = 0;  // none
    std::string capture_;
    std::size_t captureAt_ = 0;               // where capture_ starts in the file
    std::size_t pageAt_ = std::string::npos;  // where the page's dictionary starts in it
    void PlaceViewsAndLinks();
    void WatchTail(std::span<const unsigned char> bytes);
    // Keeps the object of the page being written when it holds links.
    void CaptureIfLinked();
    void Capture(std::span<const unsigned char> bytes);
    void AppendLinksAndViews();
    // The page's picture surfaces: cairo copies a surface that is let go while its page still
    // refers to it, and reads one that is still held in place when the page ends.
    std::vector<_cairo_surface*> pagePictures_;
    // The named pictures written so far, with their pixels (a JPEG's as stored).
    struct HeldPicture {
        int width = 0;
        int height = 0;
    };
    std::unordered_map<std::string, HeldPicture> held_;
    std::uint8_t red_ = 0, green_ = 0, blue_ = 0;
    int penWidth_ = 1;
    int fill_ = -1;  // none chosen yet: white
    struct ClipBox {
        int x1, y1, x2, y2;
    };
    std::optional<ClipBox> clip_;  // what the next drawing is clipped to
    bool clipChanged_ = false;     // clip_ differs from what the context has
    bool clipSaved_ = false;       // the context holds a saved state with a clip
};

}  // namespace orvalo
