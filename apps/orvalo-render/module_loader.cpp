#include "module_loader.h"

#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cstring>

#include "complain.h"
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

std::atomic<bool> failed{false};
std::atomic<const QtModule*> qtModule{nullptr};

bool SameBuild(const ModuleMark& mark) {
    return mark.version != nullptr && std::strcmp(mark.version, kThisBuild.version) == 0 &&
           mark.documentSize == kThisBuild.documentSize;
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
        Complain(std::string("cannot find ") + file + " beside orvalo-render or in " +
                 ORVALO_MODULE_DIR_FROM_BIN + ": " + needed + " cannot be done");
        return nullptr;
    }
    void* handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        const char* why = ::dlerror();
        Complain("cannot load " + path + (why != nullptr ? std::string(": ") + why : "") + ": " +
                 needed + " cannot be done");
        return nullptr;
    }
    using Entry = const ModuleMark* (*)();
    const auto start = reinterpret_cast<Entry>(::dlsym(handle, entry));
    const ModuleMark* mark = start != nullptr ? start() : nullptr;
    if (mark == nullptr || !SameBuild(*mark)) {
        Complain(path + " belongs to another build of orvalo-render: " + needed +
                 " cannot be done");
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
        const auto* opened = reinterpret_cast<const QtModule*>(OpenModule(
            kQtModuleFile, kQtModuleEntry, "pictures other than BMP files and previews"));
        qtModule.store(opened);
        return opened;
    }();
    return module;
}

const QtModule* QtModuleIfLoaded() { return qtModule.load(); }

const ImportModule* LoadImportModule() {
    static const ImportModule* const module = reinterpret_cast<const ImportModule*>(
        OpenModule(kImportModuleFile, kImportModuleEntry, "imports"));
    return module;
}

}  // namespace orvalo
