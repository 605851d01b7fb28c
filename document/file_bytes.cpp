#include "document/file_bytes.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <random>

namespace orvalo {

namespace {

constexpr std::size_t kChunk = std::size_t{64} << 10;
// As many links as the system itself follows.
constexpr int kMostLinks = 40;

// Closes the descriptor however the read or the sync ends.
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

// Reads into bytes, sized first to what the file measured; false when reading fails. A file
// that grew is read on, up to one byte past limit, so the caller sees it is too large.
template <typename Bytes>
bool ReadAll(int fd, std::size_t measured, std::size_t limit, Bytes& bytes) {
    bytes.resize(std::min(measured, limit + 1));
    std::size_t done = 0;
    for (;;) {
        if (done == bytes.size()) {
            if (done > limit) return true;
            bytes.resize(std::min(done + kChunk, limit + 1));
        }
        const ssize_t got = ::read(fd, bytes.data() + done, bytes.size() - done);
        if (got < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (got == 0) {
            bytes.resize(done);
            return true;
        }
        done += static_cast<std::size_t>(got);
    }
}

template <typename Bytes>
ReadResult ReadRegular(const std::string& path, std::size_t limit, bool whole, Bytes& bytes) {
    bytes.clear();
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0)
        return errno == ENOENT || errno == ENOTDIR ? ReadResult::Missing : ReadResult::Failed;
    if (!IsRegular(info)) return ReadResult::NotRegular;
    const auto size = static_cast<std::size_t>(std::max<off_t>(info.st_size, 0));
    if (whole && size > limit) return ReadResult::TooLarge;
    const OpenFile file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (file.fd() < 0) return errno == ENOENT ? ReadResult::Missing : ReadResult::Failed;
    if (::fstat(file.fd(), &info) != 0) return ReadResult::Failed;
    if (!IsRegular(info)) return ReadResult::NotRegular;
    if (!ReadAll(file.fd(), static_cast<std::size_t>(std::max<off_t>(info.st_size, 0)), limit,
                 bytes)) {
        bytes.clear();
        return ReadResult::Failed;
    }
    if (bytes.size() > limit) {
        if (!whole) {
            bytes.resize(limit);
            return ReadResult::Ok;
        }
        bytes.clear();
        return ReadResult::TooLarge;
    }
    return ReadResult::Ok;
}

// What a chain of links ends in, followed by hand so that a link to a file not yet there
// names the file to create. A loop of links gives up and leaves the name itself.
std::string LinkTarget(const std::string& path) {
    std::string current = path;
    for (int depth = 0; depth < kMostLinks; ++depth) {
        struct stat info {};
        if (::lstat(current.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return current;
        std::string link(PATH_MAX, '\0');
        const ssize_t length = ::readlink(current.c_str(), link.data(), link.size());
        if (length < 0 || static_cast<std::size_t>(length) >= link.size()) return path;
        link.resize(static_cast<std::size_t>(length));
        if (link.starts_with('/')) {
            current = link;
        } else {
            const std::size_t slash = current.rfind('/');
            current = slash == std::string::npos ? link : current.substr(0, slash + 1) + link;
        }
    }
    return path;
}

std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// A file beside the target that takes its place only once it is whole; removed when the save
// ends any other way.
class TemporaryFile {
  public:
    TemporaryFile(const std::string& target, mode_t mode) : target_(target), mode_(mode) {}
    ~TemporaryFile() {
        if (fd_ >= 0) ::close(fd_);
        if (!name_.empty()) ::unlink(name_.c_str());
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    bool Open() {
        static constexpr std::string_view kLetters =
            "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
        thread_local std::mt19937 random{std::random_device{}()};
        std::uniform_int_distribution<std::size_t> pick(0, kLetters.size() - 1);
        for (int attempt = 0; attempt < 100; ++attempt) {
            std::string name = target_ + ".";
            for (int i = 0; i < 6; ++i) name += kLetters[pick(random)];
            fd_ = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode_);
            if (fd_ >= 0) {
                name_ = std::move(name);
                return true;
            }
            if (errno != EEXIST) return false;
        }
        return false;
    }
    int fd() const { return fd_; }

    // A network file system may report a failed write only here.
    bool Close() {
        const int fd = fd_;
        fd_ = -1;
        return ::close(fd) == 0;
    }

    bool RenameTo(const std::string& target) {
        if (::rename(name_.c_str(), target.c_str()) != 0) return false;
        name_.clear();
        return true;
    }

  private:
    std::string target_;
    mode_t mode_;
    std::string name_;
    int fd_ = -1;
};

bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t put = ::write(fd, bytes.data(), bytes.size());
        if (put < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(put));
    }
    return true;
}

// A file system that cannot sync says so with EINVAL; that is no failed write.
bool Synced(int fd) { return ::fsync(fd) == 0 || errno == EINVAL; }

// A folder the program may write into but not read cannot be opened to sync; the file itself
// is on the disk then all the same.
bool FolderSynced(const std::string& target) {
    const OpenFile folder(::open(FolderOf(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    return folder.fd() < 0 || Synced(folder.fd());
}

}  // namespace

bool IsNonRegularFile(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && !IsRegular(info);
}

ReadResult ReadRegularFile(const std::string& path, std::size_t limit, std::string& bytes) {
    return ReadRegular(path, limit, true, bytes);
}

ReadResult ReadRegularFile(const std::string& path, std::size_t limit,
                           std::vector<std::uint8_t>& bytes) {
    return ReadRegular(path, limit, true, bytes);
}

ReadResult ReadRegularFileStart(const std::string& path, std::size_t count,
                                std::vector<std::uint8_t>& bytes) {
    return ReadRegular(path, count, false, bytes);
}

FileResult ReadFileBytes(const std::string& path, std::string& bytes) {
    switch (ReadRegularFile(path, kLargestDocumentFile, bytes)) {
        case ReadResult::Ok:
            return FileResult::Ok;
        case ReadResult::Missing:
            return FileResult::Missing;
        default:
            return FileResult::Failed;
    }
}

FileResult WriteFileBytes(const std::string& path, std::string_view bytes) {
    // A save through a link to a device would replace the device node itself.
    if (path.empty() || IsNonRegularFile(path)) return FileResult::Failed;
    struct stat existing {};
    const bool exists = ::stat(path.c_str(), &existing) == 0;
    if (exists && ::access(path.c_str(), W_OK) != 0) return FileResult::Failed;

    // The file a link names is replaced, not the link.
    const std::string target = LinkTarget(path);
    // Until it has the old file's mode, no one else may read what is being written.
    TemporaryFile file(target, exists ? mode_t{0600} : mode_t{0666});
    if (!file.Open()) return FileResult::Failed;
    if (exists && ::fchmod(file.fd(), existing.st_mode & 0777) != 0) return FileResult::Failed;
    if (!WriteAll(file.fd(), bytes) || !Synced(file.fd()) || !file.Close() ||
        !file.RenameTo(target))
        return FileResult::Failed;
    // The new name itself lasts only once the folder is on the disk too.
    return FolderSynced(target) ? FileResult::Ok : FileResult::Failed;
}

}  // namespace orvalo
