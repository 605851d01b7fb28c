#include "windows/calendar_file_commands.h"

#include <filesystem>
#include <string>
#include <system_error>

#include "document/calendar_file.h"

namespace orvalo {

namespace {

constexpr std::string_view kWrongExtension =
    "Sie müssen eine Datei eröffnen, die mit|der Endung .kal versehen ist.";
constexpr std::string_view kWrongExtensionButtons = " wird gemacht | Programm beenden";
constexpr int kEndProgramButton = 2;

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

std::string_view FileNamePart(std::string_view path) {
    const size_t slash = path.find_last_of('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

// A pattern such as "*.kal" is a filter, not a name to write.
bool HoldsWildcard(std::string_view path) {
    return FileNamePart(path).find_first_of("*?") != std::string_view::npos;
}

// Makes the file's folder the current one and gives the file's path from there on; where the
// folder cannot be entered the path stays as it was.
std::string EnterFolderOf(const std::string& path) {
    std::error_code error;
    const std::filesystem::path whole = std::filesystem::absolute(path, error);
    if (error) return path;
    std::filesystem::current_path(whole.parent_path(), error);
    return error ? path : whole.string();
}

// Saving over the file the document came from is what "Speichern" is for; any other file
// is asked about first.
bool IsOwnFile(const std::string& path, std::string_view ownFile) {
    if (ownFile.empty()) return false;
    std::error_code error;
    return std::filesystem::equivalent(path, std::filesystem::path(ownFile), error);
}

bool WrongExtensionEnds(DialogServices& dialogs) {
    return dialogs.Alert(AlertKind::Exclamation, kWrongExtension, 1, kWrongExtensionButtons) ==
           kEndProgramButton;
}

}  // namespace

bool HasCalendarExtension(std::string_view path) {
    constexpr std::string_view kExtension = ".kal";
    if (path.size() < kExtension.size()) return false;
    const std::string_view tail = path.substr(path.size() - kExtension.size());
    for (size_t i = 0; i < kExtension.size(); ++i)
        if (Lower(tail[i]) != kExtension[i]) return false;
    return true;
}

std::string WithCalendarExtension(std::string_view path) {
    std::string named(path);
    if (!HasCalendarExtension(named)) named += ".kal";
    return named;
}

bool ReplaceConfirmed(DialogServices& dialogs, const std::string& path) {
    namespace fs = std::filesystem;
    std::error_code error;
    const fs::file_status own = fs::symlink_status(path, error);
    if (!fs::exists(own)) return true;
    // A folder, device or FIFO is never replaced: the writer refuses it with its own message.
    // A link that leads nowhere would be replaced, so it is asked about.
    const fs::file_status target = fs::status(path, error);
    if (fs::exists(target) && !fs::is_regular_file(target)) return true;
    constexpr int kReplace = 1;
    constexpr int kKeep = 2;
    return dialogs.Alert(AlertKind::Question,
                         std::string(FileNamePart(path)) + std::string(kReplaceQuestionEnd), kKeep,
                         kReplaceButtons) == kReplace;
}

LoadOutcome LoadCalendarCommand(Document& doc, DialogServices& dialogs, LoadSource source,
                                std::string_view startFile) {
    std::string path;
    if (source == LoadSource::StartDocument) {
        // The name as it was given or found: file names are case-sensitive here.
        path = std::string(startFile);
    } else {
        for (;;) {
            path = dialogs.FileSelector(kCalendarMask, "", FileSelectorPurpose::Open);
            if (path.empty() || HasCalendarExtension(path)) break;
            if (WrongExtensionEnds(dialogs)) return LoadOutcome::EndProgram;
        }
        // A cancelled selector leaves the document, and so the name it came from, as it was.
        if (path.empty()) return LoadOutcome::Continue;
    }
    const FileResult loaded = LoadCalendarFile(doc, path);
    if (loaded == FileResult::Missing) {
        // A typed name that names no file: the document stays as it was, and so its name.
        dialogs.Alert(AlertKind::Stop, "Die Datei wurde nicht gefunden:|" + path, 1, " Ok ");
        return LoadOutcome::Continue;
    }
    if (loaded == FileResult::Failed) {
        doc.CurrentFileName = path;
        dialogs.Alert(AlertKind::Stop, "Die Datei konnte nicht vollständig gelesen werden:|" + path,
                      1, " Ok ");
        return LoadOutcome::Continue;
    }
    doc.CurrentFileName = source == LoadSource::FileSelector ? EnterFolderOf(path) : path;
    return LoadOutcome::Loaded;
}

LoadOutcome LoadStartDocument(Document& doc, DialogServices& dialogs, std::string_view givenFile) {
    if (givenFile.empty()) {
        std::error_code error;
        const bool found = std::filesystem::is_regular_file(kStartDocumentName, error);
        return LoadCalendarCommand(doc, dialogs,
                                   found ? LoadSource::StartDocument : LoadSource::FileSelector);
    }
    if (HasCalendarExtension(givenFile)) {
        const LoadOutcome outcome =
            LoadCalendarCommand(doc, dialogs, LoadSource::StartDocument, givenFile);
        // A new calendar started by its name is saved under that name.
        if (doc.CurrentFileName.empty()) doc.CurrentFileName = std::string(givenFile);
        return outcome;
    }
    // A file of another kind is refused as one picked in the selector would be.
    if (WrongExtensionEnds(dialogs)) return LoadOutcome::EndProgram;
    return LoadCalendarCommand(doc, dialogs, LoadSource::FileSelector);
}

SaveOutcome SaveCalendarCommand(Document& doc, DialogServices& dialogs) {
    // The whole path, so that the selector opens where the document came from and a save
    // replaces that file instead of landing beside it. Without a file the name field starts
    // empty: the mask there would be taken for a name.
    std::string proposed = doc.CurrentFileName;
    std::string chosen;
    for (;;) {
        chosen = dialogs.FileSelector(kCalendarMask, proposed, FileSelectorPurpose::Save);
        if (chosen.empty()) return SaveOutcome::Cancelled;
        if (HoldsWildcard(chosen)) {
            proposed.clear();
            continue;
        }
        // "Laden" takes only names ending in ".kal", so every saved file gets that ending.
        chosen = WithCalendarExtension(chosen);
        if (IsOwnFile(chosen, doc.CurrentFileName) || ReplaceConfirmed(dialogs, chosen)) break;
        proposed = chosen;  // back in the selector, on the name given up
    }
    const std::string path = chosen;
    doc.CurrentFileName = path;
    if (SaveCalendarFile(doc, path) != FileResult::Ok) {
        dialogs.Alert(AlertKind::Stop,
                      "Die Datei konnte nicht gespeichert werden:|" + path +
                          "|Die bisherige Datei ist unverändert.",
                      1, " Ok ");
        return SaveOutcome::Failed;
    }
    return SaveOutcome::Saved;
}

}  // namespace orvalo
