#pragma once

#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "output/picture_decoder.h"

namespace orvalo {

// A picture file as it was when it was read: a file rewritten since then is another one.
struct PictureFileKey {
    std::string path;
    std::uintmax_t size = 0;
    std::filesystem::file_time_type modified{};

    bool operator==(const PictureFileKey&) const = default;
};
// The key of a file now, nothing when it is no plain file.
std::optional<PictureFileKey> PictureFileKeyOf(const std::string& path);

// Pictures decoded for the page: the last one drawn is kept, so a preview that is redrawn on
// every scroll step decodes it once; while printing, the next months' pictures are decoded on
// threads of their own while the current page is drawn.
class DecodedPictureStore {
  public:
    DecodedPictureStore() = default;
    DecodedPictureStore(const DecodedPictureStore&) = delete;
    DecodedPictureStore& operator=(const DecodedPictureStore&) = delete;
    ~DecodedPictureStore();

    // The size measured last for this file.
    std::optional<PictureSize> Measured(const PictureFileKey& file) const;
    void KeepMeasured(const PictureFileKey& file, PictureSize size);

    // The picture of the file at this size, kept or decoded ahead (then waited for), or null.
    std::shared_ptr<const DecodedPicture> Take(const PictureFileKey& file, int width, int height);
    void Keep(const PictureFileKey& file, int width, int height,
              std::shared_ptr<const DecodedPicture> picture);
    // Whether the file's picture is being decoded ahead.
    bool Pending(const PictureFileKey& file) const;
    // Runs decode on a thread of its own, for the file's page to take; the oldest is dropped
    // when more than kMaxAhead + 1 are under way, so memory stays bounded. decode reads the
    // file itself and must be safe to run beside the caller.
    void DecodeAhead(const PictureFileKey& file,
                     std::function<std::shared_ptr<const DecodedPicture>()> decode);

    static constexpr std::size_t kMaxAhead = 3;

  private:
    struct Entry {
        PictureFileKey file;
        int width = 0;
        int height = 0;
        bool operator==(const Entry&) const = default;
    };
    struct Ahead {
        PictureFileKey file;
        std::future<std::shared_ptr<const DecodedPicture>> picture;
    };

    std::optional<PictureFileKey> measuredFile_;
    PictureSize measured_;
    std::optional<Entry> keptEntry_;
    std::shared_ptr<const DecodedPicture> kept_;
    std::deque<Ahead> pending_;
};

}  // namespace orvalo
