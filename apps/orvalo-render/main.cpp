// orvalo-render: prints, previews, traces and checks a calendar file without a display.

#include <unistd.h>

#include <QCoreApplication>
#include <QFile>
#include <QGuiApplication>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "calendar/state_presets.h"
#include "complain.h"
#include "day_lines.h"
#include "document/calendar_file.h"
#include "import/note_file_import.h"
#include "layouts/photo_resolution.h"
#include "platform_qt/qt_text.h"
#include "private_runtime_dir.h"
#include "render_options.h"
#include "render_outputs.h"
#include "start_up_overlap.h"
#include "stop_signals.h"

namespace orvalo {
namespace {

constexpr int kUsageError = 2;
constexpr int kInputError = 2;
constexpr int kOutputError = 2;

// The imports come first, so every output shows them; a refused file stops the run before
// anything is written.
bool ImportNotes(Document& doc, const RenderOptions& o) {
    if (o.imports.empty()) return true;
    bool ok = true;
    for (const ImportMessage& m : ImportNoteFiles(doc.table, o.imports)) {
        Complain(OnOneLine(m));
        ok = ok && !m.refused;
    }
    return ok;
}

int Run(const RenderOptions& o) {
    Document doc;
    switch (LoadCalendarFile(doc, o.input)) {
        case FileResult::Ok:
            break;
        case FileResult::Missing:
            Complain("calendar file not found: " + o.input);
            return kInputError;
        case FileResult::Failed:
            Complain("cannot read calendar file: " + o.input);
            return kInputError;
    }
    if (o.parGiven || QFile::exists(ToQString(o.par))) {
        switch (LoadParameterFile(doc.holidayChoices, o.par)) {
            case FileResult::Ok:
                break;
            case FileResult::Missing:
                Complain("parameter file not found: " + o.par);
                return kInputError;
            case FileResult::Failed:
                Complain("cannot read parameter file: " + o.par);
                return kInputError;
        }
    }
    // As if picked and confirmed in the holiday window, but kalender.par stays as it is.
    if (const StatePreset* preset = FindStatePreset(o.state))
        ApplyStatePreset(*preset, doc.holidayChoices);
    // Two pages a side are for the planners' A5 pages; the other products have sheets of
    // their own.
    if (TwoOnA4(o.paper) && !IsPlannerKind(doc.CalendarKindValue())) {
        Complain("--paper " + std::string(PlannerPaperEntryText(o.paper)) +
                 " is only for the planners (kinds 8, 9 and 10); this calendar is kind " +
                 std::to_string(doc.CalendarKindValue()));
        return kInputError;
    }
    doc.holidayChoices.SetEntry(kPlannerPaperEntry, std::string(PlannerPaperEntryText(o.paper)));
    doc.CopyCount = o.copies;
    // For this run only, as --state; kalender.par stays as it is.
    if (!o.photoPpi.empty()) doc.holidayChoices.SetEntry(kPhotoPpiEntry, o.photoPpi);
    if (!ImportNotes(doc, o)) return kInputError;

    bool ok = true;
    CatchStopSignals();
    if (o.days && !WriteDayLines(doc, stdout)) {
        Complain("cannot write the day lines");
        ok = false;
    }
    if (!o.save.empty() && SaveCalendarFile(doc, o.save) != FileResult::Ok) {
        Complain(IsNonRegularFile(o.save)
                     ? o.save + " is no regular file; it is left as it is"
                     : "cannot write " + o.save + "; an old file of that name is left whole");
        ok = false;
    }
    if (o.preview) {
        ok = WritePreviewOutputs(doc, o) && ok;
    } else {
        ok = WritePrintOutputs(doc, o) && ok;
    }
    if (StopSignal() != 0) return StoppedExitStatus(StopSignal());
    return ok ? 0 : kOutputError;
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
    std::string error;
    const std::optional<orvalo::RenderOptions> options = orvalo::ParseRenderOptions(args, error);
    if (!options) {
        std::fprintf(stderr, "orvalo-render: %s\n%s", error.c_str(), orvalo::kRenderUsage);
        return orvalo::kUsageError;
    }
    // The tool shows no window and needs no display. Only the preview image paints with Qt's
    // fonts, which want a GUI application: it gets the offscreen platform, whatever platform
    // the session names, and no desktop theme. Everything else runs on the core alone.
    const bool paints = options->preview && !options->png.empty();
    const bool draws = options->preview || !options->pdf.empty() || !options->trace.empty();
    orvalo::StartUpOverlap startUp(draws);
    std::unique_ptr<QCoreApplication> app;
    int qtArgc = 1;
    if (paints) {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        unsetenv("QT_QPA_PLATFORMTHEME");
        app = std::make_unique<QGuiApplication>(qtArgc, argv);
    } else {
        app = std::make_unique<QCoreApplication>(qtArgc, argv);
    }
    startUp.ApplicationMade();
    const int status = orvalo::Run(*options);
    startUp.Finish();
    runtimeDir.reset();  // the process ends without running destructors
    return orvalo::EndProcess(status, paints);
}
