#include "output_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

#include "document/system_error_text.h"

namespace orvalo {

OutputFile::OutputFile(std::string target)
    : file_(std::move(target), ReplacingFile::Links::Follow) {}

bool OutputFile::Create() { return file_.Open(); }

bool OutputFile::Write(std::string_view bytes) { return file_.Write(bytes); }

bool OutputFile::Commit(bool (*stillWanted)()) { return file_.Commit(stillWanted); }

void OutputFile::Discard() { file_.Discard(); }

std::string OutputFile::WhyUnwritable() {
    const int fd = file_.Descriptor();
    struct stat st {};
    if (fd < 0 || fstat(fd, &st) != 0) return {};
    const off_t block = st.st_blksize > 0 ? st.st_blksize : 4096;
    // A block of its own beyond the end, so that no room left in the file's last block hides
    // a full disk.
    const off_t end = (st.st_size + block - 1) / block * block;
    const std::vector<char> zeros(static_cast<std::size_t>(block), 0);
    ssize_t n = -1;
    do {
        n = pwrite(fd, zeros.data(), zeros.size(), end);
    } while (n < 0 && errno == EINTR);
    if (n < 0) return std::string("Schreibfehler: ") + SystemErrorText(errno);
    // Given back: the file is dropped anyway, but until then it takes no more than it did.
    if (ftruncate(fd, st.st_size) != 0) return {};
    return {};
}

}  // namespace orvalo
