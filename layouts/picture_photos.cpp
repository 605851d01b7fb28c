#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "layouts/decoded_picture_store.h"
#include "layouts/photo_resolution.h"
#include "layouts/picture_file_parts.h"
#include "output/bmp_header.h"
#include "output/jpeg_codec.h"

namespace orvalo {

namespace {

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

}  // namespace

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

std::optional<int> SmallerPpi(const PrintRun& run) {
    return run.Printing() ? PhotoPpiOf(run.doc.holidayChoices) : std::nullopt;
}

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

std::string PlannedName(const PhotoPlan& plan, const PictureFileKey& key) {
    if (!plan.whole) return PictureName("pixels", key, plan.size);
    if (plan.smaller) return PictureName("jpeg", key, *plan.smaller);
    return PictureName("jpeg", key);
}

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

}  // namespace orvalo
