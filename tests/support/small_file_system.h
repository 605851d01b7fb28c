#pragma once

#include <sys/mount.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace orvalo::test {

// A tmpfs of 64 KiB mounted on a fresh folder for the life of the object, so a test can fill
// a real file system. Mounting needs root (or the capability); Mounted() tells, and Reason()
// says why not.
class SmallFileSystem {
  public:
    explicit SmallFileSystem(const std::string& tag) {
        dir_ = std::filesystem::temp_directory_path() /
               ("orvalo_tmpfs_" + tag + "_" + std::to_string(::getpid()));
        std::error_code ignored;
        std::filesystem::create_directories(dir_, ignored);
        if (::mount("tmpfs", dir_.c_str(), "tmpfs", 0, "size=64k") == 0) {
            mounted_ = true;
        } else {
            reason_ = "cannot mount a tmpfs on " + dir_.string() + ": " + std::strerror(errno);
        }
    }
    ~SmallFileSystem() {
        if (mounted_) ::umount2(dir_.c_str(), MNT_DETACH);
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }
    SmallFileSystem(const SmallFileSystem&) = delete;
    SmallFileSystem& operator=(const SmallFileSystem&) = delete;

    bool Mounted() const { return mounted_; }
    const std::string& Reason() const { return reason_; }
    std::string Dir() const { return dir_.string(); }
    std::string Path(const std::string& name) const { return (dir_ / name).string(); }

    // Writes a file that takes every free block; true when the file system is full then.
    bool Fill() const {
        std::ofstream out(dir_ / "fill", std::ios::binary);
        const std::vector<char> block(1024, 'x');
        for (int i = 0; i < 1024 && out; ++i) out.write(block.data(), 1024);
        out.flush();
        return !out;
    }

    // Fills it, then gives back room bytes: a write of more than that fails on the way.
    bool FillBut(std::uintmax_t room) const {
        if (!Fill()) return false;
        const std::filesystem::path fill = dir_ / "fill";
        std::error_code error;
        const std::uintmax_t size = std::filesystem::file_size(fill, error);
        if (error) return false;
        std::filesystem::resize_file(fill, size > room ? size - room : 0, error);
        return !error;
    }

    // Mounts it again read-only: no one, root included, may write there then.
    bool MakeReadOnly() const {
        return ::mount("tmpfs", dir_.c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY, "size=64k") == 0;
    }

    // The names in the folder, to see that no temporary file was left.
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(dir_))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

  private:
    std::filesystem::path dir_;
    bool mounted_ = false;
    std::string reason_;
};

}  // namespace orvalo::test
