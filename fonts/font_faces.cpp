#include "fonts/font_faces.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include <unistd.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H
#include FT_TRUETYPE_TABLES_H

#include <errno.h>
#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <set>
#include <vector>

#include "document/file_bytes.h"
#include "document/number_text.h"
#include "fonts/font_match_cache.h"
#include "output/device_units.h"

namespace orvalo {

namespace {

constexpr int kStockPixelsAt96Dpi = 16;
constexpr int kStockWeight = 700;
constexpr const char* kStockFamily = "Liberation Sans";
constexpr std::int64_t kSubpixels = 64;
constexpr char32_t kLatinEnd = 0x2100;
constexpr char32_t kReplacement = 0xFFFD;
constexpr char32_t kTab = 0x09;
// Texts are laid out like one line of a text engine with tab stops every 80 reference pixels.
constexpr std::int64_t kTabStop = 80 * kSubpixels;
// The OS/2 table's flag that says its typographic metrics are the ones to use.
constexpr unsigned kUseTypoMetrics = 1u << 7;

// Characters a text engine lays out with no width at all: they only steer line breaking,
// joining or direction, and a soft hyphen shows only where a line breaks.
bool Invisible(char32_t c) {
    return c == 0x00AD || c == 0x034F || (c >= 0x200B && c <= 0x200F) ||
           (c >= 0x202A && c <= 0x202E) || (c >= 0x2060 && c <= 0x2064) || c == 0xFEFF;
}

// The next code point of a UTF-8 text; a malformed sequence gives U+FFFD for its first byte.
char32_t NextCodePoint(std::string_view s, std::size_t& i) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char b0 = byte(i);
    if (b0 < 0x80) {
        ++i;
        return b0;
    }
    int length = 0;
    char32_t c = 0;
    char32_t least = 0;
    if ((b0 & 0xE0) == 0xC0) {
        length = 2;
        c = b0 & 0x1Fu;
        least = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
        length = 3;
        c = b0 & 0x0Fu;
        least = 0x800;
    } else if ((b0 & 0xF8) == 0xF0) {
        length = 4;
        c = b0 & 0x07u;
        least = 0x10000;
    }
    if (length == 0 || i + static_cast<std::size_t>(length) > s.size()) {
        ++i;
        return kReplacement;
    }
    for (int k = 1; k < length; ++k) {
        const unsigned char b = byte(i + static_cast<std::size_t>(k));
        if ((b & 0xC0) != 0x80) {
            ++i;
            return kReplacement;
        }
        c = (c << 6) | (b & 0x3Fu);
    }
    if (c < least || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
        ++i;
        return kReplacement;
    }
    i += static_cast<std::size_t>(length);
    return c;
}

}  // namespace

// ---------------------------------------------------------------- FontFace

FontFace::FontFace(FT_FaceRec_* face, std::string file, int index)
    : face_(face), file_(std::move(file)), index_(index) {
    unitsPerEm_ = face_->units_per_EM > 0 ? face_->units_per_EM : kReferencePixels;
    kerning_ = FT_HAS_KERNING(face_);
    double ascent = face_->ascender;
    double descent = -static_cast<double>(face_->descender);
    // The OS/2 metrics win over the horizontal header when the font has them, as they decide
    // the line height on every platform that draws this font.
    const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face_, FT_SFNT_OS2));
    if (os2 != nullptr && os2->version != 0xFFFF &&
        (os2->sTypoAscender != 0 || os2->sTypoDescender != 0)) {
        if ((os2->fsSelection & kUseTypoMetrics) != 0) {
            ascent = os2->sTypoAscender;
            descent = -static_cast<double>(os2->sTypoDescender);
        } else if (os2->usWinAscent != 0 || os2->usWinDescent != 0) {
            ascent = os2->usWinAscent;
            descent = os2->usWinDescent;
        }
    }
    ascent_ = ascent * kReferencePixels / unitsPerEm_;
    descent_ = descent * kReferencePixels / unitsPerEm_;
    latin_.resize(kLatinEnd);
    latinKnown_.resize(kLatinEnd, false);
}

FontFace::~FontFace() { FT_Done_Face(face_); }

double FontFace::ScaleFor(double cellHeight) const {
    const double cell = ReferenceCell();
    return cell > 0 ? std::max(1.0, cellHeight) / cell : 0;
}

std::int64_t FontFace::ToReference(long fontUnits) const {
    return std::llround(static_cast<double>(fontUnits) * kReferencePixels * kSubpixels /
                        unitsPerEm_);
}

