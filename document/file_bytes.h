#pragma once

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace orvalo {

// The two document files on disk. Only regular files are read or replaced: a device, a FIFO
// or a directory, also behind a link, is refused before anything is read or written.

enum class FileResult { Ok, Missing, Failed };

// Far above any real calendar (a year of notes is a few hundred KiB), and low enough that a
// file of that size still loads in a moment.
inline constexpr std::size_t kLargestDocumentFile = std::size_t{64} << 20;

// How reading a whole regular file under a size limit ended.
enum class ReadResult { Ok, Missing, NotRegular, TooLarge, Failed };

// The one reader of whole files: the calendar and parameter files, imported notes and
// pictures. Looked at before it is opened (opening a device or FIFO can already block or act),
// opened without blocking and looked at again on the open file, so a FIFO or device put in its
// place in between is neither waited for nor read. TooLarge when it is or grows larger than
// limit. bytes holds the file on Ok and is empty otherwise.
ReadResult ReadRegularFile(const std::string& path, std::size_t limit, std::string& bytes);
ReadResult ReadRegularFile(const std::string& path, std::size_t limit,
                           std::vector<std::uint8_t>& bytes);
// The same for the first count bytes only (fewer when the file is shorter), whatever its size.
ReadResult ReadRegularFileStart(const std::string& path, std::size_t count,
                                std::vector<std::uint8_t>& bytes);

// Missing when there is no such file (also below something that is no folder); Failed when it
// is no regular file, larger than kLargestDocumentFile, or cannot be read. bytes stays empty
// then.
FileResult ReadFileBytes(const std::string& path, std::string& bytes);

// The one way a file is replaced: the bytes go to a temporary file beside the target (a short
// name of its own, so that a target whose name is as long as the file system allows can still
// be written), which is synced to the disk before it is renamed onto the target, and the
// folder is synced after; so a failure, a full disk included, leaves the old file whole, and
// the temporary file goes whatever ends the write but the commit. A target that exists and is
// no regular file, or that may not be written, is refused before anything is made; an
// existing file keeps its mode, a new one gets newMode less the umask, and no one else can
// read the bytes before.
class ReplacingFile {
  public:
    // Follow: a link is followed and the file it names (made, where missing) is replaced, as a
    // user's save through a link expects. Replace: the name itself is replaced, link or not,
    // for files the program keeps for itself in folders others may have put links into.
    enum class Links { Follow, Replace };
    enum class Refusal { None, NotRegular, ReadOnly, Stopped, Failed };

    explicit ReplacingFile(std::string target, Links links, mode_t newMode = 0666);
    ~ReplacingFile();
    ReplacingFile(const ReplacingFile&) = delete;
    ReplacingFile& operator=(const ReplacingFile&) = delete;

    // Checks the target and makes the temporary file.
    bool Open();
    int Descriptor() const { return fd_; }
    const std::string& TemporaryPath() const { return temporary_; }
    bool Write(std::string_view bytes);
    // Syncs, closes and renames the temporary file onto the target, then syncs the folder;
    // stillWanted, asked last before the rename, may call the write off. Only when the folder
    // cannot be synced is the new file in place and the write all the same failed, since it
    // may not outlast a crash.
    bool Commit(bool (*stillWanted)() = nullptr);
    // Closes and removes the temporary file.
    void Discard();

    // Why the last step failed: the refusal and a text for a message.
    Refusal Refused() const { return refusal_; }
    const std::string& Error() const { return error_; }

  private:
    bool Fail(Refusal refusal, std::string_view what);

    std::string target_;
    Links links_;
    mode_t newMode_;
    std::string path_;
    std::string temporary_;
    int fd_ = -1;
    Refusal refusal_ = Refusal::None;
    std::string error_;
};

// Replaces the file through ReplacingFile, following links.
FileResult WriteFileBytes(const std::string& path, std::string_view bytes);

// Opens a regular file for reading as ReadRegularFile does, for readers that go on from the
// descriptor (font files): fd is set (close-on-exec, owned by the caller) only on Ok.
ReadResult OpenRegularFile(const std::string& path, int& fd);

// Whether the path names something (after following links) that is no regular file.
bool IsNonRegularFile(const std::string& path);

}  // namespace orvalo
