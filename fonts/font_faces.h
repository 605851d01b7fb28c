#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "fonts/font_match_cache.h"
#include "output/text_measurer.h"

// FreeType's handles, without its macro-driven headers.
struct FT_LibraryRec_;
struct FT_FaceRec_;

namespace orvalo {

struct FontStream;

// Fonts are measured at this pixel size, unhinted: the outlines' advances come out in whole
// font units for the usual 2048-unit em, and every other size scales linearly from here.
inline constexpr int kReferencePixels = 2048;

// A text laid out at the reference size: glyph indexes and each glyph's pen position, in
// 1/64 reference pixels from the text's origin, and the advance of the whole text.
struct ShapedText {
    std::vector<std::uint32_t> glyphs;
    std::vector<std::int64_t> positions;
    std::int64_t advance = 0;
};

// One font file opened with FreeType, shared by every face name and weight that resolves to it.
class FontFace {
  public:
    FontFace(FT_FaceRec_* face, std::string file, int index);
    ~FontFace();
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    const std::string& File() const { return file_; }
    int Index() const { return index_; }
    // The cell (ascent + descent) and the baseline's distance from its top, in reference pixels.
    double ReferenceAscent() const { return ascent_; }
    double ReferenceCell() const { return ascent_ + descent_; }
    // Device pixels per reference pixel for a cell of cellHeight device pixels.
    double ScaleFor(double cellHeight) const;
    // The layout of a UTF-8 text, kept: the same texts come back on every page.
    const ShapedText& Shape(std::string_view utf8);
    // Extent of a text in whole device pixels for a cell of cellHeight device pixels.
    int Width(std::string_view utf8, double cellHeight);
    // FreeType's face, read from the file this face opened; it lives as long as its FontFaces.
    FT_FaceRec_* Handle() const { return face_; }

  private:
    friend class FontFaces;
    struct StreamDeleter {
        void operator()(FontStream* stream) const;
    };
    struct Glyph {
        std::uint32_t index = 0;
        std::int64_t advance = 0;  // 1/64 reference pixels
    };
    Glyph GlyphOf(char32_t c);
    std::int64_t Kerning(std::uint32_t left, std::uint32_t right) const;
    std::int64_t ToReference(long fontUnits) const;

    FT_FaceRec_* face_;
    // The file FreeType reads the face from; it outlives the face.
    std::unique_ptr<FontStream, StreamDeleter> stream_;
    std::string file_;
    int index_ = 0;
    double unitsPerEm_ = 0;
    double ascent_ = 0;
    double descent_ = 0;
    bool kerning_ = false;
    std::vector<Glyph> latin_;  // code points below 0x2100, filled as met
    std::vector<bool> latinKnown_;
    std::unordered_map<char32_t, Glyph> others_;
    struct TextHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const {
            return std::hash<std::string_view>{}(s);
        }
    };
    std::unordered_map<std::string, ShapedText, TextHash, std::equal_to<>> shaped_;
};

// Resolves face names and weights through fontconfig to font files and keeps each file open
// once: weights 700 and 800 of one family both land on its bold file, so they share one face.
class FontFaces {
  public:
    FontFaces();
    ~FontFaces();
    FontFaces(const FontFaces&) = delete;
    FontFaces& operator=(const FontFaces&) = delete;

    // The face fontconfig (or the kept answers) name for the family and weight. A font file
    // that cannot be opened (no regular file, empty, cut off, no such face in it) gives way to
    // fontconfig's next match, then to the stock font, and is told on stderr once a process.
    // Null only when neither the face nor any fallback font can be opened.
    FontFace* Find(std::string_view family, int weight);
    // The stock font: "Liberation Sans" bold.
    FontFace* Stock();
    // The stock font's cell: 16 pixels on a 96-dpi screen, as tall in millimetres everywhere.
    static int StockHeight(int logPixelsY);

    // The face and cell height a canvas font stands for on a device of logPixelsY.
    FontFace* FaceOf(const CanvasFont& font);
    static int CellHeightOf(const CanvasFont& font, int logPixelsY);

  private:
    // fontconfig's first answer, or with failed given its best one not among them.
    std::optional<FontMatch> FontconfigMatch(std::string_view family, int weight,
                                             const std::vector<FontMatch>& failed) const;
    // The face, opened once; null with why set when it cannot be.
    FontFace* Open(const FontMatch& match, std::string& why);

    FT_LibraryRec_* library_ = nullptr;
    struct Known {
        std::string family;
        int weight = 0;
        FontFace* face = nullptr;
    };
    std::vector<Known> known_;
    std::vector<std::unique_ptr<FontFace>> faces_;
};

}  // namespace orvalo
