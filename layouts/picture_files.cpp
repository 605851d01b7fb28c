#include "layouts/picture_files.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <filesystem>
#include <fstream>
#include <optional>
#include <span>

#include "output/dib_decoder.h"

namespace orvalo {

namespace {

constexpr std::size_t kFileHeaderSize = 14;  // "BM", file size, reserved, pixel offset
constexpr int kCoreHeaderSize = 12;
constexpr int kReadChunk = 32768;
constexpr std::uint8_t kBlank = 0x20;
constexpr int kPaletteDepth = 8;
constexpr std::uint32_t kFullPalette = 256;
constexpr std::uint16_t kPaletteVersion = 0x0300;

constexpr std::string_view kNotFound = " konnte nicht gefunden werden!";
constexpr std::string_view kCompressed =
    " ist eine komprimierte Datei,|welche von diesem Programm nicht unterstützt wird !|"
    "Verwandeln Sie die BMP - Datei mit Ihrem Zeichenprogramm|in eine unkomprimierte BMP - "
    "Datei!";

std::uint32_t U16(std::span<const std::uint8_t> b, std::size_t at) {
    return static_cast<std::uint32_t>(b[at]) | static_cast<std::uint32_t>(b[at + 1]) << 8;
}
std::uint32_t U32(std::span<const std::uint8_t> b, std::size_t at) {
    return U16(b, at) | U16(b, at + 2) << 16;
}
int I16(std::span<const std::uint8_t> b, std::size_t at) {
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(U16(b, at)));
}
std::int64_t I32(std::span<const std::uint8_t> b, std::size_t at) {
    return static_cast<std::int32_t>(U32(b, at));
}

// Only a plain file (or a link to one) counts: a directory or a device of that name would
// block or fail on reading.
bool IsFile(const std::filesystem::path& path) {
    std::error_code error;
    return std::filesystem::is_regular_file(path, error);
}

std::string Upper(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](char c) {
        return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
    });
    return s;
}

// The file a month field names. File names are matched without regard to case, as users
// of picture files expect: "urlaub" becomes "urlaub.BMP" and must still find "urlaub.bmp".
// The exact name wins; among other spellings the first in name order, so the choice is the
// same on every run.
std::optional<std::string> FindPictureFile(const std::string& path) {
    if (IsFile(path)) return path;
    const std::filesystem::path wanted(path);
    const std::string name = Upper(wanted.filename().string());
    if (name.empty()) return std::nullopt;
    const std::filesystem::path dir = wanted.has_parent_path() ? wanted.parent_path() : ".";
    std::error_code error;
    std::filesystem::directory_iterator it(dir, error);
    std::optional<std::string> found;
    for (; !error && it != std::filesystem::directory_iterator(); it.increment(error)) {
        const std::string candidate = it->path().filename().string();
        if (Upper(candidate) != name || !IsFile(it->path())) continue;
        if (!found || candidate < std::filesystem::path(*found).filename().string()) {
            found = (wanted.has_parent_path() ? (wanted.parent_path() / candidate)
                                              : std::filesystem::path(candidate))
                        .string();
        }
    }
    return found;
}

// Device coordinates as the bitmap call takes them: 16-bit, truncated toward zero.
int Trunc16(double v) { return std::clamp(TruncToInt(v), -32768, 32767); }

bool EndsWithBmp(const std::string& path) {
    return path.size() >= 4 && Upper(path.substr(path.size() - 4)) == ".BMP";
}

std::vector<std::uint8_t> PaletteRecord(std::span<const std::uint8_t> header) {
    std::uint32_t n = U32(header, 46);
    // More than 256 colours cannot belong to 8 bits a pixel, and the header buffer ends
    // after 284 entries.
    if (n == 0 || n > kFullPalette) n = kFullPalette;
    std::vector<std::uint8_t> record;
    record.reserve(4 + 4 * n);
    record.push_back(kPaletteVersion & 0xFF);
    record.push_back(kPaletteVersion >> 8);
    record.push_back(static_cast<std::uint8_t>(n % 256));
    record.push_back(static_cast<std::uint8_t>(n / 256));
    for (std::uint32_t i = 0; i < n; ++i) {
        const std::size_t at = 54 + 4 * static_cast<std::size_t>(i);
        record.push_back(header[at + 2]);  // red
        record.push_back(header[at + 1]);  // green
        record.push_back(header[at]);      // blue
        record.push_back(header[at + 3]);  // flags
    }
    return record;
}

}  // namespace

