#include "layouts/picture_files.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <filesystem>
#include <fstream>
#include <optional>
#include <span>

#include "layouts/decoded_picture_store.h"
#include "output/bmp_header.h"
#include "output/dib_decoder.h"

namespace orvalo {

namespace {

constexpr int kReadChunk = 32768;
constexpr std::uint8_t kBlank = 0x20;

constexpr std::string_view kNotFound = " konnte nicht gefunden werden!";
constexpr std::string_view kCompressed =
    " ist eine komprimierte Datei,|welche von diesem Programm nicht unterstützt wird !|"
    "Verwandeln Sie die BMP - Datei mit Ihrem Zeichenprogramm|in eine unkomprimierte BMP - "
    "Datei!";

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

// Where a month's picture lands on the device, in device units.
struct PictureRect {
    double x = 0, y = 0, w = 0, h = 0;
};

// The normalised path of a month field and the file it names. A field naming a picture that
// is no BMP file ("urlaub.jpg") is looked up as typed when the name with ".BMP" finds nothing.
struct MonthFile {
    std::string path;
    std::optional<std::string> file;
};

MonthFile FindMonthFile(const std::string& field) {
    std::string path = field;
    if (!EndsWithBmp(path)) path += ".BMP";
    MonthFile m{path, FindPictureFile(path)};
    if (!m.file && !field.empty() && field != path) {
        if (std::optional<std::string> typed = FindPictureFile(field)) {
            m.path = field;
            m.file = std::move(typed);
        }
    }
    return m;
}

// The whole file, read in pieces of at most 32 768 bytes; nothing when it cannot be read
// whole or is larger than any picture needs.
std::optional<std::vector<std::uint8_t>> ReadWholeFile(const std::string& path) {
    if (!IsFile(path)) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in.is_open()) return std::nullopt;
    in.seekg(0, std::ios::end);
    const std::streamoff length = in.tellg();
    in.seekg(0, std::ios::beg);
    if (length < 0 || length > kMaxPictureFileBytes) return std::nullopt;
    std::vector<std::uint8_t> block(static_cast<std::size_t>(length));
    for (std::size_t done = 0; done < block.size();) {
        const std::size_t chunk = std::min<std::size_t>(kReadChunk, block.size() - done);
        in.read(reinterpret_cast<char*>(block.data() + done), static_cast<std::streamsize>(chunk));
        // The file shrank since it was measured: nothing rather than stale bytes.
        if (in.gcount() != static_cast<std::streamsize>(chunk)) return std::nullopt;
        done += chunk;
    }
    return block;
}

DecodedPictureStore& Store(PictureState& pictures) {
    if (!pictures.decoded) pictures.decoded = std::make_shared<DecodedPictureStore>();
    return *pictures.decoded;
}

double HeightToWidthPixels(const DeviceInfo& device) {
    const double lpx = device.logPixelsX > 0 ? device.logPixelsX : 1;
    const double lpy = device.logPixelsY > 0 ? device.logPixelsY : 1;
    return 1 / lpx * lpy;
}

// Fits a picture of width x height device pixels to the full box width, then into its
// height, centred horizontally in the box and vertically on its centre line.
std::optional<PictureRect> FitPicture(double width, double height, const PictureBox& box,
                                      const PageMapping& map) {
    const double bw = box.width * map.hScale;
    const double bh = box.height * map.vScale;
    if (bw <= 0 || bh <= 0) return std::nullopt;
    double dw = width;
    double dh = height;
    if (width != bw) {
        dw = bw;
        dh = height * bw / width;
    }
    if (dh > bh) {
        dw = dw * bh / dh;
        dh = bh;
    }
    const double x = TruncToInt(bw - dw) / 2 + box.left * map.hScale + map.hOffset;
    const double y = box.verticalCentre * map.vScale - dh / 2 + map.vOffset;
    return PictureRect{x, y, dw, dh};
}

// The pixels to decode for a destination of w x h device units: no more than the device
// shows, than kMaxPictureDpi on paper, or than the picture has.
std::optional<PictureSize> DecodeSize(double w, double h, const DeviceInfo& device,
                                      PictureSize source) {
    const double dw = std::abs(Trunc16(w));
    const double dh = std::abs(Trunc16(h));
    if (dw < 1 || dh < 1 || source.width <= 0 || source.height <= 0) return std::nullopt;
    double f = 1;
    if (device.logPixelsX > kMaxPictureDpi)
        f = std::min(f, 1.0 * kMaxPictureDpi / device.logPixelsX);
    if (device.logPixelsY > kMaxPictureDpi)
        f = std::min(f, 1.0 * kMaxPictureDpi / device.logPixelsY);
    f = std::min({f, source.width / dw, source.height / dh});
    return PictureSize{std::max(1, static_cast<int>(std::lround(dw * f))),
                       std::max(1, static_cast<int>(std::lround(dh * f)))};
}

std::optional<PictureSize> MeasureOtherPicture(PictureState& pictures, const std::string& file) {
    if (pictures.decoder == nullptr) return std::nullopt;
    const std::optional<PictureFileKey> key = PictureFileKeyOf(file);
    if (!key) return std::nullopt;
    DecodedPictureStore& store = Store(pictures);
    if (std::optional<PictureSize> kept = store.Measured(*key)) return kept;
    const std::optional<std::vector<std::uint8_t>> bytes = ReadWholeFile(file);
    if (!bytes) return std::nullopt;
    const std::optional<PictureSize> size = pictures.decoder->Measure(*bytes);
    if (!size || size->width <= 0 || size->height <= 0) return std::nullopt;
    store.KeepMeasured(*key, *size);
    return size;
}

void DrawDecoded(PrintRun& run, const DecodedPicture& picture, double x, double y, double w,
                 double h) {
    const int dw = Trunc16(w);
    const int dh = Trunc16(h);
    if (dw <= 0 || dh <= 0 || picture.width <= 0 || picture.height <= 0) return;
    run.Canvas().DrawBitmap(Trunc16(x), Trunc16(y), dw, dh, picture.View());
}

// The picture kept or decoded ahead for exactly this file and size, drawn without reading
// the file again; false when there is none.
bool DrawKeptPicture(PrintRun& run, PictureState& pictures, const std::string& path, double x,
                     double y, double w, double h) {
    const std::optional<PictureFileKey> key = PictureFileKeyOf(path);
    const std::optional<PictureSize> size =
        DecodeSize(w, h, run.Canvas().Device(), pictures.measured);
    if (!key || !size) return false;
    const std::shared_ptr<const DecodedPicture> picture =
        Store(pictures).Take(*key, size->width, size->height);
    if (!picture) return false;
    DrawDecoded(run, *picture, x, y, w, h);
    return true;
}

// Measures again what was read, since the file may have changed since it was measured.
void DrawOtherPicture(PrintRun& run, PictureState& pictures, const std::string& path,
                      std::span<const std::uint8_t> bytes, double x, double y, double w, double h) {
    if (pictures.decoder == nullptr) return;
    const std::optional<PictureSize> source = pictures.decoder->Measure(bytes);
    if (!source) return;
    const std::optional<PictureSize> size = DecodeSize(w, h, run.Canvas().Device(), *source);
    if (!size) return;
    const std::optional<PictureFileKey> key = PictureFileKeyOf(path);
    std::shared_ptr<const DecodedPicture> picture;
    if (key) picture = Store(pictures).Take(*key, size->width, size->height);
    if (!picture) {
        picture = pictures.decoder->Decode(bytes, size->width, size->height);
        if (!picture) return;
        if (key) Store(pictures).Keep(*key, size->width, size->height, picture);
    }
    DrawDecoded(run, *picture, x, y, w, h);
}

// The picture of a file decoded for the box as its page will draw it, or null when it is a
// BMP file or cannot be read. Touches nothing but the file and the decoder.
std::shared_ptr<const DecodedPicture> DecodeForBox(PictureDecoder& decoder, const std::string& file,
                                                   const PictureBox& box, const PageMapping& map,
                                                   const DeviceInfo& device) {
    const std::optional<std::vector<std::uint8_t>> bytes = ReadWholeFile(file);
    if (!bytes || StartsAsBmp(*bytes)) return nullptr;
    const std::optional<PictureSize> source = decoder.Measure(*bytes);
    if (!source || source->width <= 0 || source->height <= 0) return nullptr;
    const std::optional<PictureRect> rect =
        FitPicture(source->width, source->height * HeightToWidthPixels(device), box, map);
    if (!rect) return nullptr;
    const std::optional<PictureSize> size = DecodeSize(rect->w, rect->h, device, *source);
    if (!size) return nullptr;
    return decoder.Decode(*bytes, size->width, size->height);
}

// While printing: the pictures of the next months start decoding now, each on a thread of
// its own, quietly (their own pages tell what is wrong with them).
void DecodeAhead(PrintRun& run, PictureState& pictures, const PictureBox& box) {
    if (pictures.decoder == nullptr) return;
    const int last = run.doc.LastMonth >= pictures.month && run.doc.LastMonth <= 12
                         ? TruncToInt(run.doc.LastMonth)
                         : 12;
    const int ahead = static_cast<int>(DecodedPictureStore::kMaxAhead);
    DecodedPictureStore& store = Store(pictures);
    for (int month = pictures.month + 1; month <= last && month <= pictures.month + ahead;
         ++month) {
        const MonthFile found = FindMonthFile(run.doc.table.Slot(month));
        if (!found.file) continue;
        const std::optional<PictureFileKey> key = PictureFileKeyOf(*found.file);
        if (!key || store.Pending(*key)) continue;
        store.DecodeAhead(*key, [decoder = pictures.decoder, file = *found.file, box,
                                 map = run.job.mapping, device = run.Canvas().Device()] {
            return DecodeForBox(*decoder, file, box, map, device);
        });
    }
}

}  // namespace

