// orvalo-render: prints, previews, traces and checks a calendar file without a display.

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "calendar/calendar_span.h"
#include "calendar/state_presets.h"
#include "complain.h"
#include "day_lines.h"
#include "document/calendar_file.h"
#include "document/number_text.h"
#include "fonts/font_match_cache.h"
#include "import_module.h"
#include "layouts/photo_resolution.h"
#include "lazy_picture_decoder.h"
#include "module_loader.h"
#include "print/print_margin.h"
#include "private_runtime_dir.h"
#include "qt_module.h"
#include "render_options.h"
#include "render_outputs.h"
#include "start_up_overlap.h"
#include "stop_signals.h"

namespace orvalo {
namespace {

constexpr int kUsageError = 2;
constexpr int kInputError = 2;
constexpr int kOutputError = 2;
constexpr int kPictureTold = 1;  // everything written, but a picture was missing or refused

// The imports come first, so every output shows them; a refused file stops the run before
// anything is written.
bool ImportNotes(Document& doc, const RenderOptions& o) {
    if (o.imports.empty()) return true;
    const ImportModule* module = LoadImportModule();
    if (module == nullptr) return false;
    bool ok = true;
    for (const ImportMessage& m : module->importNoteFiles(doc.table, o.imports, doc.StartMonth)) {
        Complain(module->onOneLine(m));
        ok = ok && !m.refused;
    }
    return ok;
}

// --start-month holds for the run, not for the file --save writes.
FileResult SaveWithOwnStartMonth(Document& doc, double ownStartMonth, const std::string& path) {
    const double runStartMonth = doc.StartMonth;
    doc.StartMonth = ownStartMonth;
    const FileResult result = SaveCalendarFile(doc, path);
    doc.StartMonth = runStartMonth;
    return result;
}

bool Exists(const std::string& path) {
    std::error_code ignored;
    return std::filesystem::exists(path, ignored);
}

int Run(const RenderOptions& o, StartUpOverlap& startUp) {
    // From the start: a stop during a long load or import ends the run too.
    CatchStopSignals();
    Document doc;
    switch (LoadCalendarFile(doc, o.input)) {
        case FileResult::Ok:
            break;
        case FileResult::Missing:
            Complain("Die Kalenderdatei wurde nicht gefunden: " + o.input);
            return kInputError;
        case FileResult::Failed:
            Complain("Die Kalenderdatei konnte nicht gelesen werden: " + o.input);
            return kInputError;
    }
    if (o.parGiven || Exists(o.par)) {
        switch (LoadParameterFile(doc.holidayChoices, o.par)) {
            case FileResult::Ok:
                break;
            case FileResult::Missing:
                Complain("Die Parameterdatei wurde nicht gefunden: " + o.par);
                return kInputError;
            case FileResult::Failed:
                Complain("Die Parameterdatei konnte nicht gelesen werden: " + o.par);
                return kInputError;
        }
    }
    // As if picked and confirmed in the holiday window, but kalender.par stays as it is.
    if (const StatePreset* preset = FindStatePreset(o.state))
        ApplyStatePreset(*preset, doc.holidayChoices);
    // As --state, for this run only: the calendar file keeps its own start month.
    const double fileStartMonth = doc.StartMonth;
    if (o.startMonth != 0) doc.StartMonth = o.startMonth;
    if (o.firstMonth != 0) {
        const CalendarSpan span(TruncToInt(Val(doc.table.Slot(slot::kYear))), doc.StartMonth);
        CalendarSpan::IndexRange months;
        if (!span.RangeOf(o.firstMonth, o.lastMonth, months)) {
            Complain("--months " + std::to_string(o.firstMonth) + "-" +
                     std::to_string(o.lastMonth) + ": Monat " + std::to_string(o.lastMonth) +
                     " kommt im Kalender, der mit Monat " + std::to_string(span.StartMonth()) +
                     " beginnt, vor Monat " + std::to_string(o.firstMonth) + ".");
            return kUsageError;
        }
    }
    // Two pages a side are for the planners' A5 pages; the other products have sheets of
    // their own.
    if (o.paper != PlannerPaper::A5 && !IsPlannerKind(doc.CalendarKindValue())) {
        Complain("--paper " + std::string(PlannerPaperEntryText(o.paper)) +
                 " gibt es nur für die Terminplaner (Kalenderart 8, 9 und 10); dieser Kalender "
                 "hat die Kalenderart " +
                 std::to_string(doc.CalendarKindValue()) + ".");
        return kInputError;
    }
    doc.holidayChoices.SetEntry(kPlannerPaperEntry, std::string(PlannerPaperEntryText(o.paper)));
    doc.CopyCount = o.copies;
    // For this run only, as --state; kalender.par stays as it is.
    if (!o.photoPpi.empty()) doc.holidayChoices.SetEntry(kPhotoPpiEntry, o.photoPpi);
    if (!o.margin.empty()) doc.holidayChoices.SetEntry(kPrintMarginEntry, NumText(Val(o.margin)));
    if (!ImportNotes(doc, o)) return kInputError;
    if (StopSignal() != 0) return StoppedExitStatus(StopSignal());

    startUp.FontsNeeded();
    LazyPictureDecoder decoder;
    bool ok = true;
    if (o.days && !WriteDayLines(doc, stdout)) {
        Complain("Die Tageszeilen konnten nicht geschrieben werden.");
        ok = false;
    }
    if (!o.save.empty() && SaveWithOwnStartMonth(doc, fileStartMonth, o.save) != FileResult::Ok) {
        Complain(IsNonRegularFile(o.save)
                     ? o.save + " ist keine gewöhnliche Datei; sie bleibt, wie sie ist."
                     : "Die Datei " + o.save +
                           " konnte nicht geschrieben werden; eine alte Datei dieses Namens "
                           "bleibt unversehrt.");
        ok = false;
    }
    bool pictureTold = false;
    if (o.preview) {
        ok = WritePreviewOutputs(doc, o, decoder, pictureTold) && ok;
    } else {
        ok = WritePrintOutputs(doc, o, decoder, pictureTold) && ok;
    }
    if (StopSignal() != 0) return StoppedExitStatus(StopSignal());
    if (!ok || ModuleFailed()) return kOutputError;
    return pictureTold ? kPictureTold : 0;
}

}  // namespace
}  // namespace orvalo

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    for (const std::string& a : args) {
        if (a == "--help") {
            std::fputs(orvalo::kRenderUsage, stdout);
            return 0;
        }
        if (a == "--version") {
            std::printf("orvalo-render %s\n", ORVALO_VERSION);
            return 0;
        }
    }
    std::optional<orvalo::PrivateRuntimeDir> runtimeDir(std::in_place);
    std::optional<orvalo::RemovedOnStop> runtimeDirOnStop;
    runtimeDirOnStop.emplace(runtimeDir->Path(), orvalo::RemovedOnStop::Kind::Folder);
    std::string error;
    const std::optional<orvalo::RenderOptions> options = orvalo::ParseRenderOptions(args, error);
    if (!options) {
        std::fprintf(stderr, "orvalo-render: %s\n%s", error.c_str(), orvalo::kRenderUsage);
        return orvalo::kUsageError;
    }
    // The tool shows no window and needs no display: Qt is loaded only for pictures that are
    // no BMP files and for the preview image, which paints on Qt's offscreen platform.
    const bool draws = options->preview || !options->pdf.empty() || !options->trace.empty();
    if (const std::string kept = orvalo::UserFontMatchFile(); !kept.empty())
        orvalo::KeepFontMatchesIn(kept);
    // With the kept answers holding, the configuration is read only for a name they lack.
    orvalo::StartUpOverlap startUp(draws && !orvalo::KeptFontMatchesHold());
    const int status = orvalo::Run(*options, startUp);
    startUp.Finish();
    // Once for the whole run, whatever names it asked for.
    orvalo::SaveKeptFontMatches();
    const bool painted = options->preview && !options->png.empty();
    runtimeDirOnStop.reset();
    runtimeDir.reset();  // the process ends without running destructors
    return orvalo::EndProcess(status, orvalo::QtModuleIfLoaded(), painted);
}
