#pragma once

#include <string>
#include <string_view>

#include "document/file_bytes.h"

namespace orvalo {

// An output written as --save writes the calendar file (ReplacingFile): under a short
// temporary name in its target's folder, renamed onto the target only when it is complete and
// on the disk, so a failed or killed run leaves no broken or empty file. A target reached
// through a link is replaced where the link points; one that exists keeps its mode; one that
// is no regular file, or is read-only, is refused.
class OutputFile {
  public:
    explicit OutputFile(std::string target);
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    // Creates the temporary file; false (with Error() set) when it cannot be made.
    bool Create();
    const std::string& TemporaryPath() const { return file_.TemporaryPath(); }
    // Appends bytes; false when not all of them could be written.
    bool Write(std::string_view bytes);
    // Puts the temporary file's contents on the disk and renames it onto the target; false
    // (temporary file removed) when that fails, or when stillWanted, asked last before the
    // rename, says the output is no longer wanted.
    bool Commit(bool (*stillWanted)() = nullptr);
    // Removes the temporary file.
    void Discard();
    // Why bytes that another writer put through TemporaryPath() did not all reach the disk,
    // asked of the disk itself: one more block written at the end of the temporary file (it
    // stays open here even when that writer has removed its name) fails the same way, and the
    // system's text for that failure is returned. Empty when the block could be written.
    std::string WhyUnwritable();

    // Why the last step failed, for a message.
    const std::string& Error() const { return file_.Error(); }

  private:
    ReplacingFile file_;
};

}  // namespace orvalo
