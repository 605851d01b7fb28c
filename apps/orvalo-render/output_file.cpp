#include "output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace orvalo {

namespace {

std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

std::string NameOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Where the bytes must end up: the file a link points to, else the path itself.
std::string ResolvedTarget(const std::string& target) {
    struct stat st {};
    if (lstat(target.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return target;
    std::vector<char> resolved(PATH_MAX + 1);
    if (realpath(target.c_str(), resolved.data()) == nullptr) return target;
    return resolved.data();
}

mode_t CreationMode() {
    const mode_t mask = umask(0);
    umask(mask);
    return static_cast<mode_t>(0666 & ~mask);
}

}  // namespace

OutputFile::OutputFile(std::string target) : target_(ResolvedTarget(target)) {}

OutputFile::~OutputFile() { Discard(); }

bool OutputFile::Fail(std::string_view what) {
    error_ = std::string(what) + ": " + std::strerror(errno);
    Discard();
    return false;
}

bool OutputFile::Create() {
    struct stat st {};
    if (stat(target_.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
        error_ = "not a regular file";
        return false;
    }
    std::string name = FolderOf(target_) + "/." + NameOf(target_) + ".XXXXXX";
    fd_ = mkstemp(name.data());
    if (fd_ < 0) return Fail("cannot create a file beside it");
    temporary_ = name;
    if (fchmod(fd_, CreationMode()) != 0) return Fail("cannot set its permissions");
    return true;
}

bool OutputFile::Write(std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = write(fd_, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return Fail("cannot write");
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

bool OutputFile::Commit(bool (*stillWanted)()) {
    if (fd_ < 0) return false;
    if (fsync(fd_) != 0) return Fail("cannot write");
    const int fd = fd_;
    fd_ = -1;
    if (close(fd) != 0) return Fail("cannot write");
    // Writing a large output takes a while; a stop asked for meanwhile must still win.
    if (stillWanted != nullptr && !stillWanted()) {
        error_ = "stopped";
        Discard();
        return false;
    }
    if (rename(temporary_.c_str(), target_.c_str()) != 0) return Fail("cannot replace it");
    temporary_.clear();
    return true;
}

std::string OutputFile::WhyUnwritable() {
    struct stat st {};
    if (fd_ < 0 || fstat(fd_, &st) != 0) return {};
    const off_t block = st.st_blksize > 0 ? st.st_blksize : 4096;
    // A block of its own beyond the end, so that no room left in the file's last block hides
    // a full disk.
    const off_t end = (st.st_size + block - 1) / block * block;
    const std::vector<char> zeros(static_cast<std::size_t>(block), 0);
    ssize_t n = -1;
    do {
        n = pwrite(fd_, zeros.data(), zeros.size(), end);
    } while (n < 0 && errno == EINTR);
    if (n < 0) return std::string("cannot write: ") + std::strerror(errno);
    // Given back: the file is dropped anyway, but until then it takes no more than it did.
    if (ftruncate(fd_, st.st_size) != 0) return {};
    return {};
}

void OutputFile::Discard() {
    if (fd_ >= 0) {
        close(fd_);
        fd_ = -1;
    }
    if (!temporary_.empty()) {
        unlink(temporary_.c_str());
        temporary_.clear();
    }
}

}  // namespace orvalo