FontFace::Glyph FontFace::GlyphOf(char32_t c) {
    if (c < kLatinEnd && latinKnown_[c]) return latin_[c];
    if (c >= kLatinEnd) {
        const auto known = others_.find(c);
        if (known != others_.end()) return known->second;
    }
    Glyph g;
    if (!Invisible(c)) {
        g.index = FT_Get_Char_Index(face_, c);
        FT_Fixed units = 0;
        if (FT_Get_Advance(face_, g.index, FT_LOAD_NO_SCALE, &units) == 0)
            g.advance = ToReference(units);
    }
    if (c < kLatinEnd) {
        latin_[c] = g;
        latinKnown_[c] = true;
    } else {
        others_.emplace(c, g);
    }
    return g;
}

std::int64_t FontFace::Kerning(std::uint32_t left, std::uint32_t right) const {
    if (!kerning_ || left == 0 || right == 0) return 0;
    FT_Vector k{};
    if (FT_Get_Kerning(face_, left, right, FT_KERNING_UNSCALED, &k) != 0) return 0;
    return ToReference(k.x);
}

const ShapedText& FontFace::Shape(std::string_view utf8) {
    const auto known = shaped_.find(utf8);
    if (known != shaped_.end()) return known->second;
    ShapedText shaped;
    std::int64_t pen = 0;
    std::uint32_t previous = 0;
    for (std::size_t i = 0; i < utf8.size();) {
        const char32_t c = NextCodePoint(utf8, i);
        if (c == kTab) {
            pen += kTabStop - pen % kTabStop;
            previous = 0;
            continue;
        }
        const Glyph g = GlyphOf(c);
        if (g.index == 0 && g.advance == 0) continue;
        pen += Kerning(previous, g.index);
        shaped.glyphs.push_back(g.index);
        shaped.positions.push_back(pen);
        pen += g.advance;
        previous = g.index;
    }
    shaped.advance = pen;
    return shaped_.emplace(std::string(utf8), std::move(shaped)).first->second;
}

int FontFace::Width(std::string_view utf8, double cellHeight) {
    const double advance = static_cast<double>(Shape(utf8).advance) / kSubpixels;
    return FloorToInt(advance * ScaleFor(cellHeight) + 0.5);
}

// ---------------------------------------------------------------- FontFaces

FontFaces::FontFaces() {
    if (FT_Init_FreeType(&library_) != 0) library_ = nullptr;
}

FontFaces::~FontFaces() {
    faces_.clear();
    if (library_ != nullptr) FT_Done_FreeType(library_);
}

int FontFaces::StockHeight(int logPixelsY) {
    return FloorToInt(
        static_cast<double>(std::max(1, logPixelsY)) * kStockPixelsAt96Dpi / kScreenDpi + 0.5);
}

// A font file read through its own descriptor: opened by the one reader's guard (regular files
// only, checked on the open file, never waited for), then read in place by FreeType. A file cut
// short after it was opened reads as short, not as a fault of the process.
struct FontStream {
    FontStream() = default;
    ~FontStream() {
        if (fd >= 0) ::close(fd);
    }
    FontStream(const FontStream&) = delete;
    FontStream& operator=(const FontStream&) = delete;

    FT_StreamRec stream{};
    int fd = -1;
    // The part of the file read last: FreeType and cairo read a glyph's few bytes at a time,
    // mostly close to the last ones, so one read of a block serves many.
    std::vector<unsigned char> block;
    unsigned long blockStart = 0;
};

void FontFace::StreamDeleter::operator()(FontStream* stream) const { delete stream; }

