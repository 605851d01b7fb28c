#pragma once

#include <string>
#include <string_view>

#include "document/document.h"
#include "windows/dialog_services.h"

namespace orvalo {

inline constexpr std::string_view kStartDocumentName = "default.kal";
inline constexpr std::string_view kParameterFileName = "kalender.par";
inline constexpr std::string_view kCalendarMask = "*.kal";

enum class LoadSource { StartDocument, FileSelector };
// Loaded: a file was read into the document; Continue: the document stayed as it was.
enum class LoadOutcome { Loaded, Continue, EndProgram };
enum class SaveOutcome { Saved, Cancelled, Failed };

// Loads the start document (startFile), or asks for a calendar file until the user picks one
// ending in ".kal" (any case), cancels, or ends the program from the wrong-extension alert.
// A file picked in the selector makes its folder the current one, so that its pictures,
// "kalender.par" and its printout are found and written beside it; the document keeps the
// file's whole path.
LoadOutcome LoadCalendarCommand(Document& doc, DialogServices& dialogs, LoadSource source,
                                std::string_view startFile = kStartDocumentName);

// Start-up's load: the file given on the command line, else "default.kal" when it exists,
// else the file selector. A given file without ".kal" gets the wrong-extension alert first.
LoadOutcome LoadStartDocument(Document& doc, DialogServices& dialogs, std::string_view givenFile);

// Asks for a name (proposing the file the document came from) and writes the document; a
// failed write is told to the user and leaves the old file whole. A name without ".kal" gets
// it; a name holding a wildcard is asked for again, and so is a name of another existing file
// the user does not want replaced.
SaveOutcome SaveCalendarCommand(Document& doc, DialogServices& dialogs);

// Whether a file may be written at path: nothing is there yet, or the user agreed to replace
// it ("Abbrechen" is preselected, so a hasty Return keeps the file).
bool ReplaceConfirmed(DialogServices& dialogs, const std::string& path);
inline constexpr std::string_view kReplaceQuestionEnd = " gibt es schon. Ersetzen?";
inline constexpr std::string_view kReplaceButtons = "Ersetzen|Abbrechen";

// Whether the last four characters are ".kal", regardless of case.
bool HasCalendarExtension(std::string_view path);
// path, with ".kal" appended unless it ends so.
std::string WithCalendarExtension(std::string_view path);

}  // namespace orvalo
