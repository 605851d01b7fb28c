#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "document/file_bytes.h"
#include "layouts/decoded_picture_store.h"
#include "layouts/picture_file_parts.h"
#include "output/bmp_header.h"

namespace orvalo {

namespace {

// How every JPEG file starts: start of image, then a marker.
constexpr std::array<std::uint8_t, 3> kJpegSignature{0xFF, 0xD8, 0xFF};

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

}  // namespace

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

}  // namespace orvalo
