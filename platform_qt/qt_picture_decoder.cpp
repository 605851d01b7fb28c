#include "platform_qt/qt_picture_decoder.h"

#include <unistd.h>

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageIOHandler>
#include <QImageReader>
#include <QPainter>
#include <algorithm>
#include <cerrno>
#include <cstring>

#include "output/jpeg_codec.h"

namespace orvalo {

namespace {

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

// A reader of an open file from its start, as far as size, read where the reader asks (its
// position is not the descriptor's); the file must outlive it.
class FileDevice final : public QIODevice {
  public:
    FileDevice(int fd, qint64 size) : fd_(fd), size_(size) { open(QIODevice::ReadOnly); }
    bool isSequential() const override { return false; }
    qint64 size() const override { return size_; }

  protected:
    qint64 readData(char* data, qint64 most) override {
        const qint64 at = pos();
        if (at >= size_) return 0;
        const auto count = static_cast<std::size_t>(std::min(most, size_ - at));
        for (;;) {
            const ssize_t n = ::pread(fd_, data, count, static_cast<off_t>(at));
            if (n < 0 && errno == EINTR) continue;
            return n < 0 ? -1 : n;
        }
    }
    qint64 writeData(const char*, qint64) override { return -1; }

  private:
    int fd_;
    qint64 size_;
};

struct FileReader {
    FileReader(int fd, qint64 size) : device(fd, size) {
        reader.setDevice(&device);
        reader.setAutoTransform(true);
        reader.setAllocationLimit(kPictureAllocationLimitMb);
    }
    FileDevice device;
    QImageReader reader;
};

// The formats of photos. Readers of other formats recognise too much by content (a TGA file
// has no signature at all) for bytes that are no picture.
bool PhotoFormat(const QByteArray& format) {
    return format == "jpeg" || format == "png" || format == "webp" || format == "tiff" ||
           format == "gif";
}

// Qt's transformation as the EXIF orientation that asks for it.
int OrientationOf(const QImageReader& reader) {
    switch (reader.transformation()) {
        case QImageIOHandler::TransformationMirror:
            return 2;
        case QImageIOHandler::TransformationRotate180:
            return 3;
        case QImageIOHandler::TransformationFlip:
            return 4;
        case QImageIOHandler::TransformationFlipAndRotate90:
            return 5;
        case QImageIOHandler::TransformationRotate90:
            return 6;
        case QImageIOHandler::TransformationMirrorAndRotate90:
            return 7;
        case QImageIOHandler::TransformationRotate270:
            return 8;
        default:
            return 1;
    }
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

std::optional<PictureInfo> QtPictureDecoder::Measure(std::span<const std::uint8_t> bytes) {
    if (bytes.empty()) return std::nullopt;
    ByteReader r(bytes);
    return MeasureWith(r.reader, bytes);
}

std::optional<PictureInfo> QtPictureDecoder::MeasureFile(int fd, std::int64_t size) {
    if (size <= 0) return std::nullopt;
    FileReader r(fd, size);
    if (r.reader.format() == "jpeg") return PictureDecoder::MeasureFile(fd, size);
    return MeasureWith(r.reader, {});
}

std::optional<PictureInfo> QtPictureDecoder::MeasureWith(QImageReader& reader,
                                                         std::span<const std::uint8_t> bytes) {
    if (!PhotoFormat(reader.format()) || !reader.canRead()) return std::nullopt;
    const QSize stored = reader.size();
    if (!stored.isValid() || stored.width() <= 0 || stored.height() <= 0) return std::nullopt;
    PictureInfo info;
    info.stored = PictureSize{stored.width(), stored.height()};
    info.orientation = OrientationOf(reader);
    info.upright = UprightSize(info.stored, info.orientation);
    info.jpegFile = reader.format() == "jpeg";
    const std::int64_t pixels = std::int64_t{stored.width()} * stored.height();
    // Only JPEG is scaled while it is decoded; every other reader holds the whole picture.
    info.tooLarge = pixels > kMaxPicturePixels ||
                    (!info.jpegFile && pixels * 4 > std::int64_t{kPictureAllocationLimitMb} << 20);
    if (info.jpegFile) {
        if (bytes.empty()) return std::nullopt;
        info.jpeg = ReadJpegHeader(bytes);
        // A frame that says otherwise than the reader found: not read cleanly.
        if (info.jpeg &&
            (info.jpeg->width != stored.width() || info.jpeg->height != stored.height()))
            info.jpeg.reset();
    }
    return info;
}

std::shared_ptr<const DecodedPicture> QtPictureDecoder::Decode(std::span<const std::uint8_t> bytes,
                                                               int width, int height) {
    if (BlankPicture(width, height).width == 0 || bytes.empty()) return nullptr;
    ByteReader r(bytes);
    return DecodeWith(r.reader, bytes, width, height);
}

std::shared_ptr<const DecodedPicture> QtPictureDecoder::DecodeFile(int fd, std::int64_t size,
                                                                   int width, int height) {
    if (BlankPicture(width, height).width == 0 || size <= 0) return nullptr;
    FileReader r(fd, size);
    if (r.reader.format() == "jpeg") return PictureDecoder::DecodeFile(fd, size, width, height);
    return DecodeWith(r.reader, {}, width, height);
}

std::shared_ptr<const DecodedPicture> QtPictureDecoder::DecodeWith(
    QImageReader& reader, std::span<const std::uint8_t> bytes, int width, int height) {
    if (!PhotoFormat(reader.format()) || !reader.canRead()) return nullptr;
    const QSize stored = reader.size();
    if (!stored.isValid() || std::int64_t{stored.width()} * stored.height() > kMaxPicturePixels)
        return nullptr;
    if (reader.format() == "jpeg") {
        // Scaled while it is decoded, and in its true colours when it is CMYK.
        if (bytes.empty()) return nullptr;
        return DecodeJpeg(bytes, OrientationOf(reader), width, height, kDecodeBudgetBytes);
    }
    QImage image;
    {
        // Pictures read whole are read one at a time, so side by side they never hold more
        // than one allocation limit.
        std::lock_guard<std::mutex> whole(wholeReads_);
        // A damaged file may still give the part that could be read.
        if (!reader.read(&image) || image.isNull()) return nullptr;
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
