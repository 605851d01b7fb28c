#include "document/file_bytes.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <random>

#include "document/system_error_text.h"

namespace orvalo {

namespace {

constexpr std::size_t kChunk = std::size_t{64} << 10;
constexpr std::size_t kProbe = 4096;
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
            // Read as measured: whether it grew is asked of a small buffer first, so a file of
            // the size it had is held once, not in a block grown to twice its size.
            char probe[kProbe];
            const ssize_t more = ::read(fd, probe, std::min(sizeof probe, limit + 1 - done));
            if (more < 0) {
                if (errno == EINTR) continue;
                return false;
            }
            if (more == 0) return true;
            bytes.insert(bytes.end(), probe, probe + more);
            done += static_cast<std::size_t>(more);
            bytes.resize(std::min(done + kChunk, limit + 1));
            continue;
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

// Looked at before it is opened (opening a device or FIFO can already block or act), opened
// without blocking and looked at again on the open file. info holds the open file's state.
ReadResult OpenRegular(const std::string& path, int& fd, struct stat& info) {
    fd = -1;
    if (::stat(path.c_str(), &info) != 0)
        return errno == ENOENT || errno == ENOTDIR ? ReadResult::Missing : ReadResult::Failed;
    if (!IsRegular(info)) return ReadResult::NotRegular;
    const int opened = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (opened < 0) return errno == ENOENT ? ReadResult::Missing : ReadResult::Failed;
    if (::fstat(opened, &info) != 0 || !IsRegular(info)) {
        const bool regular = IsRegular(info);
        ::close(opened);
        return regular ? ReadResult::Failed : ReadResult::NotRegular;
    }
    fd = opened;
    return ReadResult::Ok;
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
    int fd = -1;
    if (const ReadResult opened = OpenRegular(path, fd, info); opened != ReadResult::Ok)
        return opened;
    const OpenFile file(fd);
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

// Six letters make a name no other writer in the folder is likely to hold; O_EXCL makes sure.
std::string TemporaryNameIn(const std::string& folder) {
    static constexpr std::string_view kLetters =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    thread_local std::mt19937 random{std::random_device{}()};
    std::uniform_int_distribution<std::size_t> pick(0, kLetters.size() - 1);
    std::string name = folder + "/.orvalo-";
    for (int i = 0; i < 6; ++i) name += kLetters[pick(random)];
    return name;
}

}  // namespace

// ---------------------------------------------------------------- ReplacingFile

ReplacingFile::ReplacingFile(std::string target, Links links, mode_t newMode)
    : target_(std::move(target)), links_(links), newMode_(newMode) {}

ReplacingFile::~ReplacingFile() { Discard(); }

bool ReplacingFile::Fail(Refusal refusal, std::string_view what) {
    refusal_ = refusal;
    error_ = std::string(what);
    if (refusal == Refusal::Failed) error_ += std::string(": ") + SystemErrorText(errno);
    Discard();
    return false;
}

bool ReplacingFile::Open() {
    Discard();
    refusal_ = Refusal::None;
    error_.clear();
    if (target_.empty()) {
        errno = ENOENT;
        return Fail(Refusal::Failed, "daneben lässt sich keine Datei anlegen");
    }
    // The file a link names is replaced, not the link; or the name itself, link or not.
    const std::string path = links_ == Links::Follow ? LinkTarget(target_) : target_;
    struct stat existing {};
    const bool exists = links_ == Links::Follow ? ::stat(path.c_str(), &existing) == 0
                                                : ::lstat(path.c_str(), &existing) == 0;
    // A replacing write onto a device, a FIFO or a folder would replace the node itself.
    if (exists && !IsRegular(existing) && !(links_ == Links::Replace && S_ISLNK(existing.st_mode)))
        return Fail(Refusal::NotRegular, "sie ist keine gewöhnliche Datei");
    const bool keepsMode = exists && IsRegular(existing);
    if (keepsMode && ::access(path.c_str(), W_OK) != 0)
        return Fail(Refusal::ReadOnly, "sie ist schreibgeschützt");
    // Until it has the old file's mode, no one else may read what is being written.
    const mode_t mode = keepsMode ? mode_t{0600} : newMode_;
    const std::string folder = FolderOf(path);
    for (int attempt = 0; attempt < 100 && fd_ < 0; ++attempt) {
        std::string name = TemporaryNameIn(folder);
        fd_ = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd_ >= 0) {
            temporary_ = std::move(name);
        } else if (errno != EEXIST) {
            break;
        }
    }
    if (fd_ < 0) return Fail(Refusal::Failed, "daneben lässt sich keine Datei anlegen");
    if (keepsMode && ::fchmod(fd_, existing.st_mode & 0777) != 0)
        return Fail(Refusal::Failed, "ihre Zugriffsrechte lassen sich nicht setzen");
    path_ = path;
    return true;
}

bool ReplacingFile::Write(std::string_view bytes) {
    if (fd_ < 0 || !WriteAll(fd_, bytes)) return Fail(Refusal::Failed, "Schreibfehler");
    return true;
}

bool ReplacingFile::Commit(bool (*stillWanted)()) {
    if (fd_ < 0) return false;
    if (!Synced(fd_)) return Fail(Refusal::Failed, "Schreibfehler");
    // A network file system may report a failed write only here.
    const int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0) return Fail(Refusal::Failed, "Schreibfehler");
    // Writing a large output takes a while; a stop asked for meanwhile must still win.
    if (stillWanted != nullptr && !stillWanted()) {
        refusal_ = Refusal::Stopped;
        error_ = "abgebrochen";
        Discard();
        return false;
    }
    if (::rename(temporary_.c_str(), path_.c_str()) != 0)
        return Fail(Refusal::Failed, "sie lässt sich nicht ersetzen");
    temporary_.clear();
    // The new name itself lasts only once the folder is on the disk too.
    if (!FolderSynced(path_))
        return Fail(Refusal::Failed, "ihr Verzeichnis lässt sich nicht schreiben");
    return true;
}

void ReplacingFile::Discard() {
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
    if (!temporary_.empty()) {
        ::unlink(temporary_.c_str());
        temporary_.clear();
    }
}

// ---------------------------------------------------------------- reading and writing

ReadResult OpenRegularFile(const std::string& path, int& fd) {
    struct stat info {};
    return OpenRegular(path, fd, info);
}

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
    ReplacingFile file(path, ReplacingFile::Links::Follow);
    return file.Open() && file.Write(bytes) && file.Commit() ? FileResult::Ok : FileResult::Failed;
}

}  // namespace orvalo
