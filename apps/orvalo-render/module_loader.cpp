#include "module_loader.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <link.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <vector>

#include "complain.h"
#include "document/system_error_text.h"
#include "import_module.h"
#include "qt_module.h"

namespace orvalo {

namespace {

// The folder of the running program, as the system knows it: neither the arguments nor the
// working folder can point the tool at another module.
std::string ProgramFolder() {
    std::array<char, 4096> path{};
    const ssize_t length = ::readlink("/proc/self/exe", path.data(), path.size() - 1);
    if (length <= 0) return {};
    std::string folder(path.data(), static_cast<std::size_t>(length));
    const std::size_t slash = folder.rfind('/');
    return slash == std::string::npos ? std::string() : folder.substr(0, slash);
}

bool RegularFile(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// Reads exactly count bytes at offset.
bool ReadAt(int fd, void* into, std::size_t count, std::uint64_t offset) {
    auto* bytes = static_cast<char*>(into);
    while (count > 0) {
        const ssize_t got = ::pread(fd, bytes, count, static_cast<off_t>(offset));
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return false;
        bytes += got;
        count -= static_cast<std::size_t>(got);
        offset += static_cast<std::uint64_t>(got);
    }
    return true;
}

// Whether a part of the file lies within its size, without overflowing.
bool Within(std::uint64_t offset, std::uint64_t length, std::uint64_t size) {
    return offset <= size && length <= size - offset;
}

// Why the file cannot be a whole module of this machine; empty when it can. dlopen maps each
// loaded segment as far as its header says, so a file cut off in copying would be mapped past
// its end and the first touch of the missing part would kill the process with SIGBUS.
std::string WhyNoWholeModule(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::string("sie lässt sich nicht öffnen: ") + SystemErrorText(errno);
    struct stat st {};
    ElfW(Ehdr) header{};
    std::string why;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        why = "keine gewöhnliche Datei";
    } else if (!ReadAt(fd, &header, sizeof header, 0) ||
               std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0) {
        why = "keine ELF-Datei";
    } else if (header.e_ident[EI_CLASS] != (sizeof(void*) == 8 ? ELFCLASS64 : ELFCLASS32) ||
               header.e_ident[EI_DATA] != ELFDATA2LSB || header.e_type != ET_DYN ||
               header.e_phentsize != sizeof(ElfW(Phdr)) || header.e_phnum == 0 ||
               header.e_phnum == PN_XNUM) {
        why = "keine Programmbibliothek für diesen Rechner";
    } else {
        const auto size = static_cast<std::uint64_t>(st.st_size);
        std::vector<ElfW(Phdr)> segments(header.e_phnum);
        const std::uint64_t table = std::uint64_t{header.e_phnum} * sizeof(ElfW(Phdr));
        if (!Within(header.e_phoff, table, size) ||
            !ReadAt(fd, segments.data(), table, header.e_phoff)) {
            why = "abgeschnitten: ihre Programmköpfe liegen hinter ihrem Ende";
        }
        for (const ElfW(Phdr) & segment : segments) {
            if (!why.empty()) break;
            if (segment.p_type == PT_LOAD && !Within(segment.p_offset, segment.p_filesz, size))
                why = "abgeschnitten: ein Segment reicht bis Byte " +
                      std::to_string(segment.p_offset + segment.p_filesz) + " von " +
                      std::to_string(size);
        }
        // The section headers come last in the file: a module whose segments happen to lie
        // in the part that arrived is cut off all the same.
        if (why.empty() && header.e_shnum > 0 &&
            !Within(header.e_shoff, std::uint64_t{header.e_shnum} * header.e_shentsize, size))
            why = "abgeschnitten: ihre Abschnittsköpfe liegen hinter ihrem Ende";
    }
    ::close(fd);
    return why;
}

std::atomic<bool> failed{false};
std::atomic<const QtModule*> qtModule{nullptr};

bool SameBuild(const ModuleMark& mark) {
    return mark.build != nullptr && std::strcmp(mark.build, kThisBuild.build) == 0;
}

}  // namespace

std::string ModulePath(const char* file) {
    const std::string folder = ProgramFolder();
    if (folder.empty()) return {};
    for (const std::string& candidate :
         {folder + "/" + file, folder + "/" ORVALO_MODULE_DIR_FROM_BIN "/" + file}) {
        if (RegularFile(candidate)) return candidate;
    }
    return {};
}

namespace {

const ModuleMark* Open(const char* file, const char* entry, const char* needed) {
    const std::string path = ModulePath(file);
    if (path.empty()) {
        Complain(std::string(file) + " ist weder neben orvalo-render noch in " +
                 ORVALO_MODULE_DIR_FROM_BIN + " zu finden: " + needed + " sind nicht möglich.");
        return nullptr;
    }
    if (const std::string why = WhyNoWholeModule(path); !why.empty()) {
        Complain(path + " kann nicht geladen werden: " + why + ": " + needed +
                 " sind nicht möglich.");
        return nullptr;
    }
    void* handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        const char* why = ::dlerror();
        Complain(path + " kann nicht geladen werden" +
                 (why != nullptr ? std::string(": ") + why : "") + ": " + needed +
                 " sind nicht möglich.");
        return nullptr;
    }
    using Entry = const ModuleMark* (*)();
    const auto start = reinterpret_cast<Entry>(::dlsym(handle, entry));
    const ModuleMark* mark = start != nullptr ? start() : nullptr;
    if (mark == nullptr || !SameBuild(*mark)) {
        Complain(path + " gehört zu einem anderen Build von orvalo-render: " + needed +
                 " sind nicht möglich.");
        return nullptr;
    }
    return mark;
}

}  // namespace

const ModuleMark* OpenModule(const char* file, const char* entry, const char* needed) {
    const ModuleMark* mark = Open(file, entry, needed);
    if (mark == nullptr) failed.store(true);
    return mark;
}

bool ModuleFailed() { return failed.load(); }

// Each table begins with its mark, so the mark's address is the table's.
const QtModule* LoadQtModule() {
    static const QtModule* const module = [] {
        const auto* opened = reinterpret_cast<const QtModule*>(
            OpenModule(kQtModuleFile, kQtModuleEntry, "Bilder außer BMP-Dateien und Vorschauen"));
        qtModule.store(opened);
        return opened;
    }();
    return module;
}

const QtModule* QtModuleIfLoaded() { return qtModule.load(); }

const ImportModule* LoadImportModule() {
    static const ImportModule* const module = reinterpret_cast<const ImportModule*>(
        OpenModule(kImportModuleFile, kImportModuleEntry, "Importe"));
    return module;
}

}  // namespace orvalo
