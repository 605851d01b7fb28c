#include "platform_qt/qt_picture_decoder.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageIOHandler>
#include <QImageReader>
#include <QPainter>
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
    if (!PhotoFormat(r.reader.format()) || !r.reader.canRead()) return std::nullopt;
    const QSize stored = r.reader.size();
    if (!stored.isValid() || stored.width() <= 0 || stored.height() <= 0) return std::nullopt;
    PictureInfo info;
    info.stored = PictureSize{stored.width(), stored.height()};
    info.orientation = OrientationOf(r.reader);
    info.upright = UprightSize(info.stored, info.orientation);
    info.jpegFile = r.reader.format() == "jpeg";
    const std::int64_t pixels = std::int64_t{stored.width()} * stored.height();
    // Only JPEG is scaled while it is decoded; every other reader holds the whole picture.
    info.tooLarge = pixels > kMaxPicturePixels ||
                    (!info.jpegFile && pixels * 4 > std::int64_t{kPictureAllocationLimitMb} << 20);
    if (info.jpegFile) {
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
    QImage image;
    {
        ByteReader r(bytes);
        if (!PhotoFormat(r.reader.format()) || !r.reader.canRead()) return nullptr;
        const QSize stored = r.reader.size();
        if (!stored.isValid() ||
            std::int64_t{stored.width()} * stored.height() > kMaxPicturePixels) {
            return nullptr;
        }
        if (r.reader.format() == "jpeg") {
            // Scaled while it is decoded, and in its true colours when it is CMYK.
            return DecodeJpeg(bytes, OrientationOf(r.reader), width, height, kDecodeBudgetBytes);
        }
        // Pictures read whole are read one at a time, so side by side they never hold more
        // than one allocation limit.
        std::lock_guard<std::mutex> whole(wholeReads_);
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