namespace {

// Reads count bytes at offset straight from the file; fewer when it ends sooner.
unsigned long ReadFontFile(int fd, unsigned long offset, unsigned char* buffer,
                           unsigned long count) {
    unsigned long done = 0;
    while (done < count) {
        const ssize_t got =
            ::pread(fd, buffer + done, count - done, static_cast<off_t>(offset + done));
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        done += static_cast<unsigned long>(got);
    }
    return done;
}

constexpr unsigned long kFontBlock = 64 * 1024;

unsigned long ReadFontStream(FT_Stream stream, unsigned long offset, unsigned char* buffer,
                             unsigned long count) {
    auto* own = static_cast<FontStream*>(stream->descriptor.pointer);
    // A count of 0 only asks whether the place can be sought: 0 says it can.
    if (count == 0) return offset <= stream->size ? 0 : 1;
    if (count >= kFontBlock) return ReadFontFile(own->fd, offset, buffer, count);
    const bool inBlock =
        offset >= own->blockStart && offset + count <= own->blockStart + own->block.size();
    if (!inBlock) {
        own->block.resize(kFontBlock);
        own->blockStart = offset;
        own->block.resize(ReadFontFile(own->fd, offset, own->block.data(), kFontBlock));
    }
    const unsigned long at = offset - own->blockStart;
    const unsigned long got =
        at >= own->block.size() ? 0 : std::min<unsigned long>(count, own->block.size() - at);
    std::memcpy(buffer, own->block.data() + at, got);
    return got;
}

void CloseFontStream(FT_Stream stream) {
    auto* own = static_cast<FontStream*>(stream->descriptor.pointer);
    if (own->fd >= 0) ::close(own->fd);
    own->fd = -1;
}

// Outline fonts of the sfnt kind keep their outlines in one of these tables; FreeType leaves a
// table out that reaches past the file's end, so a cut-off file opens without one.
bool HasOutlines(FT_Face face) {
    if (!FT_IS_SFNT(face)) return true;
    for (const FT_ULong tag : {FT_MAKE_TAG('g', 'l', 'y', 'f'), FT_MAKE_TAG('C', 'F', 'F', ' '),
                               FT_MAKE_TAG('C', 'F', 'F', '2')}) {
        FT_ULong length = 0;
        if (FT_Load_Sfnt_Table(face, tag, 0, nullptr, &length) == 0 && length > 0) return true;
    }
    return false;
}

std::string WhyNotRead(ReadResult result) {
    switch (result) {
        case ReadResult::Missing:
            return "sie fehlt";
        case ReadResult::NotRegular:
            return "sie ist keine gewöhnliche Datei";
        default:
            return "sie ist nicht lesbar";
    }
}

// Each font that cannot be opened is told once a process, however many canvases ask.
void TellOnce(const std::string& key, const std::string& message) {
    static std::mutex mutex;
    static std::set<std::string> told;
    const std::lock_guard<std::mutex> lock(mutex);
    if (!told.insert(key).second) return;
    std::fprintf(stderr, "%s: %s\n", program_invocation_short_name, message.c_str());
}

std::string Asked(std::string_view family, int weight) {
    return "\"" + std::string(family) + "\" (Stärke " + std::to_string(weight) + ")";
}

}  // namespace

std::optional<FontMatch> FontFaces::FontconfigMatch(std::string_view family, int weight,
                                                    const std::vector<FontMatch>& failed) const {
    // The configuration is read the first time a name is not answered from the kept ones.
    FcInit();
    FcPattern* pattern = FcPatternCreate();
    const std::string name(family);
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(name.c_str()));
    FcPatternAddInteger(pattern, FC_WEIGHT, FcWeightFromOpenType(std::clamp(weight, 1, 1000)));
    FcPatternAddInteger(pattern, FC_SLANT, FC_SLANT_ROMAN);
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    const auto matchOf = [](FcPattern* font) -> std::optional<FontMatch> {
        FcChar8* path = nullptr;
        if (FcPatternGetString(font, FC_FILE, 0, &path) != FcResultMatch || path == nullptr)
            return std::nullopt;
        FontMatch match{reinterpret_cast<const char*>(path), 0};
        if (FcPatternGetInteger(font, FC_INDEX, 0, &match.index) != FcResultMatch) match.index = 0;
        return match;
    };
    std::optional<FontMatch> found;
    FcResult result = FcResultNoMatch;
    if (failed.empty()) {
        if (FcPattern* match = FcFontMatch(nullptr, pattern, &result)) {
            found = matchOf(match);
            FcPatternDestroy(match);
        }
    } else if (FcFontSet* sorted = FcFontSort(nullptr, pattern, FcFalse, nullptr, &result)) {
        // The next of fontconfig's matches in its order that has not failed.
        for (int i = 0; i < sorted->nfont && !found; ++i) {
            found = matchOf(sorted->fonts[i]);
            if (found && std::find(failed.begin(), failed.end(), *found) != failed.end())
                found.reset();
        }
        FcFontSetDestroy(sorted);
    }
    FcPatternDestroy(pattern);
    return found;
}

