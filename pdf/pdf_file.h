#pragma once

#include <sys/types.h>

#include <span>
#include <string>

namespace orvalo {

// A new PDF file written by the bytes cairo hands over. Every write is checked, and the end
// flushes the file to the disk and closes it, so a full disk is met before the file counts
// as whole.
class PdfFile {
  public:
    enum class Create { Replace, NewOnly };

    PdfFile() = default;
    ~PdfFile();
    PdfFile(const PdfFile&) = delete;
    PdfFile& operator=(const PdfFile&) = delete;

    // NewOnly never replaces a file, even one that appears between a test and the open.
    bool Open(const std::string& path, Create how);
    bool IsOpen() const { return fd_ >= 0; }
    bool Write(std::span<const unsigned char> bytes);
    // Flushes and closes; false when any byte did not reach the disk.
    bool Complete();
    // Closes and deletes the file.
    void Discard();
    const std::string& Path() const { return path_; }

  private:
    static constexpr off_t kWritebackStep = off_t{4} << 20;

    int fd_ = -1;
    std::string path_;
    bool failed_ = false;
    off_t written_ = 0;        // bytes written since the open
    off_t writebackFrom_ = 0;  // where the bytes not yet handed to the disk begin
};

}  // namespace orvalo
