#include "layouts/picture_files.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <filesystem>
#include <optional>
#include <span>

#include "document/file_bytes.h"
#include "layouts/decoded_picture_store.h"
#include "layouts/photo_resolution.h"
#include "layouts/picture_file_parts.h"
#include "output/bmp_header.h"
#include "output/dib_decoder.h"

namespace orvalo {

namespace {

constexpr std::uint8_t kBlank = 0x20;

constexpr std::string_view kNotFound = " konnte nicht gefunden werden!";
constexpr std::string_view kCompressed =
    " ist eine komprimierte Datei,|welche von diesem Programm nicht unterstützt wird !|"
    "Verwandeln Sie die BMP - Datei mit Ihrem Zeichenprogramm|in eine unkomprimierte BMP - "
    "Datei!";
constexpr std::string_view kTooLarge = " ist zu groß:|";
constexpr std::string_view kDamagedBmp =
    " ist beschädigt:|die Angaben im Kopf der BMP - Datei passen nicht zu ihrem Inhalt!";
constexpr std::int64_t kBytesPerMb = 1024 * 1024;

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

bool EndsWithBmp(const std::string& path) {
    return path.size() >= 4 && Upper(path.substr(path.size() - 4)) == ".BMP";
}

// A relative path from the folder, when there is one.
std::string FromFolder(const std::string& folder, const std::string& path) {
    if (folder.empty() || path.empty() || path.front() == '/') return path;
    return (std::filesystem::path(folder) / path).string();
}

// The box on the device, whole device units from its left and top edge.
struct BoxClip {
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};
BoxClip ClipOfBox(const PictureBox& box, const PageMapping& map) {
    const double left = box.left * map.hScale + map.hOffset;
    const double top = box.verticalCentre * map.vScale - box.height * map.vScale / 2 + map.vOffset;
    return {TruncToInt(left), TruncToInt(top), TruncToInt(left + box.width * map.hScale) - 1,
            TruncToInt(top + box.height * map.vScale) - 1};
}

// Scaled to cover the box, centred on it; whole device units that reach past every edge of
// the box's clip, so no strip of the box stays empty.
PictureRect CoverBox(double width, double height, const PictureBox& box, const PageMapping& map) {
    const double bw = box.width * map.hScale;
    const double bh = box.height * map.vScale;
    const double s = std::max(bw / width, bh / height);
    const double dw = width * s;
    const double dh = height * s;
    const double x = box.left * map.hScale + map.hOffset + (bw - dw) / 2;
    const double y = box.verticalCentre * map.vScale - dh / 2 + map.vOffset;
    const double x1 = std::floor(x);
    const double y1 = std::floor(y);
    return PictureRect{x1, y1, std::ceil(x + dw) - x1, std::ceil(y + dh) - y1};
}

// Names the file and why it is refused: the pixels its header claims, the memory decoding
// them would hold, and what is there for it.
std::string TooLargeText(const std::string& path, const PictureInfo& info, PictureSize size) {
    const bool readWhole = !info.jpegFile && info.tooLarge;
    const std::int64_t limit =
        readWhole ? std::int64_t{kPictureAllocationLimitMb} * kBytesPerMb : kDecodeBudgetBytes;
    const std::int64_t needed = std::max(info.DecodeBytes(size.width, size.height), limit + 1);
    return path + std::string(kTooLarge) + std::to_string(info.stored.width) + " × " +
           std::to_string(info.stored.height) + " Bildpunkte brauchen beim Entpacken " +
           std::to_string((needed + kBytesPerMb - 1) / kBytesPerMb) + " MB,|mehr als die " +
           std::to_string(limit / kBytesPerMb) + " MB, die für Bilder bereitstehen.";
}

}  // namespace

int Trunc16(double v) { return std::clamp(TruncToInt(v), -32768, 32767); }

MonthFile FindMonthFile(const std::string& field, const std::string& folder) {
    std::string path = field;
    if (!EndsWithBmp(path)) path += ".BMP";
    MonthFile m{path, FindPictureFile(FromFolder(folder, path))};
    if (!m.file && !field.empty() && field != path) {
        if (std::optional<std::string> typed = FindPictureFile(FromFolder(folder, field))) {
            m.path = field;
            m.file = std::move(typed);
        }
    }
    return m;
}

std::optional<std::vector<std::uint8_t>> ReadWholeFile(const std::string& path) {
    std::vector<std::uint8_t> block;
    if (ReadRegularFile(path, static_cast<std::size_t>(kMaxPictureFileBytes), block) !=
        ReadResult::Ok)
        return std::nullopt;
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

std::optional<PictureRect> FitPicture(double width, double height, const PictureBox& box,
                                      const PageMapping& map, PictureFit fit) {
    const double bw = box.width * map.hScale;
    const double bh = box.height * map.vScale;
    if (bw <= 0 || bh <= 0) return std::nullopt;
    if (fit == PictureFit::Cover) {
        if (!(width > 0 && height > 0)) return std::nullopt;
        return CoverBox(width, height, box, map);
    }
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

Drawn DrawBmpBytes(PrintRun& run, std::span<const std::uint8_t> block, double x, double y, double w,
                   double h, std::string_view name) {
    const std::optional<DibView> dib = BmpFileBitmap(block);
    if (!dib) return Drawn::kDamaged;
    const int dw = Trunc16(w);
    const int dh = Trunc16(h);
    if (dw <= 0 || dh <= 0) return Drawn::kDrawnOrNothingToDo;  // nothing to cover
    run.Canvas().DrawNamedBitmap(Trunc16(x), Trunc16(y), dw, dh, *dib, name);
    return Drawn::kDrawnOrNothingToDo;
}

std::string PictureName(std::string_view made, const PictureFileKey& key, PictureSize size) {
    return std::string(made) + ' ' + std::to_string(size.width) + 'x' +
           std::to_string(size.height) + ' ' + std::to_string(key.size) + ' ' +
           std::to_string(key.modified.time_since_epoch().count()) + ' ' + key.path;
}

int DecodeDpi(const PrintRun& run) {
    const std::optional<int> ppi =
        run.Printing() ? PhotoPpiOf(run.doc.holidayChoices) : std::nullopt;
    return ppi ? std::min(kMaxPictureDpi, *ppi) : kMaxPictureDpi;
}

std::optional<PictureSize> DecodeSize(double w, double h, const DeviceInfo& device,
                                      PictureSize source, int dpi) {
    const double dw = std::abs(Trunc16(w));
    const double dh = std::abs(Trunc16(h));
    if (dw < 1 || dh < 1 || source.width <= 0 || source.height <= 0) return std::nullopt;
    double f = 1;
    if (device.logPixelsX > dpi) f = std::min(f, 1.0 * dpi / device.logPixelsX);
    if (device.logPixelsY > dpi) f = std::min(f, 1.0 * dpi / device.logPixelsY);
    f = std::min({f, source.width / dw, source.height / dh});
    return PictureSize{std::max(1, static_cast<int>(std::lround(dw * f))),
                       std::max(1, static_cast<int>(std::lround(dh * f)))};
}

bool DecodeFits(const PictureInfo& info, PictureSize size) {
    return !info.tooLarge && info.DecodeBytes(size.width, size.height) <= kDecodeBudgetBytes;
}

namespace {

// Whether the measured photo can be decoded where it is placed; if not, the user is told.
bool PhotoFits(PrintRun& run, const PictureState& pictures, const PictureRect& rect) {
    const std::optional<PictureSize> size = DecodeSize(rect.w, rect.h, run.Canvas().Device(),
                                                       pictures.measured.upright, DecodeDpi(run));
    if (!size || DecodeFits(pictures.measured, *size)) return true;
    run.services.Alert(AlertKind::Exclamation,
                       TooLargeText(pictures.named, pictures.measured, *size), 1, "Ok");
    return false;
}

Drawn DrawFile(PrintRun& run, PictureState& pictures, const std::string& path, double x, double y,
               double w, double h) {
    if (!IsFile(path)) return Drawn::kDrawnOrNothingToDo;
    if (pictures.decoder != nullptr && !pictures.bmp && path == pictures.path) {
        DrawPhoto(run, pictures, path, x, y, w, h);
        return Drawn::kDrawnOrNothingToDo;
    }
    const std::optional<std::vector<std::uint8_t>> block = ReadWholeFile(path);
    if (!block) return Drawn::kDrawnOrNothingToDo;
    if (StartsAsBmp(*block)) {
        const std::optional<PictureFileKey> key = PictureFileKeyOf(path);
        return DrawBmpBytes(run, *block, x, y, w, h,
                            key ? PictureName("bmp", *key) : std::string());
    }
    if (pictures.decoder != nullptr) DrawPhoto(run, pictures, path, x, y, w, h);
    return Drawn::kDrawnOrNothingToDo;
}

}  // namespace

void LoadMonthPicture(PrintRun& run, PictureState& pictures, int month) {
    pictures.ready = false;
    pictures.month = month;
    const MonthFile found = FindMonthFile(run.doc.table.Slot(month), pictures.folder);
    const std::string& path = found.path;
    pictures.path = path;
    pictures.named = path;

    std::vector<std::uint8_t> start;
    if (!found.file ||
        ReadRegularFileStart(*found.file, kPictureHeaderBytes, start) != ReadResult::Ok) {
        // An empty month field becomes ".BMP" and passes without a word.
        if (path.size() > 4) {
            run.services.Alert(AlertKind::Exclamation, path + std::string(kNotFound), 1, "Ok");
        }
        return;
    }
    std::array<std::uint8_t, kPictureHeaderBytes> header;
    header.fill(kBlank);
    std::copy(start.begin(), start.end(), header.begin());
    // The drawer reads the file that was measured.
    pictures.path = *found.file;
    const DeviceInfo device = run.Canvas().Device();

    if (!StartsAsBmp(header)) {
        // Not a BMP file: a photo, if the decoder reads it; else refused like a compressed one.
        const std::optional<PictureInfo> info = MeasureOtherPicture(pictures, *found.file);
        if (!info) {
            run.services.Alert(AlertKind::Exclamation, path + std::string(kCompressed), 1, "Ok");
            return;
        }
        pictures.ready = true;
        pictures.bmp = false;
        pictures.measured = *info;
        pictures.width = info->upright.width;
        pictures.height = info->upright.height * HeightToWidthPixels(device);
        return;
    }

    pictures.bmp = true;
    // A short file leaves blanks in the compression field, so it is refused as compressed.
    const BmpMeasure measure = MeasureBmpHeader(header);
    if (measure.compressed) {
        run.services.Alert(AlertKind::Exclamation, path + std::string(kCompressed), 1, "Ok");
        return;
    }
    // A header that cannot be fitted: told, as a missing file is, and the page printed
    // without it.
    if (measure.width == 0) {
        run.services.Alert(AlertKind::Exclamation, path + std::string(kDamagedBmp), 1, "Ok");
        return;
    }

    pictures.ready = true;
    pictures.width = static_cast<double>(measure.width);
    pictures.height = static_cast<double>(measure.height) * HeightToWidthPixels(device);
    if (!measure.palette.empty()) pictures.palette = measure.palette;
}

bool PhotosFillFrame(const Document& doc) {
    return doc.holidayChoices.Entry(kPhotosFillFrameEntry) == "ja";
}

void PlacePicture(PrintRun& run, PictureState& pictures, const PictureBox& box) {
    if (!pictures.ready) return;
    const PictureFit fit = PhotosFillFrame(run.doc) ? PictureFit::Cover : PictureFit::Inside;
    if (const std::optional<PictureRect> r =
            FitPicture(pictures.width, pictures.height, box, run.job.mapping, fit)) {
        if (pictures.bmp || PhotoFits(run, pictures, *r)) {
            Drawn drawn;
            {
                std::optional<CanvasClip> clip;
                if (fit == PictureFit::Cover) {
                    const BoxClip c = ClipOfBox(box, run.job.mapping);
                    clip.emplace(run.Canvas(), c.x1, c.y1, c.x2, c.y2);
                }
                drawn = DrawFile(run, pictures, pictures.path, r->x, r->y, r->w, r->h);
            }
            // A BMP file whose rows the drawer cannot find is told, as a missing one is.
            if (drawn == Drawn::kDamaged)
                run.services.Alert(AlertKind::Exclamation,
                                   pictures.named + std::string(kDamagedBmp), 1, "Ok");
            if (run.Printing() && !pictures.bmp) DecodeAhead(run, pictures, box, fit);
        }
    }
    if (run.Printing()) {
        pictures.palette.clear();
        pictures.ready = false;
    }
}

void DrawPictureFile(PrintRun& run, PictureState& pictures, const std::string& path, double x,
                     double y, double w, double h) {
    DrawFile(run, pictures, path, x, y, w, h);
}

void DrawPictureFile(PrintRun& run, const std::string& path, double x, double y, double w,
                     double h) {
    PictureState bmpOnly;
    DrawPictureFile(run, bmpOnly, path, x, y, w, h);
}

}  // namespace orvalo
