#include "layouts/picture_files.h"

#include <sys/stat.h>
#include <unistd.h>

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
#include "output/bmp_header.h"
#include "output/dib_decoder.h"
#include "output/jpeg_codec.h"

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
// How every JPEG file starts: start of image, then a marker.
constexpr std::array<std::uint8_t, 3> kJpegSignature{0xFF, 0xD8, 0xFF};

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

// A relative path from the folder, when there is one.
std::string FromFolder(const std::string& folder, const std::string& path) {
    if (folder.empty() || path.empty() || path.front() == '/') return path;
    return (std::filesystem::path(folder) / path).string();
}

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

// The whole file through the shared reader, which neither waits for nor reads a FIFO or
// device put in its place; nothing when it cannot be read whole or is larger than any
// picture needs.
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

enum class PictureFit { Inside, Cover };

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

// Fits a picture of width x height device pixels to the full box width, then into its
// height, centred horizontally in the box and vertically on its centre line; or covers it.
std::optional<PictureRect> FitPicture(double width, double height, const PictureBox& box,
                                      const PageMapping& map, PictureFit fit = PictureFit::Inside) {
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

// What drawing a picture file came to.
enum class Drawn { kDrawnOrNothingToDo, kDamaged };

Drawn DrawBmpBytes(PrintRun& run, std::span<const std::uint8_t> block, double x, double y, double w,
                   double h, std::string_view name = {}) {
    const std::optional<DibView> dib = BmpFileBitmap(block);
    if (!dib) return Drawn::kDamaged;
    const int dw = Trunc16(w);
    const int dh = Trunc16(h);
    if (dw <= 0 || dh <= 0) return Drawn::kDrawnOrNothingToDo;  // nothing to cover
    run.Canvas().DrawNamedBitmap(Trunc16(x), Trunc16(y), dw, dh, *dib, name);
    return Drawn::kDrawnOrNothingToDo;
}

// The name a picture goes into a document under: the file as it was read, what was made of
// it, and at what size.
std::string PictureName(std::string_view made, const PictureFileKey& key, PictureSize size = {}) {
    return std::string(made) + ' ' + std::to_string(size.width) + 'x' +
           std::to_string(size.height) + ' ' + std::to_string(key.size) + ' ' +
           std::to_string(key.modified.time_since_epoch().count()) + ' ' + key.path;
}

// The finest a decoded picture is drawn on this run, in pixels per inch of paper.
int DecodeDpi(const PrintRun& run) {
    const std::optional<int> ppi =
        run.Printing() ? PhotoPpiOf(run.doc.holidayChoices) : std::nullopt;
    return ppi ? std::min(kMaxPictureDpi, *ppi) : kMaxPictureDpi;
}

// The pixels to decode for a destination of w x h device units: no more than the device
// shows, than dpi on paper, or than the picture has.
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

// Whether the picture can be decoded at that size within the run's memory at all.
bool DecodeFits(const PictureInfo& info, PictureSize size) {
    return !info.tooLarge && info.DecodeBytes(size.width, size.height) <= kDecodeBudgetBytes;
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

using SharedBytes = std::shared_ptr<const std::vector<std::uint8_t>>;

// The file's bytes, read once for the measuring and the drawing of a page and every redraw.
SharedBytes BytesOf(DecodedPictureStore& store, const PictureFileKey& key) {
    if (SharedBytes kept = store.Bytes(key)) return kept;
    std::optional<std::vector<std::uint8_t>> read = ReadWholeFile(key.path);
    if (!read) return nullptr;
    auto bytes = std::make_shared<const std::vector<std::uint8_t>>(std::move(*read));
    store.KeepBytes(key, bytes);
    return bytes;
}

std::optional<PictureInfo> MeasureOf(PictureDecoder& decoder, DecodedPictureStore& store,
                                     const PictureFileKey& key,
                                     std::span<const std::uint8_t> bytes) {
    if (std::optional<PictureInfo> kept = store.Measured(key)) return kept;
    const std::optional<PictureInfo> info = decoder.Measure(bytes);
    if (!info || info->upright.width <= 0 || info->upright.height <= 0) return std::nullopt;
    store.KeepMeasured(key, *info);
    return info;
}

std::optional<PictureInfo> MeasureOtherPicture(PictureState& pictures, const std::string& file) {
    if (pictures.decoder == nullptr) return std::nullopt;
    const std::optional<PictureFileKey> key = PictureFileKeyOf(file);
    if (!key) return std::nullopt;
    DecodedPictureStore& store = Store(pictures);
    if (std::optional<PictureInfo> kept = store.Measured(*key)) return kept;
    if (const std::optional<PictureInfo> ahead = store.Await(*key)) {
        store.KeepMeasured(*key, *ahead);
        return ahead;
    }
    const SharedBytes bytes = BytesOf(store, *key);
    if (!bytes) return std::nullopt;
    return MeasureOf(*pictures.decoder, store, *key, *bytes);
}

void DrawDecoded(PrintRun& run, const DecodedPicture& picture, double x, double y, double w,
                 double h, std::string_view name) {
    const int dw = Trunc16(w);
    const int dh = Trunc16(h);
    if (dw <= 0 || dh <= 0 || picture.width <= 0 || picture.height <= 0) return;
    run.Canvas().DrawNamedBitmap(Trunc16(x), Trunc16(y), dw, dh, picture.View(), name);
}

// The picture at this size: kept from the last redraw, decoded ahead, or decoded now within
// the run's memory.
std::shared_ptr<const DecodedPicture> DecodeKept(PictureDecoder& decoder,
                                                 DecodedPictureStore& store,
                                                 const PictureFileKey& key,
                                                 std::span<const std::uint8_t> bytes,
                                                 const PictureInfo& info, PictureSize size) {
    if (std::shared_ptr<const DecodedPicture> kept = store.Take(key, size.width, size.height))
        return kept;
    const std::optional<DecodeBudget::Share> share =
        store.Budget().Take(info.DecodeBytes(size.width, size.height));
    if (!share) return nullptr;
    std::shared_ptr<const DecodedPicture> picture = decoder.Decode(bytes, size.width, size.height);
    if (picture) store.Keep(key, size.width, size.height, picture);
    return picture;
}

// How a measured photo goes onto the page.
struct PhotoPlan {
    PictureSize size;  // the pixels it is decoded to, for a canvas that draws pixels
    // A JPEG that a canvas may take into its document as it stands.
    bool whole = false;
    // Printed finer than the run's photo resolution: written again at this size first.
    std::optional<PictureSize> smaller;
};

// The size a JPEG drawn into dw x dh device units is written again at for the photo resolution;
// nothing when it is not finer than that.
std::optional<PictureSize> SmallerSize(std::optional<int> ppi, const DeviceInfo& device,
                                       const PictureInfo& info, int dw, int dh) {
    if (!ppi || device.logPixelsX <= 0 || device.logPixelsY <= 0) return std::nullopt;
    const double wide = std::abs(dw) * *ppi / static_cast<double>(device.logPixelsX);
    const double high = std::abs(dh) * *ppi / static_cast<double>(device.logPixelsY);
    // A pixel more than asked for is no reason to write the photo again.
    if (info.upright.width <= wide + 1 && info.upright.height <= high + 1) return std::nullopt;
    return PictureSize{std::clamp(static_cast<int>(std::lround(wide)), 1, info.upright.width),
                       std::clamp(static_cast<int>(std::lround(high)), 1, info.upright.height)};
}

// The photo resolution photos are made smaller for: only while printing.
std::optional<int> SmallerPpi(const PrintRun& run) {
    return run.Printing() ? PhotoPpiOf(run.doc.holidayChoices) : std::nullopt;
}

// Nothing when the photo is not drawn at (w, h): too small a place, or more pixels than the
// run's memory decodes (refused when it was placed; a file grown since is left out without a
// word).
std::optional<PhotoPlan> PlanPhoto(const PictureInfo& info, double w, double h,
                                   const DeviceInfo& device, int dpi, std::optional<int> ppi) {
    const std::optional<PictureSize> size = DecodeSize(w, h, device, info.upright, dpi);
    if (!size || !DecodeFits(info, *size)) return std::nullopt;
    const int dw = Trunc16(w);
    const int dh = Trunc16(h);
    if (dw <= 0 || dh <= 0) return std::nullopt;
    PhotoPlan plan{*size, info.jpeg && PassesThrough(*info.jpeg), std::nullopt};
    if (plan.whole) plan.smaller = SmallerSize(ppi, device, info, dw, dh);
    return plan;
}

// The name of what the plan draws.
std::string PlannedName(const PhotoPlan& plan, const PictureFileKey& key) {
    if (!plan.whole) return PictureName("pixels", key, plan.size);
    if (plan.smaller) return PictureName("jpeg", key, *plan.smaller);
    return PictureName("jpeg", key);
}

// The photo decoded at the smaller size and written again as JPEG; empty when that fails.
std::vector<std::uint8_t> WriteSmaller(PictureDecoder& decoder, DecodeBudget& budget,
                                       std::span<const std::uint8_t> bytes, const PictureInfo& info,
                                       PictureSize size, bool waitForMemory) {
    const std::int64_t needed = info.DecodeBytes(size.width, size.height);
    const std::optional<DecodeBudget::Share> share =
        waitForMemory ? budget.Take(needed) : budget.TryTake(needed);
    if (!share) return {};
    const std::shared_ptr<const DecodedPicture> picture =
        decoder.Decode(bytes, size.width, size.height);
    if (!picture) return {};
    return EncodeJpeg(*picture, kPhotoJpegQuality);
}

// What a canvas that holds the planned picture already draws again from its name alone: a
// copy neither reads nor decodes the file once more. False when the canvas holds none.
bool DrawHeld(PrintRun& run, const PhotoPlan& plan, const PictureFileKey& key,
              const PictureInfo& info, double x, double y, double w, double h) {
    PageCanvas& canvas = run.Canvas();
    const std::string name = PlannedName(plan, key);
    if (!canvas.HoldsPicture(name)) return false;
    if (!plan.whole) {
        const DibView none{{}, {}, plan.size.width, plan.size.height};
        canvas.DrawNamedBitmap(Trunc16(x), Trunc16(y), Trunc16(w), Trunc16(h), none, name);
        return true;
    }
    JpegView view{{},
                  info.stored.width,
                  info.stored.height,
                  info.orientation,
                  plan.size.width,
                  plan.size.height,
                  nullptr,
                  name,
                  nullptr};
    if (plan.smaller) {
        // Written upright, at the size it was made.
        view.storedWidth = plan.smaller->width;
        view.storedHeight = plan.smaller->height;
        view.orientation = 1;
    }
    canvas.DrawJpeg(Trunc16(x), Trunc16(y), Trunc16(w), Trunc16(h), view);
    return true;
}

// A photo of the state's decoder: a JPEG that reads cleanly goes to the canvas whole, every
// other picture decoded. Measured again when the file has changed since it was measured.
void DrawPhoto(PrintRun& run, PictureState& pictures, const std::string& path, double x, double y,
               double w, double h) {
    const std::optional<PictureFileKey> key = PictureFileKeyOf(path);
    if (!key) return;
    DecodedPictureStore& store = Store(pictures);
    const DeviceInfo device = run.Canvas().Device();
    const int dpi = DecodeDpi(run);
    const std::optional<int> ppi = SmallerPpi(run);
    if (const std::optional<PictureInfo> known = store.Measured(*key)) {
        const std::optional<PhotoPlan> plan = PlanPhoto(*known, w, h, device, dpi, ppi);
        if (!plan) return;
        if (DrawHeld(run, *plan, *key, *known, x, y, w, h)) return;
        // Decoded ahead or kept: drawn without reading the file again.
        if (!plan->whole) {
            if (const std::shared_ptr<const DecodedPicture> picture =
                    store.Take(*key, plan->size.width, plan->size.height)) {
                DrawDecoded(run, *picture, x, y, w, h, PlannedName(*plan, *key));
                return;
            }
        }
    }
    const SharedBytes bytes = BytesOf(store, *key);
    if (!bytes) return;
    if (StartsAsBmp(*bytes)) {
        DrawBmpBytes(run, *bytes, x, y, w, h, PictureName("bmp", *key));
        return;
    }
    const std::optional<PictureInfo> info = MeasureOf(*pictures.decoder, store, *key, *bytes);
    if (!info) return;
    const std::optional<PhotoPlan> plan = PlanPhoto(*info, w, h, device, dpi, ppi);
    if (!plan) return;
    PictureDecoder& decoder = *pictures.decoder;
    const PictureSize size = plan->size;
    auto decode = [&]() {
        pictures.canvasDecodes = true;
        return DecodeKept(decoder, store, *key, *bytes, *info, size);
    };
    if (!plan->whole) {
        if (const std::shared_ptr<const DecodedPicture> picture = decode())
            DrawDecoded(run, *picture, x, y, w, h, PlannedName(*plan, *key));
        // A print draws the page once: the decoded picture serves any copy, the file's bytes
        // need not be held while the page is written.
        if (run.Printing()) store.KeepBytes(*key, nullptr);
        return;
    }
    JpegView view{*bytes,
                  info->stored.width,
                  info->stored.height,
                  info->orientation,
                  size.width,
                  size.height,
                  decode,
                  PictureName("jpeg", *key),
                  bytes};
    std::shared_ptr<const std::vector<std::uint8_t>> smaller;
    if (plan->smaller) {
        smaller = store.TakeSmallerJpeg(*key, plan->smaller->width, plan->smaller->height);
        if (!smaller) {
            std::vector<std::uint8_t> written =
                WriteSmaller(decoder, store.Budget(), *bytes, *info, *plan->smaller, true);
            if (!written.empty())
                smaller = std::make_shared<const std::vector<std::uint8_t>>(std::move(written));
        }
    }
    if (smaller) {
        // Written upright, at the size it was decoded to.
        const std::optional<JpegHeader> header = ReadJpegHeader(*smaller);
        if (header) {
            view.bytes = *smaller;
            view.owner = smaller;
            view.storedWidth = header->width;
            view.storedHeight = header->height;
            view.orientation = 1;
            view.name = PlannedName(*plan, *key);
        }
    }
    pictures.canvasDecodes = false;
    run.Canvas().DrawJpeg(Trunc16(x), Trunc16(y), Trunc16(w), Trunc16(h), view);
    pictures.jpegCanvas = &run.Canvas();
    pictures.jpegCanvasDecodes = pictures.canvasDecodes;
}

// Closes a descriptor when it goes.
struct FileCloser {
    explicit FileCloser(int descriptor) : fd(descriptor) {}
    int fd;
    FileCloser(const FileCloser&) = delete;
    FileCloser& operator=(const FileCloser&) = delete;
    ~FileCloser() { ::close(fd); }
};

// What the page of a file will want of it, made on a thread ahead of the page: the picture
// decoded for the box as the page will draw it, or the JPEG written again smaller; nothing
// for a BMP file, a JPEG the canvas takes as it stands, a file that cannot be read, or when
// too little of the run's memory is free now. Touches nothing but the file, the decoder and
// the budget.
PreparedPicture PrepareForBox(PictureDecoder& decoder, DecodeBudget& budget,
                              const std::string& file, const PictureBox& box,
                              const PageMapping& map, const DeviceInfo& device, int dpi,
                              std::optional<int> ppi, bool canvasDecodesJpeg, PictureFit fit) {
    // Read as far as the decoder goes: a picture read whole is not held beside the file's bytes.
    int fd = -1;
    if (OpenRegularFile(file, fd) != ReadResult::Ok) return {};
    const FileCloser closer{fd};
    struct stat st {};
    if (::fstat(fd, &st) != 0 || st.st_size <= 0 || st.st_size > kMaxPictureFileBytes) return {};
    const std::int64_t size = st.st_size;
    std::vector<std::uint8_t> start;
    if (!ReadFileStart(fd, std::min<std::int64_t>(size, kPictureHeaderBytes), start) ||
        StartsAsBmp(start))
        return {};
    const std::optional<PictureInfo> info = decoder.MeasureFile(fd, size);
    if (!info || info->upright.width <= 0 || info->upright.height <= 0) return {};
    const std::optional<PictureRect> rect = FitPicture(
        info->upright.width, info->upright.height * HeightToWidthPixels(device), box, map, fit);
    if (!rect) return {};
    const std::optional<PhotoPlan> plan = PlanPhoto(*info, rect->w, rect->h, device, dpi, ppi);
    if (!plan) return {};
    if (plan->whole && plan->smaller) {
        std::vector<std::uint8_t> bytes;
        if (!ReadFileStart(fd, size, bytes)) return {};
        std::vector<std::uint8_t> written =
            WriteSmaller(decoder, budget, bytes, *info, *plan->smaller, false);
        if (written.empty()) return {};
        return PreparedPicture{
            nullptr, std::make_shared<const std::vector<std::uint8_t>>(std::move(written)),
            plan->smaller->width, plan->smaller->height, info};
    }
    if (plan->whole && !canvasDecodesJpeg) return PreparedPicture{nullptr, nullptr, 0, 0, info};
    const std::optional<DecodeBudget::Share> share =
        budget.TryTake(info->DecodeBytes(plan->size.width, plan->size.height));
    if (!share) return {};
    return PreparedPicture{decoder.DecodeFile(fd, size, plan->size.width, plan->size.height),
                           nullptr, 0, 0, info};
}

// Whether the page of a file will want anything made of it ahead: known exactly for a file
// measured before (a copy); else a BMP file never, and a JPEG only when the canvas decodes
// JPEG files or the photo resolution makes photos smaller.
bool WantedAhead(PrintRun& run, DecodedPictureStore& store, const PictureFileKey& key,
                 const PictureBox& box, PictureFit fit, bool canvasDecodesJpeg,
                 std::optional<int> ppi) {
    const DeviceInfo device = run.Canvas().Device();
    if (const std::optional<PictureInfo> info = store.Measured(key)) {
        const std::optional<PictureRect> rect =
            FitPicture(info->upright.width, info->upright.height * HeightToWidthPixels(device), box,
                       run.job.mapping, fit);
        if (!rect) return false;
        const std::optional<PhotoPlan> plan =
            PlanPhoto(*info, rect->w, rect->h, device, DecodeDpi(run), ppi);
        if (!plan || run.Canvas().HoldsPicture(PlannedName(*plan, key))) return false;
        return !plan->whole || plan->smaller || canvasDecodesJpeg;
    }
    std::vector<std::uint8_t> start;
    if (ReadRegularFileStart(key.path, kJpegSignature.size(), start) != ReadResult::Ok)
        return false;
    if (StartsAsBmp(start)) return false;
    const bool jpeg =
        std::equal(kJpegSignature.begin(), kJpegSignature.end(), start.begin(), start.end());
    return !jpeg || canvasDecodesJpeg || ppi.has_value();
}

// While printing: what the next months' pages will draw decoded, or made smaller, is made now,
// each on a thread of its own, quietly (their own pages tell what is wrong with them).
void DecodeAhead(PrintRun& run, PictureState& pictures, const PictureBox& box, PictureFit fit) {
    if (pictures.decoder == nullptr) return;
    // The months that follow in the span, up to the print's last one.
    const CalendarSpan span = run.Span();
    const int current = span.IndexOf(pictures.month);
    const int last = PrintedMonths(run.doc).last;
    const int ahead = static_cast<int>(DecodedPictureStore::kMaxAhead);
    DecodedPictureStore& store = Store(pictures);
    // Until a JPEG has been drawn, one is taken to go into the document whole.
    const bool canvasDecodesJpeg =
        pictures.jpegCanvas == &run.Canvas() && pictures.jpegCanvasDecodes;
    const std::optional<int> ppi = SmallerPpi(run);
    for (int index = current + 1; index <= last && index <= current + ahead; ++index) {
        const MonthFile found =
            FindMonthFile(run.doc.table.Slot(span.At(index).month), pictures.folder);
        if (!found.file) continue;
        const std::optional<PictureFileKey> key = PictureFileKeyOf(*found.file);
        if (!key || store.Pending(*key) ||
            !WantedAhead(run, store, *key, box, fit, canvasDecodesJpeg, ppi))
            continue;
        store.DecodeAhead(
            *key, [decoder = pictures.decoder, budget = &store.Budget(), file = *found.file, box,
                   map = run.job.mapping, device = run.Canvas().Device(), dpi = DecodeDpi(run), ppi,
                   canvasDecodesJpeg, fit] {
                return PrepareForBox(*decoder, *budget, file, box, map, device, dpi, ppi,
                                     canvasDecodesJpeg, fit);
            });
    }
}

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
