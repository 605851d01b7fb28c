#include "layouts/decoded_picture_store.h"

#include <algorithm>
#include <system_error>
#include <utility>

namespace orvalo {

std::optional<PictureFileKey> PictureFileKeyOf(const std::string& path) {
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(path, error);
    if (error || !std::filesystem::is_regular_file(status)) return std::nullopt;
    PictureFileKey key{path, std::filesystem::file_size(path, error), {}};
    if (error) return std::nullopt;
    key.modified = std::filesystem::last_write_time(path, error);
    if (error) return std::nullopt;
    return key;
}

DecodeBudget::Share::Share(Share&& other) noexcept
    : budget_(std::exchange(other.budget_, nullptr)), bytes_(std::exchange(other.bytes_, 0)) {}

DecodeBudget::Share& DecodeBudget::Share::operator=(Share&& other) noexcept {
    if (this != &other) {
        if (budget_ != nullptr) budget_->Give(bytes_);
        budget_ = std::exchange(other.budget_, nullptr);
        bytes_ = std::exchange(other.bytes_, 0);
    }
    return *this;
}

DecodeBudget::Share::~Share() {
    if (budget_ != nullptr) budget_->Give(bytes_);
}

std::optional<DecodeBudget::Share> DecodeBudget::Take(std::int64_t bytes) {
    if (!Fits(bytes)) return std::nullopt;
    std::unique_lock<std::mutex> lock(mutex_);
    freed_.wait(lock, [&] { return used_ + bytes <= total_; });
    used_ += bytes;
    peak_ = std::max(peak_, used_);
    return Share(this, bytes);
}

std::optional<DecodeBudget::Share> DecodeBudget::TryTake(std::int64_t bytes) {
    if (!Fits(bytes)) return std::nullopt;
    const std::lock_guard<std::mutex> lock(mutex_);
    if (used_ + bytes > total_) return std::nullopt;
    used_ += bytes;
    peak_ = std::max(peak_, used_);
    return Share(this, bytes);
}

std::int64_t DecodeBudget::Peak() const {
    const std::lock_guard<std::mutex> lock(mutex_);
    return peak_;
}

void DecodeBudget::Give(std::int64_t bytes) {
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        used_ -= bytes;
    }
    freed_.notify_all();
}

DecodedPictureStore::~DecodedPictureStore() {
    // Each future of std::async waits for its thread when it goes.
    pending_.clear();
}

std::optional<PictureInfo> DecodedPictureStore::Measured(const PictureFileKey& file) const {
    for (const Measure& m : measured_)
        if (m.file == file) return m.info;
    return std::nullopt;
}

void DecodedPictureStore::KeepMeasured(const PictureFileKey& file, const PictureInfo& info) {
    // A file rewritten since is another file: what was measured of its path before goes.
    std::erase_if(measured_, [&file](const Measure& m) { return m.file.path == file.path; });
    if (measured_.size() >= kKeptMeasures) measured_.pop_front();
    measured_.push_back({file, info});
}

std::shared_ptr<const std::vector<std::uint8_t>> DecodedPictureStore::Bytes(
    const PictureFileKey& file) const {
    if (bytesFile_ && *bytesFile_ == file) return bytes_;
    return nullptr;
}

void DecodedPictureStore::KeepBytes(const PictureFileKey& file,
                                    std::shared_ptr<const std::vector<std::uint8_t>> bytes) {
    bytesFile_ = file;
    bytes_ = std::move(bytes);
}

std::optional<PreparedPicture> DecodedPictureStore::TakeAhead(const PictureFileKey& file) {
    const auto it = std::find_if(pending_.begin(), pending_.end(),
                                 [&file](const Ahead& a) { return a.file == file; });
    if (it == pending_.end()) return std::nullopt;
    PreparedPicture prepared = it->picture.get();
    // Those prepared for pages before this one are not asked for any more.
    pending_.erase(pending_.begin(), it + 1);
    return prepared;
}

std::shared_ptr<const DecodedPicture> DecodedPictureStore::Take(const PictureFileKey& file,
                                                                int width, int height) {
    const Entry wanted{file, width, height};
    if (keptEntry_ && *keptEntry_ == wanted) return kept_;
    const std::optional<PreparedPicture> prepared = TakeAhead(file);
    if (!prepared) return nullptr;
    const std::shared_ptr<const DecodedPicture>& picture = prepared->decoded;
    // Decoded for another size (the page is laid out otherwise than foreseen): not used.
    if (!picture || picture->width != width || picture->height != height) return nullptr;
    Keep(file, width, height, picture);
    return picture;
}

std::shared_ptr<const std::vector<std::uint8_t>> DecodedPictureStore::TakeSmallerJpeg(
    const PictureFileKey& file, int width, int height) {
    const std::optional<PreparedPicture> prepared = TakeAhead(file);
    if (!prepared || prepared->smallerWidth != width || prepared->smallerHeight != height)
        return nullptr;
    return prepared->smallerJpeg;
}

void DecodedPictureStore::Keep(const PictureFileKey& file, int width, int height,
                               std::shared_ptr<const DecodedPicture> picture) {
    keptEntry_ = Entry{file, width, height};
    kept_ = std::move(picture);
}

bool DecodedPictureStore::Pending(const PictureFileKey& file) const {
    return std::any_of(pending_.begin(), pending_.end(),
                       [&file](const Ahead& a) { return a.file == file; });
}

std::optional<PictureInfo> DecodedPictureStore::Await(const PictureFileKey& file) const {
    for (const Ahead& a : pending_)
        if (a.file == file && a.picture.valid()) return a.picture.get().measured;
    return std::nullopt;
}

void DecodedPictureStore::DecodeAhead(const PictureFileKey& file,
                                      std::function<PreparedPicture()> prepare) {
    if (Pending(file)) return;
    // One more than looked ahead: the current page's picture may still be under way.
    while (pending_.size() > kMaxAhead) pending_.pop_front();
    Ahead a{file, {}};
    try {
        a.picture = std::async(std::launch::async, std::move(prepare)).share();
    } catch (const std::system_error&) {
        return;  // no thread to be had: the page decodes its picture itself
    }
    pending_.push_back(std::move(a));
}

}  // namespace orvalo
