#include "fonts/font_match_cache.h"

#include <fcntl.h>
#include <fontconfig/fontconfig.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <mutex>

#include "document/file_bytes.h"

namespace orvalo {

namespace {

constexpr std::string_view kMagic = "orvalo-planer font matches 1";
constexpr std::size_t kMaxCacheBytes = 1024 * 1024;
constexpr std::size_t kMaxEntries = 1000;

// The variables fontconfig reads for its configuration, for the language it prefers and for
// where a user's configuration lies.
constexpr const char* kEnvironment[] = {"FONTCONFIG_FILE",
                                        "FONTCONFIG_PATH",
                                        "FONTCONFIG_SYSROOT",
                                        "FC_LANG",
                                        "LC_ALL",
                                        "LC_CTYPE",
                                        "LANG",
                                        "LANGUAGE",
                                        "HOME",
                                        "XDG_CONFIG_HOME",
                                        "XDG_DATA_HOME",
                                        "XDG_CACHE_HOME"};

bool Storable(std::string_view text) { return text.find_first_of("\t\n") == std::string::npos; }

// What stat says of a watched path; "-" when it is not there.
std::string StatText(const std::string& path, bool file) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return "-";
    std::string text = std::to_string(st.st_mtim.tv_sec) + "." +
                       std::to_string(st.st_mtim.tv_nsec) + ":" + std::to_string(st.st_ino) + ":" +
                       std::to_string(st.st_mode);
    if (file) text += ":" + std::to_string(st.st_size);
    return text;
}

void AddAll(FcStrList* list, std::vector<std::string>& into) {
    if (list == nullptr) return;
    while (FcChar8* s = FcStrListNext(list)) into.emplace_back(reinterpret_cast<const char*>(s));
    FcStrListDone(list);
}

std::string EnvironmentLine(const std::pair<std::string, std::optional<std::string>>& e) {
    return e.second ? "E\t" + e.first + "\t" + *e.second : "U\t" + e.first;
}

std::vector<std::string_view> Fields(std::string_view line) {
    std::vector<std::string_view> fields;
    std::size_t start = 0;
    while (true) {
        const std::size_t tab = line.find('\t', start);
        fields.push_back(line.substr(start, tab == std::string_view::npos ? tab : tab - start));
        if (tab == std::string_view::npos) return fields;
        start = tab + 1;
    }
}

std::optional<int> Number(std::string_view text) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

std::string Parent(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos || slash == 0 ? std::string() : path.substr(0, slash);
}

// Whether a folder is the user's own and no one else may write into it; linked is allowed
// for the cache folder the user names, not for the program's folder in it.
bool OwnFolder(const std::string& folder, bool followLink) {
    struct stat st {};
    const int got = followLink ? ::stat(folder.c_str(), &st) : ::lstat(folder.c_str(), &st);
    return got == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() &&
           (st.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

bool OwnedByUser(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid();
}

// The file's folder and the cache folder it lies in, made for the user alone where missing: the
// cache folder only in a folder of the user's own, so that root run with a user's variables
// leaves no folder in the user's home that the user could not write; a home that is not there
// is not made.
bool MakeFolderFor(const std::string& path) {
    const std::string folder = Parent(path);
    const std::string cache = Parent(folder);
    if (cache.empty()) return false;
    struct stat st {};
    if (::stat(cache.c_str(), &st) != 0) {
        const std::string home = Parent(cache);
        if (home.empty() || !OwnedByUser(home) || ::mkdir(cache.c_str(), 0700) != 0) return false;
    }
    if (!OwnFolder(cache, true)) return false;
    return ::mkdir(folder.c_str(), 0700) == 0 || errno == EEXIST;
}

// The file's folder and the cache folder it lies in.
bool OwnFolders(const std::string& path) {
    const std::string folder = Parent(path);
    const std::string cache = Parent(folder);
    return !cache.empty() && OwnFolder(cache, true) && OwnFolder(folder, false);
}

// A user's folder of the XDG kind: the variable's absolute path, else the folder under home.
std::string UserFolder(const char* variable, const char* underHome) {
    if (const char* value = std::getenv(variable); value != nullptr && *value == '/') return value;
    if (const char* home = std::getenv("HOME"); home != nullptr && *home == '/')
        return std::string(home) + "/" + underHome;
    return {};
}

}  // namespace

std::string UserFontMatchFile() {
    const std::string cache = UserFolder("XDG_CACHE_HOME", ".cache");
    return cache.empty() ? cache : cache + "/orvalo-planer/font-matches";
}

std::vector<std::pair<std::string, std::optional<std::string>>> FontEnvironment() {
    std::vector<std::pair<std::string, std::optional<std::string>>> environment;
    for (const char* name : kEnvironment) {
        const char* value = std::getenv(name);
        environment.emplace_back(
            name, value != nullptr ? std::optional<std::string>(value) : std::nullopt);
    }
    return environment;
}

FontSetting CurrentFontSetting() {
    FcInit();
    FontSetting setting;
    AddAll(FcConfigGetConfigFiles(nullptr), setting.files);
    AddAll(FcConfigGetConfigDirs(nullptr), setting.folders);
    AddAll(FcConfigGetFontDirs(nullptr), setting.folders);
    AddAll(FcConfigGetCacheDirs(nullptr), setting.folders);
    // Where a user's own configuration would be read from, had it been there.
    const char* home = std::getenv("HOME");
    if (const std::string config = UserFolder("XDG_CONFIG_HOME", ".config"); !config.empty()) {
        setting.folders.push_back(config + "/fontconfig");
        setting.folders.push_back(config + "/fontconfig/conf.d");
        setting.folders.push_back(config + "/fontconfig/fonts.conf");
    }
    if (home != nullptr && *home == '/') {
        setting.folders.push_back(std::string(home) + "/.fonts.conf");
        setting.folders.push_back(std::string(home) + "/.fonts.conf.d");
    }
    setting.folders.emplace_back("/etc/fonts/local.conf");
    setting.environment = FontEnvironment();
    return setting;
}

FontMatchCache::FontMatchCache(std::string path) : path_(std::move(path)) {}

bool FontMatchCache::Holds() {
    if (!checked_) Load();
    return holds_;
}

void FontMatchCache::Load() {
    checked_ = true;
    holds_ = false;
    entries_.clear();
    std::string bytes;
    // Answers from a folder someone else could write into are none: they would choose the
    // files this process opens.
    if (!OwnFolders(path_) || ReadRegularFile(path_, kMaxCacheBytes, bytes) != ReadResult::Ok)
        return;
    std::string_view rest = bytes;
    std::vector<std::string> environment;
    std::vector<Entry> entries;
    bool first = true;
    bool sawFile = false;
    while (!rest.empty()) {
        const std::size_t end = rest.find('\n');
        if (end == std::string_view::npos) return;  // cut short
        const std::string_view line = rest.substr(0, end);
        rest.remove_prefix(end + 1);
        if (first) {
            if (line != kMagic) return;
            first = false;
            continue;
        }
        const std::vector<std::string_view> f = Fields(line);
        if ((f[0] == "E" && f.size() == 3) || (f[0] == "U" && f.size() == 2)) {
            environment.emplace_back(line);
        } else if ((f[0] == "F" || f[0] == "D") && f.size() == 3) {
            if (StatText(std::string(f[1]), f[0] == "F") != f[2]) return;
            sawFile = sawFile || f[0] == "F";
        } else if (f[0] == "M" && f.size() == 5) {
            const std::optional<int> weight = Number(f[1]);
            const std::optional<int> index = Number(f[3]);
            if (!weight || !index || f[4].empty() || entries.size() >= kMaxEntries) return;
            entries.push_back({std::string(f[2]), *weight, {std::string(f[4]), *index}});
        } else {
            return;
        }
    }
    std::vector<std::string> now;
    for (const auto& e : FontEnvironment()) now.push_back(EnvironmentLine(e));
    if (first || !sawFile || environment != now) return;
    entries_ = std::move(entries);
    holds_ = true;
}

std::optional<FontMatch> FontMatchCache::Find(std::string_view family, int weight) {
    if (!Holds()) return std::nullopt;
    for (const Entry& e : entries_)
        if (e.weight == weight && e.family == family) return e.match;
    return std::nullopt;
}

void FontMatchCache::Remember(std::string_view family, int weight, const FontMatch& match) {
    if (!Storable(family) || !Storable(match.file) || match.file.empty() || path_.empty()) return;
    if (!Holds()) entries_.clear();
    // From here on the file holds for the setting it is saved with.
    checked_ = true;
    holds_ = true;
    for (Entry& e : entries_) {
        if (e.weight == weight && e.family == family) {
            changed_ = changed_ || !(e.match == match);
            e.match = match;
            return;
        }
    }
    if (entries_.size() >= kMaxEntries) return;
    entries_.push_back({std::string(family), weight, match});
    changed_ = true;
}

void FontMatchCache::Forget(std::string_view family, int weight) {
    const auto before = entries_.size();
    std::erase_if(entries_,
                  [&](const Entry& e) { return e.weight == weight && e.family == family; });
    changed_ = changed_ || entries_.size() != before;
}

bool FontMatchCache::Save(const FontSetting& setting) {
    if (!changed_ || path_.empty()) return true;
    std::string text(kMagic);
    text += '\n';
    for (const auto& e : setting.environment) {
        if (!Storable(e.first) || (e.second && !Storable(*e.second))) return false;
        text += EnvironmentLine(e) + '\n';
    }
    for (const auto& [paths, file] : {std::pair{&setting.files, true}, {&setting.folders, false}}) {
        for (const std::string& p : *paths) {
            if (!Storable(p)) return false;
            text += std::string(file ? "F\t" : "D\t") + p + '\t' + StatText(p, file) + '\n';
        }
    }
    for (const Entry& e : entries_) {
        text += "M\t" + std::to_string(e.weight) + '\t' + e.family + '\t' +
                std::to_string(e.match.index) + '\t' + e.match.file + '\n';
    }
    if (!MakeFolderFor(path_) || !OwnFolders(path_)) return false;
    // The name itself is replaced, never a file a link there points to; made for the user
    // alone, or with the mode the user gave the file.
    ReplacingFile file(path_, ReplacingFile::Links::Replace, 0600);
    if (!file.Open() || !file.Write(text) || !file.Commit()) return false;
    changed_ = false;
    return true;
}

namespace {

// The process's one cache: fontconfig's configuration is the process's too.
struct KeptMatches {
    std::mutex mutex;
    std::optional<FontMatchCache> cache;
};

KeptMatches& Kept() {
    static KeptMatches kept;
    return kept;
}

}  // namespace

void KeepFontMatchesIn(const std::string& file) {
    KeptMatches& kept = Kept();
    const std::lock_guard<std::mutex> lock(kept.mutex);
    kept.cache.emplace(file);
}

bool KeptFontMatchesHold() {
    KeptMatches& kept = Kept();
    const std::lock_guard<std::mutex> lock(kept.mutex);
    return kept.cache && kept.cache->Holds();
}

std::optional<FontMatch> KeptFontMatch(std::string_view family, int weight) {
    KeptMatches& kept = Kept();
    const std::lock_guard<std::mutex> lock(kept.mutex);
    if (!kept.cache) return std::nullopt;
    return kept.cache->Find(family, weight);
}

void KeepFontMatch(std::string_view family, int weight, const FontMatch& match) {
    KeptMatches& kept = Kept();
    const std::lock_guard<std::mutex> lock(kept.mutex);
    if (kept.cache) kept.cache->Remember(family, weight, match);
}

void ForgetFontMatch(std::string_view family, int weight) {
    KeptMatches& kept = Kept();
    const std::lock_guard<std::mutex> lock(kept.mutex);
    if (kept.cache) kept.cache->Forget(family, weight);
}

void SaveKeptFontMatches() {
    KeptMatches& kept = Kept();
    const std::lock_guard<std::mutex> lock(kept.mutex);
    if (kept.cache && kept.cache->Changed()) kept.cache->Save(CurrentFontSetting());
}

}  // namespace orvalo