void LoadMonthPicture(PrintRun& run, PictureState& pictures, int month) {
    pictures.ready = false;
    pictures.month = month;
    const MonthFile found = FindMonthFile(run.doc.table.Slot(month));
    const std::string& path = found.path;
    pictures.path = path;

    std::ifstream in;
    if (found.file) in.open(*found.file, std::ios::binary);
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
    pictures.path = *found.file;
    const DeviceInfo device = run.Canvas().Device();

    if (!StartsAsBmp(header)) {
        // Not a BMP file: a photo, if the decoder reads it; else refused like a compressed one.
        const std::optional<PictureSize> size = MeasureOtherPicture(pictures, *found.file);
        if (!size) {
            run.services.Alert(AlertKind::Exclamation, path + std::string(kCompressed), 1, "Ok");
            return;
        }
        pictures.ready = true;
        pictures.bmp = false;
        pictures.measured = *size;
        pictures.width = size->width;
        pictures.height = size->height * HeightToWidthPixels(device);
        return;
    }

    pictures.bmp = true;
    // A short file leaves blanks in the compression field, so it is refused as compressed.
    const BmpMeasure measure = MeasureBmpHeader(header);
    if (measure.compressed) {
        run.services.Alert(AlertKind::Exclamation, path + std::string(kCompressed), 1, "Ok");
        return;
    }
    if (measure.width == 0) return;

    pictures.ready = true;
    pictures.width = static_cast<double>(measure.width);
    pictures.height = static_cast<double>(measure.height) * HeightToWidthPixels(device);
    if (!measure.palette.empty()) pictures.palette = measure.palette;
}

