#pragma once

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

// Replaces the file atomically: the bytes go to a temporary file beside it, which is synced
// to the disk and checked before it takes the file's place, so a failure (a full disk
// included) leaves the old file whole and is reported. A target that exists and is no regular
// file is refused; an existing file keeps its mode, a new one gets 0666 less the umask. Only
// when the folder cannot be synced after the swap is the new file in place and the save all
// the same reported as failed, since it may not outlast a crash.
FileResult WriteFileBytes(const std::string& path, std::string_view bytes);

// Whether the path names something (after following links) that is no regular file.
bool IsNonRegularFile(const std::string& path);

}  // namespace orvalo
