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

DecodedPictureStore::~DecodedPictureStore() {
    // Each future of std::async waits for its thread when it goes.
    pending_.clear();
}

std::optional<PictureSize> DecodedPictureStore::Measured(const PictureFileKey& file) const {
    if (measuredFile_ && *measuredFile_ == file) return measured_;
    return std::nullopt;
}

void DecodedPictureStore::KeepMeasured(const PictureFileKey& file, PictureSize size) {
    measuredFile_ = file;
    measured_ = size;
}

std::shared_ptr<const DecodedPicture> DecodedPictureStore::Take(const PictureFileKey& file,
                                                                int width, int height) {
    const Entry wanted{file, width, height};
    if (keptEntry_ && *keptEntry_ == wanted) return kept_;
    const auto it = std::find_if(pending_.begin(), pending_.end(),
                                 [&file](const Ahead& a) { return a.file == file; });
    if (it == pending_.end()) return nullptr;
    std::shared_ptr<const DecodedPicture> picture = it->picture.get();
    // Those decoded for pages before this one are not asked for any more.
    pending_.erase(pending_.begin(), it + 1);
    // Decoded for another size (the page is laid out otherwise than foreseen): not used.
    if (!picture || picture->width != width || picture->height != height) return nullptr;
    Keep(file, width, height, picture);
    return picture;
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

void DecodedPictureStore::DecodeAhead(
    const PictureFileKey& file, std::function<std::shared_ptr<const DecodedPicture>()> decode) {
    if (Pending(file)) return;
    // One more than looked ahead: the current page's picture may still be under way.
    while (pending_.size() > kMaxAhead) pending_.pop_front();
    Ahead a{file, {}};
    try {
        a.picture = std::async(std::launch::async, std::move(decode));
    } catch (const std::system_error&) {
        return;  // no thread to be had: the page decodes its picture itself
    }
    pending_.push_back(std::move(a));
}

}  // namespace orvalo