void PlacePicture(PrintRun& run, PictureState& pictures, const PictureBox& box) {
    if (!pictures.ready) return;
    if (const std::optional<PictureRect> r =
            FitPicture(pictures.width, pictures.height, box, run.job.mapping)) {
        if (run.Printing() && !pictures.bmp) DecodeAhead(run, pictures, box);
        DrawPictureFile(run, pictures, pictures.path, r->x, r->y, r->w, r->h);
    }
    if (run.Printing()) {
        pictures.palette.clear();
        pictures.ready = false;
    }
}

void DrawPictureFile(PrintRun& run, PictureState& pictures, const std::string& path, double x,
                     double y, double w, double h) {
    if (!IsFile(path)) return;
    if (!pictures.bmp && pictures.decoder != nullptr && path == pictures.path &&
        DrawKeptPicture(run, pictures, path, x, y, w, h)) {
        return;
    }
    const std::optional<std::vector<std::uint8_t>> block = ReadWholeFile(path);
    if (!block) return;
    if (!StartsAsBmp(*block)) {
        DrawOtherPicture(run, pictures, path, *block, x, y, w, h);
        return;
    }
    const std::optional<DibView> dib = BmpFileBitmap(*block);
    if (!dib) return;
    const int dw = Trunc16(w);
    const int dh = Trunc16(h);
    if (dw <= 0 || dh <= 0) return;  // nothing to cover
    run.Canvas().DrawBitmap(Trunc16(x), Trunc16(y), dw, dh, *dib);
}

void DrawPictureFile(PrintRun& run, const std::string& path, double x, double y, double w,
                     double h) {
    PictureState bmpOnly;
    DrawPictureFile(run, bmpOnly, path, x, y, w, h);
}

}  // namespace orvalo
