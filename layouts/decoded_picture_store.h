#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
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

// The memory all decodes of a run hold together, on whatever thread they run. A decode holds
// its share from before it starts until it is done.
class DecodeBudget {
  public:
    explicit DecodeBudget(std::int64_t total = kDecodeBudgetBytes) : total_(total) {}
    DecodeBudget(const DecodeBudget&) = delete;
    DecodeBudget& operator=(const DecodeBudget&) = delete;

    // A share of the budget, given back when it goes.
    class Share {
      public:
        Share() = default;
        Share(Share&& other) noexcept;
        Share& operator=(Share&& other) noexcept;
        ~Share();
        Share(const Share&) = delete;
        Share& operator=(const Share&) = delete;

      private:
        friend class DecodeBudget;
        Share(DecodeBudget* budget, std::int64_t bytes) : budget_(budget), bytes_(bytes) {}
        DecodeBudget* budget_ = nullptr;
        std::int64_t bytes_ = 0;
    };

    // Whether a decode of that many bytes can ever run.
    bool Fits(std::int64_t bytes) const { return bytes >= 0 && bytes <= total_; }
    // Waits until bytes fit beside the decodes under way; nothing when they never fit.
    std::optional<Share> Take(std::int64_t bytes);
    // The same without waiting: nothing when the decodes under way leave too little.
    std::optional<Share> TryTake(std::int64_t bytes);
    // The most held at once so far.
    std::int64_t Peak() const;

  private:
    void Give(std::int64_t bytes);

    const std::int64_t total_;
    mutable std::mutex mutex_;
    std::condition_variable freed_;
    std::int64_t used_ = 0;
    std::int64_t peak_ = 0;
};

// What is made of a picture file ahead of its page: its pixels for a canvas that draws them, or
// the file written again smaller for the photo resolution.
struct PreparedPicture {
    std::shared_ptr<const DecodedPicture> decoded;
    std::shared_ptr<const std::vector<std::uint8_t>> smallerJpeg;
    int smallerWidth = 0;  // the pixels it was written at, upright
    int smallerHeight = 0;
    // What measuring the file found, when it was read for it.
    std::optional<PictureInfo> measured;
};

// Pictures decoded for the page: the last one drawn is kept, so a preview that is redrawn on
// every scroll step decodes it once; while printing, the next months' pictures are decoded on
// threads of their own while the current page is drawn.
class DecodedPictureStore {
  public:
    DecodedPictureStore() = default;
    DecodedPictureStore(const DecodedPictureStore&) = delete;
    DecodedPictureStore& operator=(const DecodedPictureStore&) = delete;
    ~DecodedPictureStore();

    // What was measured of this file, kept for the last kKeptMeasures files: a copy measures
    // its pictures without reading them again.
    std::optional<PictureInfo> Measured(const PictureFileKey& file) const;
    void KeepMeasured(const PictureFileKey& file, const PictureInfo& info);
    // The bytes read last, of this file: a redraw reads them once.
    std::shared_ptr<const std::vector<std::uint8_t>> Bytes(const PictureFileKey& file) const;
    void KeepBytes(const PictureFileKey& file,
                   std::shared_ptr<const std::vector<std::uint8_t>> bytes);

    // Every decode of the run, here and ahead, holds its share of this.
    DecodeBudget& Budget() { return budget_; }

    // The picture of the file at this size, kept or decoded ahead (then waited for), or null.
    std::shared_ptr<const DecodedPicture> Take(const PictureFileKey& file, int width, int height);
    void Keep(const PictureFileKey& file, int width, int height,
              std::shared_ptr<const DecodedPicture> picture);
    // The file written again smaller at width x height upright pixels ahead of its page (then
    // waited for), or null.
    std::shared_ptr<const std::vector<std::uint8_t>> TakeSmallerJpeg(const PictureFileKey& file,
                                                                     int width, int height);
    // Whether the file's picture is being decoded ahead.
    bool Pending(const PictureFileKey& file) const;
    // Waits until what is made of the file ahead is done (it stays for its page to take), so
    // the file is not read again here while that decode still holds it and its picture; what
    // measuring it found there, when it is being made ahead.
    std::optional<PictureInfo> Await(const PictureFileKey& file) const;
    // Runs prepare on a thread of its own, for the file's page to take; the oldest is dropped
    // when more than kMaxAhead + 1 are under way, so memory stays bounded. prepare reads the
    // file itself, must be safe to run beside the caller and takes its share of Budget()
    // without waiting (the page decodes its picture itself when there is too little).
    void DecodeAhead(const PictureFileKey& file, std::function<PreparedPicture()> prepare);

    static constexpr std::size_t kMaxAhead = 3;
    static constexpr std::size_t kKeptMeasures = 64;

  private:
    struct Entry {
        PictureFileKey file;
        int width = 0;
        int height = 0;
        bool operator==(const Entry&) const = default;
    };
    struct Ahead {
        PictureFileKey file;
        std::shared_future<PreparedPicture> picture;
    };
    struct Measure {
        PictureFileKey file;
        PictureInfo info;
    };
    // What the file's page takes of what was prepared ahead; nothing when it is not under way.
    std::optional<PreparedPicture> TakeAhead(const PictureFileKey& file);

    // First, so that it outlasts the decodes ahead.
    DecodeBudget budget_;
    std::deque<Measure> measured_;
    std::optional<PictureFileKey> bytesFile_;
    std::shared_ptr<const std::vector<std::uint8_t>> bytes_;
    std::optional<Entry> keptEntry_;
    std::shared_ptr<const DecodedPicture> kept_;
    std::deque<Ahead> pending_;
};

}  // namespace orvalo
