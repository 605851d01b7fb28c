#include "platform_qt/qt_picture_decoder.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageIOHandler>
#include <QImageReader>
#include <QPainter>
#include <cstring>

namespace orvalo {

namespace {

constexpr std::int64_t kBytesPerMb = 1024 * 1024;
// More pixels than any camera takes: such a header is a lie or a bomb.
constexpr std::int64_t kMaxSourcePixels = std::int64_t{400} * 1000 * 1000;

// A reader over the bytes, without copying them; the bytes must outlive it.
struct ByteReader {
    explicit ByteReader(std::span<const std::uint8_t> bytes)
        : data(QByteArray::fromRawData(reinterpret_cast<const char*>(bytes.data()),
                                       static_cast<qsizetype>(bytes.size()))),
          buffer(&data) {
        buffer.open(QIODevice::ReadOnly);
        reader.setDevice(&buffer);
        reader.setAutoTransform(true);
        reader.setAllocationLimit(kPictureAllocationLimitMb);
    }
    QByteArray data;
    QBuffer buffer;
    QImageReader reader;
};

// The formats of photos. Readers of other formats recognise too much by content (a TGA file
// has no signature at all) for bytes that are no picture.
bool PhotoFormat(const QByteArray& format) {
    return format == "jpeg" || format == "png" || format == "webp" || format == "tiff" ||
           format == "gif";
}

bool Turned(const QImageReader& reader) {
    return (reader.transformation() & QImageIOHandler::TransformationRotate90) != 0;
}

// White behind transparent parts: the picture lies on paper.
QImage OnWhite(const QImage& image) {
    if (!image.hasAlphaChannel()) return image.convertToFormat(QImage::Format_RGB32);
    QImage flat(image.size(), QImage::Format_RGB32);
    flat.fill(Qt::white);
    QPainter painter(&flat);
    painter.drawImage(0, 0, image);
    painter.end();
    return flat;
}

}  // namespace

std::optional<PictureSize> QtPictureDecoder::Measure(std::span<const std::uint8_t> bytes) {
    if (bytes.empty()) return std::nullopt;
    ByteReader r(bytes);
    if (!PhotoFormat(r.reader.format()) || !r.reader.canRead()) return std::nullopt;
    const QSize stored = r.reader.size();
    if (!stored.isValid() || stored.width() <= 0 || stored.height() <= 0) return std::nullopt;
    const std::int64_t pixels = std::int64_t{stored.width()} * stored.height();
    if (pixels > kMaxSourcePixels) return std::nullopt;
    // Only JPEG is scaled while it is decoded; every other reader holds the whole picture
    // in memory first.
    if (r.reader.format() != "jpeg" &&
        pixels * 4 > std::int64_t{kPictureAllocationLimitMb} * kBytesPerMb) {
        return std::nullopt;
    }
    if (Turned(r.reader)) return PictureSize{stored.height(), stored.width()};
    return PictureSize{stored.width(), stored.height()};
}

std::shared_ptr<const DecodedPicture> QtPictureDecoder::Decode(std::span<const std::uint8_t> bytes,
                                                               int width, int height) {
    if (BlankPicture(width, height).width == 0 || bytes.empty()) return nullptr;
    QImage image;
    {
        ByteReader r(bytes);
        if (!PhotoFormat(r.reader.format()) || !r.reader.canRead()) return nullptr;
        const QSize stored = r.reader.size();
        if (!stored.isValid() ||
            std::int64_t{stored.width()} * stored.height() > kMaxSourcePixels) {
            return nullptr;
        }
        // The size is that of the picture as stored; the turn comes after it.
        const QSize wanted = Turned(r.reader) ? QSize(height, width) : QSize(width, height);
        if (r.reader.format() == "jpeg") {
            // JPEG decodes at a half, a quarter or an eighth of its size on the way, and those
            // steps are the fast ones; the last step to the wanted size is ours.
            int shift = 0;
            while (shift < 3 && (stored.width() >> (shift + 1)) >= wanted.width() &&
                   (stored.height() >> (shift + 1)) >= wanted.height()) {
                ++shift;
            }
            if (shift > 0) {
                const int step = 1 << shift;
                r.reader.setScaledSize(
                    QSize((stored.width() + step - 1) / step, (stored.height() + step - 1) / step));
            }
        }
        std::unique_lock<std::mutex> whole(wholeReads_, std::defer_lock);
        if (r.reader.format() != "jpeg") whole.lock();
        // A damaged file may still give the part that could be read.
        if (!r.reader.read(&image) || image.isNull()) return nullptr;
        image = OnWhite(image);
        if (image.width() != width || image.height() != height) {
            image = image.scaled(width, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        }
    }
    if (image.width() != width || image.height() != height) return nullptr;
    DecodedPicture out = BlankPicture(width, height);
    const auto rowBytes = static_cast<std::size_t>(width) * 4;
    for (int y = 0; y < height; ++y) {
        std::memcpy(out.bits.data() + static_cast<std::size_t>(y) * rowBytes,
                    image.constScanLine(y), rowBytes);
    }
    return std::make_shared<const DecodedPicture>(std::move(out));
}

}  // namespace orvalo
