#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace orvalo {

// One answer of fontconfig: the font file, and the face in it, for a family and a weight.
struct FontMatch {
    std::string file;
    int index = 0;

    bool operator==(const FontMatch&) const = default;
};

// What fontconfig's answers depend on besides the question: the configuration files it read,
// the folders it reads configuration, fonts and caches from (with the places a user's own
// configuration would appear), and the environment that steers it.
struct FontSetting {
    std::vector<std::string> files;    // watched by size, time of change and inode
    std::vector<std::string> folders;  // watched by time of change and inode, or as missing
    std::vector<std::pair<std::string, std::optional<std::string>>> environment;
};

// The setting of the process's fontconfig configuration, which this loads.
FontSetting CurrentFontSetting();
// The environment variables whose values fontconfig's answers depend on, as they are now.
std::vector<std::pair<std::string, std::optional<std::string>>> FontEnvironment();

// fontconfig's answers kept in a file between runs. Reading the system's font configuration
// (dozens of XML files) costs a short print a sixth of its time, and the answers change only
// when a watched file or folder or the environment does: the file records each of them as it
// stood, and holds only while every one still stands so.
class FontMatchCache {
  public:
    explicit FontMatchCache(std::string path);

    // Whether the file's answers hold for the setting as it stands now: a few dozen stats,
    // no configuration read. Checked once.
    bool Holds();
    std::optional<FontMatch> Find(std::string_view family, int weight);
    // Adds an answer fontconfig just gave, or changes the one kept for the name; only in
    // memory until Save. Families or paths with tabs or line breaks are not kept.
    void Remember(std::string_view family, int weight, const FontMatch& match);
    // Lets a kept answer go that turned out wrong.
    void Forget(std::string_view family, int weight);
    // Whether answers were added, changed or let go since the file was read or written.
    bool Changed() const { return changed_; }
    // Writes the file anew for setting, once at the end of a run, when anything changed: under
    // a temporary name renamed onto it, so a link of that name is replaced, never followed. A
    // file that cannot be written costs only the next run's time.
    //
    // The file is read and written only while its folder and the cache folder around it are
    // the user's own and no one else may write into them: someone else's folder could feed
    // the answers, or hold a link that made this user's write replace another file.
    bool Save(const FontSetting& setting);

  private:
    struct Entry {
        std::string family;
        int weight = 0;
        FontMatch match;
    };
    void Load();

    std::string path_;
    bool checked_ = false;
    bool holds_ = false;
    bool changed_ = false;
    std::vector<Entry> entries_;
};

// The user's file of kept answers: orvalo-planer/font-matches in $XDG_CACHE_HOME or ~/.cache;
// empty without either.
std::string UserFontMatchFile();

// The fonts of this process resolve through a cache kept in file; without this call (the
// program, whose Qt reads the configuration anyway) every name goes to fontconfig.
void KeepFontMatchesIn(const std::string& file);
// Whether this process keeps its font answers and the kept ones hold.
bool KeptFontMatchesHold();
// The kept answer for a family and weight, if there is one that holds.
std::optional<FontMatch> KeptFontMatch(std::string_view family, int weight);
// Keeps an answer fontconfig just gave, when this process keeps answers.
void KeepFontMatch(std::string_view family, int weight, const FontMatch& match);
// Lets a kept answer go whose font file cannot be opened.
void ForgetFontMatch(std::string_view family, int weight);
// Writes the kept answers' file when this run changed its answers; once, at the run's end.
void SaveKeptFontMatches();

}  // namespace orvalo
