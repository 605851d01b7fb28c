#include "document/file_bytes.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QSaveFile>
#include <QString>
#include <cerrno>

namespace orvalo {

namespace {

constexpr std::size_t kChunk = std::size_t{64} << 10;

// Closes the descriptor however the read ends.
class OpenFile {
  public:
    explicit OpenFile(int fd) : fd_(fd) {}
    ~OpenFile() {
        if (fd_ >= 0) ::close(fd_);
    }
    OpenFile(const OpenFile&) = delete;
    OpenFile& operator=(const OpenFile&) = delete;
    int fd() const { return fd_; }

  private:
    int fd_;
};

bool IsRegular(const struct stat& info) { return S_ISREG(info.st_mode); }

bool TooLarge(const struct stat& info) {
    return info.st_size < 0 || static_cast<std::size_t>(info.st_size) > kLargestDocumentFile;
}

bool ReadAll(int fd, std::string& bytes) {
    std::string chunk(kChunk, '\0');
    for (;;) {
        const ssize_t got = ::read(fd, chunk.data(), chunk.size());
        if (got < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (got == 0) return true;
        const auto size = static_cast<std::size_t>(got);
        // The file may have grown since it was measured.
        if (bytes.size() + size > kLargestDocumentFile) return false;
        bytes.append(chunk.data(), size);
    }
}

}  // namespace

bool IsNonRegularFile(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && !IsRegular(info);
}

FileResult ReadFileBytes(const std::string& path, std::string& bytes) {
    bytes.clear();
    // Looked at before opening, since opening a device or FIFO can already block or act.
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0)
        return errno == ENOENT || errno == ENOTDIR ? FileResult::Missing : FileResult::Failed;
    if (!IsRegular(info) || TooLarge(info)) return FileResult::Failed;

    // Non-blocking, and looked at again once open: the name may have been replaced by a FIFO
    // in between.
    const OpenFile file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (file.fd() < 0) return FileResult::Failed;
    if (::fstat(file.fd(), &info) != 0 || !IsRegular(info) || TooLarge(info))
        return FileResult::Failed;
    if (!ReadAll(file.fd(), bytes)) {
        bytes.clear();
        return FileResult::Failed;
    }
    return FileResult::Ok;
}

FileResult WriteFileBytes(const std::string& path, std::string_view bytes) {
    // A save through a link to a device would replace the device node itself.
    if (IsNonRegularFile(path)) return FileResult::Failed;

    QSaveFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::WriteOnly)) return FileResult::Failed;
    const auto size = static_cast<qint64>(bytes.size());
    // The device buffers: a full disk shows only in the flush, and commit() does not report
    // what its own final flush meets, so the flush is made and checked here.
    if (file.write(bytes.data(), size) != size || !file.flush() ||
        file.error() != QFileDevice::NoError) {
        file.cancelWriting();
        return FileResult::Failed;
    }
    return file.commit() ? FileResult::Ok : FileResult::Failed;
}

}  // namespace orvalo
