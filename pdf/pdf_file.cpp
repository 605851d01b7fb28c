#include "pdf/pdf_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace orvalo {

PdfFile::~PdfFile() {
    if (fd_ >= 0) ::close(fd_);
}

bool PdfFile::Open(const std::string& path, Create how) {
    const int flags = O_WRONLY | O_CREAT | O_CLOEXEC | (how == Create::NewOnly ? O_EXCL : O_TRUNC);
    fd_ = ::open(path.c_str(), flags, 0666);
    path_ = path;
    failed_ = false;
    written_ = 0;
    writebackFrom_ = 0;
    return fd_ >= 0;
}

bool PdfFile::Write(std::span<const unsigned char> bytes) {
    if (fd_ < 0 || failed_) return false;
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd_, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            failed_ = true;
            return false;
        }
        bytes = bytes.subspan(static_cast<std::size_t>(n));
        written_ += n;
    }
    // The disk starts on what is written while the rest is made, so the sync at the end waits
    // for the last part only. Only a start: whether the bytes reached the disk is the sync's.
    if (written_ - writebackFrom_ >= kWritebackStep) {
        ::sync_file_range(fd_, writebackFrom_, written_ - writebackFrom_, SYNC_FILE_RANGE_WRITE);
        writebackFrom_ = written_;
    }
    return true;
}

bool PdfFile::Complete() {
    if (fd_ < 0) return false;
    if (::fsync(fd_) != 0 && errno != EINVAL && errno != EROFS) failed_ = true;
    if (::close(fd_) != 0) failed_ = true;
    fd_ = -1;
    return !failed_;
}

void PdfFile::Discard() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    if (!path_.empty()) ::unlink(path_.c_str());
}

}  // namespace orvalo
