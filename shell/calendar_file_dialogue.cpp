#include "shell/calendar_file_dialogue.h"

#include <string>

#include "document/calendar_file.h"

namespace orvalo {

namespace {

constexpr std::string_view kWrongExtension =
    "Sie müssen eine Datei eröffnen, die mit|der Endung .kal versehen ist.";
constexpr std::string_view kWrongExtensionButtons = " wird gemacht | Programm beenden";
constexpr int kEndProgramButton = 2;

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

bool HasCalendarExtension(std::string_view path) {
    constexpr std::string_view kExtension = ".kal";
    if (path.size() < kExtension.size()) return false;
    const std::string_view tail = path.substr(path.size() - kExtension.size());
    for (size_t i = 0; i < kExtension.size(); ++i)
        if (Lower(tail[i]) != kExtension[i]) return false;
    return true;
}

LoadOutcome LoadCalendarCommand(Document& doc, DialogServices& dialogs, LoadSource source) {
    std::string path;
    if (source == LoadSource::StartDocument) {
        // The name as it was found: file names are case-sensitive here.
        path = std::string(kStartDocumentName);
    } else {
        for (;;) {
            path = dialogs.FileSelector(kCalendarMask, "");
            if (path.empty() || HasCalendarExtension(path)) break;
            if (dialogs.Alert(AlertKind::Exclamation, kWrongExtension, 1, kWrongExtensionButtons) ==
                kEndProgramButton)
                return LoadOutcome::EndProgram;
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
    doc.CurrentFileName = path;
    if (loaded == FileResult::Failed) {
        dialogs.Alert(AlertKind::Stop, "Die Datei konnte nicht vollständig gelesen werden:|" + path,
                      1, " Ok ");
    }
    return LoadOutcome::Continue;
}

SaveOutcome SaveCalendarCommand(Document& doc, DialogServices& dialogs) {
    // The whole path, so that the selector opens where the document came from and a save
    // replaces that file instead of landing beside it.
    const std::string proposed =
        doc.CurrentFileName.empty() ? std::string(kCalendarMask) : doc.CurrentFileName;
    const std::string path = dialogs.FileSelector(kCalendarMask, proposed);
    if (path.empty()) return SaveOutcome::Cancelled;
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