FontFace* FontFaces::Open(const FontMatch& match, std::string& why) {
    for (const auto& open : faces_)
        if (open->File() == match.file && open->Index() == match.index) return open.get();
    if (library_ == nullptr) {
        why = "FreeType steht nicht zur Verfügung";
        return nullptr;
    }
    auto stream = std::make_unique<FontStream>();
    const ReadResult opened = OpenRegularFile(match.file, stream->fd);
    if (opened != ReadResult::Ok) {
        why = WhyNotRead(opened);
        return nullptr;
    }
    struct stat st {};
    if (::fstat(stream->fd, &st) != 0) {
        ::close(stream->fd);
        why = "sie ist nicht lesbar";
        return nullptr;
    }
    stream->stream.size = static_cast<unsigned long>(st.st_size);
    stream->stream.descriptor.pointer = stream.get();
    stream->stream.read = &ReadFontStream;
    stream->stream.close = &CloseFontStream;
    FT_Open_Args args{};
    args.flags = FT_OPEN_STREAM;
    args.stream = &stream->stream;
    FT_Face face = nullptr;
    // FreeType closes the stream itself, also when the face cannot be opened.
    if (FT_Open_Face(library_, &args, match.index, &face) != 0) {
        why = st.st_size == 0
                  ? "sie ist leer"
                  : "FreeType findet in ihr keinen Schriftschnitt " + std::to_string(match.index) +
                        " (keine Schrift, abgeschnitten oder weniger Schnitte)";
        return nullptr;
    }
    if (!HasOutlines(face)) {
        FT_Done_Face(face);
        why = "ihre Umrisse sind abgeschnitten";
        return nullptr;
    }
    faces_.push_back(std::make_unique<FontFace>(face, match.file, match.index));
    faces_.back()->stream_.reset(stream.release());
    return faces_.back().get();
}

FontFace* FontFaces::Find(std::string_view family, int weight) {
    for (const Known& k : known_)
        if (k.weight == weight && k.family == family) return k.face;
    FontFace* face = nullptr;
    std::vector<FontMatch> failed;
    std::string why;
    const auto tell = [&](const FontMatch& broken, const std::string& instead) {
        TellOnce(broken.file + "\t" + std::to_string(broken.index) + "\t" + Asked(family, weight),
                 "Die Schriftdatei " + broken.file + " für " + Asked(family, weight) +
                     " lässt sich nicht öffnen: " + why + "; " + instead + ".");
    };
    if (const std::optional<FontMatch> kept = KeptFontMatch(family, weight)) {
        face = Open(*kept, why);
        if (face == nullptr) {
            // A kept answer that went wrong is asked of fontconfig again, and let go.
            ForgetFontMatch(family, weight);
            tell(*kept, "die Schriftkonfiguration wird neu gefragt");
            failed.push_back(*kept);
        }
    }
    bool first = true;
    while (face == nullptr) {
        const std::optional<FontMatch> match =
            FontconfigMatch(family, weight, first ? std::vector<FontMatch>{} : failed);
        if (!match) break;
        if (first && std::find(failed.begin(), failed.end(), *match) != failed.end()) {
            // The kept answer was fontconfig's first one too.
            first = false;
            continue;
        }
        face = Open(*match, why);
        if (face != nullptr) {
            // Only fontconfig's first answer is kept: a fallback is looked for, and told, again
            // in every run until the font is mended.
            if (first) KeepFontMatch(family, weight, *match);
            if (!failed.empty())
                TellOnce("\t" + face->File() + "\t" + Asked(family, weight),
                         "Für " + Asked(family, weight) + " wird stattdessen " + face->File() +
                             " verwendet.");
            break;
        }
        tell(*match, "die nächste passende Schrift wird versucht");
        failed.push_back(*match);
        first = false;
    }
    const bool stock = family == kStockFamily && weight == kStockWeight;
    if (face == nullptr && !stock) {
        face = Stock();
        if (face != nullptr)
            TellOnce("\tstock\t" + Asked(family, weight),
                     "Keine Schrift für " + Asked(family, weight) +
                         " lässt sich öffnen; stattdessen wird die Standardschrift " +
                         face->File() + " verwendet.");
    }
    if (face == nullptr)
        TellOnce("\tnone\t" + Asked(family, weight),
                 "Keine Schrift für " + Asked(family, weight) +
                     " lässt sich öffnen; ihre Texte werden weggelassen.");
    known_.push_back({std::string(family), weight, face});
    return face;
}

FontFace* FontFaces::Stock() { return Find(kStockFamily, kStockWeight); }

FontFace* FontFaces::FaceOf(const CanvasFont& font) {
    return font.stock ? Stock() : Find(font.face, font.weight);
}

int FontFaces::CellHeightOf(const CanvasFont& font, int logPixelsY) {
    return font.stock ? StockHeight(logPixelsY) : font.height;
}

}  // namespace orvalo