void LoadMonthPicture(PrintRun& run, PictureState& pictures, int month) {
    pictures.ready = false;
    std::string path = run.doc.table.Slot(month);
    if (!EndsWithBmp(path)) path += ".BMP";
    pictures.path = path;

    const std::optional<std::string> file = FindPictureFile(path);
    std::ifstream in;
    if (file) in.open(*file, std::ios::binary);
    if (!in.is_open()) {
        // An empty month field becomes ".BMP" and passes without a word.
        if (path.size() > 4) {
            run.services.Alert(AlertKind::Exclamation, path + std::string(kNotFound), 1, "Ok");
        }
        return;
    }
    std::array<std::uint8_t, kPictureHeaderBytes> header;
    header.fill(kBlank);
    in.read(reinterpret_cast<char*>(header.data()), kPictureHeaderBytes);
    in.close();
    // The drawer reads the file that was measured.
    pictures.path = *file;

    // A short file leaves blanks here, so it is refused like a compressed one.
    if (U32(header, 30) != 0) {
        run.services.Alert(AlertKind::Exclamation, path + std::string(kCompressed), 1, "Ok");
        return;
    }

    std::int64_t width = I32(header, 18);
    std::int64_t height = I32(header, 22);
    if (U32(header, kFileHeaderSize) == kCoreHeaderSize) {
        // The 40-byte offsets would read width and height of a core header as one
        // 32-bit number and planes with depth as the other.
        width = U16(header, 18);
        height = U16(header, 20);
    }
    // Rows stored top-down have a negative height; the picture is as high either way.
    if (height < 0) height = -height;
    // A picture without width cannot be fitted; an absurd one is never decoded.
    if (width <= 0 || height <= 0 || width > kMaxDibSide || height > kMaxDibSide) return;

    pictures.ready = true;
    pictures.width = static_cast<double>(width);
    const DeviceInfo device = run.Canvas().Device();
    const double lpx = device.logPixelsX > 0 ? device.logPixelsX : 1;
    const double lpy = device.logPixelsY > 0 ? device.logPixelsY : 1;
    pictures.height = static_cast<double>(height) * (1 / lpx * lpy);

    if (U16(header, 28) != kPaletteDepth) return;
    pictures.palette = PaletteRecord(header);
}

void PlacePicture(PrintRun& run, PictureState& pictures, const PictureBox& box) {
    const PageMapping& map = run.job.mapping;
    const double bw = box.width * map.hScale;
    const double bh = box.height * map.vScale;
    if (!pictures.ready) return;

    if (bw > 0 && bh > 0) {
        double dw = pictures.width;
        double dh = pictures.height;
        if (pictures.width != bw) {
            dw = bw;
            dh = pictures.height * bw / pictures.width;
        }
        if (dh > bh) {
            dw = dw * bh / dh;
            dh = bh;
        }
        const double x = TruncToInt(bw - dw) / 2 + box.left * map.hScale + map.hOffset;
        const double y = box.verticalCentre * map.vScale - dh / 2 + map.vOffset;
        DrawPictureFile(run, pictures.path, x, y, dw, dh);
    }

    if (run.Printing()) {
        pictures.palette.clear();
        pictures.ready = false;
    }
}

void DrawPictureFile(PrintRun& run, const std::string& path, double x, double y, double w,
                     double h) {
    if (!IsFile(path)) return;
    std::ifstream in(path, std::ios::binary);
    if (!in.is_open()) return;
    in.seekg(0, std::ios::end);
    const std::streamoff length = in.tellg();
    in.seekg(0, std::ios::beg);
    if (length < static_cast<std::streamoff>(kFileHeaderSize) + 2 ||
        length > kMaxPictureFileBytes) {
        return;
    }
    std::vector<std::uint8_t> block(static_cast<std::size_t>(length));
    for (std::size_t done = 0; done < block.size();) {
        const std::size_t chunk = std::min<std::size_t>(kReadChunk, block.size() - done);
        in.read(reinterpret_cast<char*>(block.data() + done), static_cast<std::streamsize>(chunk));
        // The file shrank since it was measured: draw nothing rather than stale bytes.
        if (in.gcount() != static_cast<std::streamsize>(chunk)) return;
        done += chunk;
    }
    in.close();

    const std::span<const std::uint8_t> bytes(block);
    if (bytes[0] != 'B' || bytes[1] != 'M') return;

    // The pixel offset is read as a signed 16-bit number; a negative one, or one whose
    // upper half is set (the pixels then lie elsewhere), points at no pixels.
    const int offset = I16(bytes, 10);
    if (offset < 0 || U16(bytes, 12) != 0) return;
    const std::size_t headerSize = U16(bytes, kFileHeaderSize);
    if (kFileHeaderSize + headerSize > bytes.size()) return;
    int sourceWidth = 0;
    int sourceHeight = 0;
    switch (headerSize) {
        case 12:
            sourceWidth = I16(bytes, 18);
            sourceHeight = I16(bytes, 20);
            break;
        case 40:
        case 108:  // V4 and V5 headers begin with the 40-byte one
        case 124:
            sourceWidth = I16(bytes, 18);
            sourceHeight = I16(bytes, 22);
            break;
        default:
            return;  // no known source size
    }
    const auto pixels = static_cast<std::size_t>(offset);
    if (pixels < kFileHeaderSize + headerSize || pixels > bytes.size()) return;

    // Top-down rows come with a negative height; the decoder turns them, so the source
    // rectangle is always the upright picture.
    if (sourceHeight < 0) sourceHeight = -sourceHeight;
    const DibView dib{bytes.subspan(kFileHeaderSize), bytes.subspan(pixels), sourceWidth,
                      sourceHeight};
    const std::optional<DibLayout> layout = MeasureDib(dib);
    if (!layout || layout->width != sourceWidth || layout->height != sourceHeight) return;

    const int dw = Trunc16(w);
    const int dh = Trunc16(h);
    if (dw <= 0 || dh <= 0) return;  // nothing to cover
    run.Canvas().DrawBitmap(Trunc16(x), Trunc16(y), dw, dh, dib);
}

}  // namespace orvalo
