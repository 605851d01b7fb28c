#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "layouts/decoded_picture_store.h"
#include "layouts/picture_files.h"
#include "output/picture_decoder.h"
#include "print/print_job.h"

namespace orvalo {

// Internals shared by the picture files, the photos drawn from them and the pictures made
// ahead; only those three include this.

// Device coordinates as the bitmap call takes them: 16-bit, truncated toward zero.
int Trunc16(double v);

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

MonthFile FindMonthFile(const std::string& field, const std::string& folder);

// The whole file through the shared reader, which neither waits for nor reads a FIFO or
// device put in its place; nothing when it cannot be read whole or is larger than any
// picture needs.
std::optional<std::vector<std::uint8_t>> ReadWholeFile(const std::string& path);

DecodedPictureStore& Store(PictureState& pictures);

double HeightToWidthPixels(const DeviceInfo& device);

enum class PictureFit { Inside, Cover };

// Fits a picture of width x height device pixels to the full box width, then into its
// height, centred horizontally in the box and vertically on its centre line; or covers it.
std::optional<PictureRect> FitPicture(double width, double height, const PictureBox& box,
                                      const PageMapping& map, PictureFit fit = PictureFit::Inside);

// What drawing a picture file came to.
enum class Drawn { kDrawnOrNothingToDo, kDamaged };

Drawn DrawBmpBytes(PrintRun& run, std::span<const std::uint8_t> block, double x, double y, double w,
                   double h, std::string_view name = {});

// The name a picture goes into a document under: the file as it was read, what was made of
// it, and at what size.
std::string PictureName(std::string_view made, const PictureFileKey& key, PictureSize size = {});

// The finest a decoded picture is drawn on this run, in pixels per inch of paper.
int DecodeDpi(const PrintRun& run);

// The pixels to decode for a destination of w x h device units: no more than the device
// shows, than dpi on paper, or than the picture has.
std::optional<PictureSize> DecodeSize(double w, double h, const DeviceInfo& device,
                                      PictureSize source, int dpi);

// Whether the picture can be decoded at that size within the run's memory at all.
bool DecodeFits(const PictureInfo& info, PictureSize size);

// The photo of a file that is no BMP file, measured by the state's decoder.
std::optional<PictureInfo> MeasureOtherPicture(PictureState& pictures, const std::string& file);

// How a measured photo goes onto the page.
struct PhotoPlan {
    PictureSize size;  // the pixels it is decoded to, for a canvas that draws pixels
    // A JPEG that a canvas may take into its document as it stands.
    bool whole = false;
    // Printed finer than the run's photo resolution: written again at this size first.
    std::optional<PictureSize> smaller;
};

// The photo resolution photos are made smaller for: only while printing.
std::optional<int> SmallerPpi(const PrintRun& run);

// Nothing when the photo is not drawn at (w, h): too small a place, or more pixels than the
// run's memory decodes (refused when it was placed; a file grown since is left out without a
// word).
std::optional<PhotoPlan> PlanPhoto(const PictureInfo& info, double w, double h,
                                   const DeviceInfo& device, int dpi, std::optional<int> ppi);

// The name of what the plan draws.
std::string PlannedName(const PhotoPlan& plan, const PictureFileKey& key);

// The photo decoded at the smaller size and written again as JPEG; empty when that fails.
std::vector<std::uint8_t> WriteSmaller(PictureDecoder& decoder, DecodeBudget& budget,
                                       std::span<const std::uint8_t> bytes, const PictureInfo& info,
                                       PictureSize size, bool waitForMemory);

// A photo of the state's decoder: a JPEG that reads cleanly goes to the canvas whole, every
// other picture decoded. Measured again when the file has changed since it was measured.
void DrawPhoto(PrintRun& run, PictureState& pictures, const std::string& path, double x, double y,
               double w, double h);

// While printing: what the next months' pages will draw decoded, or made smaller, is made now,
// each on a thread of its own, quietly (their own pages tell what is wrong with them).
void DecodeAhead(PrintRun& run, PictureState& pictures, const PictureBox& box, PictureFit fit);

}  // namespace orvalo
