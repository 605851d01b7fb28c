#include "windows/program.h"

#include <algorithm>
#include <cstddef>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "calendar/calendar_span.h"
#include "document/calendar_file.h"
#include "document/number_text.h"
#include "import/note_file_import.h"
#include "layouts/layout_for_kind.h"
#include "print/print_command.h"
#include "windows/calendar_file_commands.h"
#include "windows/day_info_report.h"
#include "windows/holiday_window.h"
#include "windows/main_window.h"
#include "windows/print_file_proposal.h"
#include "windows/printer_settings_window.h"

namespace orvalo {

namespace {

constexpr int kEndButton = 1;
constexpr int kSaveAndEndButton = 3;
constexpr std::string_view kEndQuestion = "Programm beenden?";
constexpr std::string_view kUnsavedLine = "|Die Änderungen am Kalender sind nicht gespeichert.";
constexpr std::string_view kUnsavedBeforeLoad =
    "Die Änderungen am Kalender sind nicht gespeichert.|Vor dem Laden speichern?";
constexpr std::string_view kUnsavedButtons = " Speichern | Verwerfen | Abbrechen ";
constexpr int kSaveFirstButton = 1;
constexpr int kDiscardButton = 2;
constexpr int kAlignmentLine = 1;
constexpr int kAlignmentPage = 10;
constexpr int kOliveBackground[3] = {192, 192, 0};
constexpr std::string_view kNoPrinter = "Es ist kein Drucker eingerichtet.|";
constexpr std::string_view kNothingPrinted = "Nichts gedruckt";
constexpr std::string_view kPdfMask = "*.pdf";
constexpr std::string_view kPrintedInto = "Gedruckt in ";
constexpr std::string_view kNoPdfYet = "Noch keine PDF-Datei gedruckt";
constexpr std::string_view kParameterFileUnwritten =
    "Die Datei kalender.par konnte nicht geschrieben werden.|Die Auswahl gilt nur bis zum "
    "Programmende.";

bool FileExists(std::string_view name) {
    std::error_code error;
    return std::filesystem::is_regular_file(std::filesystem::path(name), error);
}

}  // namespace

Program::Program(DialogServices& dialogs, PrinterHookup printer, PictureDecoder& pictureDecoder)
    : dialogs_(dialogs),
      printer_(std::move(printer)),
      layout_(LayoutForKind(pictures_)),
      jobServices_(dialogs),
      preview_(dialogs, doc_, job_, jobServices_, layout_, [this] { ReadMain(); }) {
    pictures_.decoder = &pictureDecoder;
}

bool Program::Start(const std::string& startFile) {
    // Fonts, legend, copy count, month tables and the alignment 25/25 are the Document's
    // initial values; the table starts empty.
    doc_ = Document{};
    screen_ = dialogs_.Screen();
    if (LoadStartDocument(doc_, dialogs_, startFile) == LoadOutcome::EndProgram) {
        EndAtOnce();
        return false;
    }
    doc_.holidayChoices = HolidayChoices{};
    if (FileExists(kParameterFileName) &&
        LoadParameterFile(doc_.holidayChoices, std::string(kParameterFileName)) ==
            FileResult::Failed) {
        dialogs_.Alert(AlertKind::Stop, "Die Datei kalender.par konnte nicht gelesen werden.", 1,
                       " Ok ");
    }
    dialogs_.OpenWindow(MainWindowSpec(screen_));
    dialogs_.ShowWindow(window::kMain);
    FillMain();
    MarkSaved();
    ShowCaption();
    ShowStatus();
    return true;
}

void Program::DispatchPending() {
    Event event;
    while (!ended_ && dialogs_.NextEvent(event)) Dispatch(event);
}

void Program::ReadMain() {
    if (const WindowFields* f = dialogs_.Fields(window::kMain)) {
        ReadMainWindow(*f, doc_.table);
        ReadStartMonth(*f, doc_);
    }
}

void Program::FillMain() {
    if (WindowFields* f = dialogs_.Fields(window::kMain)) {
        FillMainWindow(*f, doc_.table);
        FillStartMonth(*f, doc_);
    }
}

// Taken after the window was filled and read back, so that what the window itself changes in
// passing (a kind radio button chosen for an unknown kind) does not count as an edit.
void Program::MarkSaved() { savedFile_ = CalendarFileBytes(WithMainWindow()); }

bool Program::HasUnsavedEdits() { return CalendarFileBytes(WithMainWindow()) != savedFile_; }

// Asking must not itself change the document: a question answered "Abbruch" leaves the
// typed texts in the window only.
Document Program::WithMainWindow() {
    Document current = doc_;
    if (const WindowFields* f = dialogs_.Fields(window::kMain)) {
        ReadMainWindow(*f, current.table);
        ReadStartMonth(*f, current);
    }
    return current;
}

bool Program::UnsavedEditsMayGo() {
    if (!HasUnsavedEdits()) return true;
    switch (dialogs_.Alert(AlertKind::Question, kUnsavedBeforeLoad, kSaveFirstButton,
                           kUnsavedButtons)) {
        case kSaveFirstButton:
            ReadMain();
            if (SaveCalendarCommand(doc_, dialogs_) != SaveOutcome::Saved) return false;
            MarkSaved();
            return true;
        case kDiscardButton:
            return true;
        default:
            return false;  // "Abbrechen", Escape or the close button
    }
}

void Program::Dispatch(const Event& event) {
    if (ended_) return;
    HandleEvent(event);
    if (ended_) return;
    ShowStatus();
    // Whatever the user did may have made or undone an edit; the preview changes nothing.
    if (event.window != window::kPreview) ShowCaption();
}

void Program::ShowCaption() {
    dialogs_.SetCaption(window::kMain, MainWindowCaption(doc_.CurrentFileName, HasUnsavedEdits()));
}

void Program::HandleEvent(const Event& event) {
    // A click on an alignment bar moves it, whatever else the event is.
    if (event.leftClick) {
        const ControlRef hit = dialogs_.WindowFromPoint(event.clickPoint);
        if (hit.window == printer_settings::kWindowNumber &&
            (hit.id == printer_settings::kHorizontalBar ||
             hit.id == printer_settings::kVerticalBar))
            AdjustAlignment(hit.id, event);
    }
    if (event.kind == EventKind::Command) {
        switch (event.window) {
            case window::kMain:
                MainWindowCommand(event.controlId);
                return;
            case printer_settings::kWindowNumber:
                PrinterSettingsCommand(event.controlId);
                return;
            case holiday_window::kWindowNumber:
                HolidayWindowCommand(event.controlId);
                return;
            default:
                break;
        }
    }
    if (event.kind == EventKind::FileDrop && event.window == window::kMain &&
        event.controlId == main_window::kDayInfoField) {
        ImportDroppedFiles(event.files);
        return;
    }
    if (event.window == window::kPreview) preview_.Handle(event);
    // Everything else, the close requests of the other windows included, is ignored.
}

void Program::ShowStatus() {
    WindowFields* f = dialogs_.Fields(window::kMain);
    if (f == nullptr) return;
    const std::string dayInfo = f->Text(main_window::kDayInfoField);
    // Taken back (Ctrl+Z) or edited since: the drop is no news any more. The field may give
    // its line breaks otherwise than the merge wrote them.
    const auto withoutCr = [](std::string text) {
        std::erase(text, '\r');
        return text;
    };
    if (!dropNote_.empty() && withoutCr(dayInfo) != withoutCr(droppedText_)) dropNote_.clear();
    std::string line = dropNote_;
    const std::string doubled = DoubledDateLine(dayInfo);
    if (!doubled.empty()) line += (line.empty() ? "" : "; ") + doubled;
    if (f->Text(main_window::kStatusLine) != line) f->SetText(main_window::kStatusLine, line);
}

void Program::MainWindowCommand(int id) {
    switch (id) {
        case main_window::kLoad:
            if (!UnsavedEditsMayGo()) return;
            switch (LoadCalendarCommand(doc_, dialogs_, LoadSource::FileSelector)) {
                case LoadOutcome::EndProgram:
                    EndAtOnce();
                    return;
                case LoadOutcome::Loaded:
                    FillMain();
                    MarkSaved();
                    return;
                case LoadOutcome::Continue:
                    FillMain();
                    return;
            }
            break;
        case main_window::kSave:
            ReadMain();
            if (SaveCalendarCommand(doc_, dialogs_) == SaveOutcome::Saved) MarkSaved();
            break;
        case main_window::kPrint:
            OpenPrinterSettings();
            break;
        case main_window::kEnd:
            AskEnd();
            break;
        case main_window::kPreview:
            preview_.OpenOrRefresh(screen_);
            break;
        case main_window::kOptions:
            OpenHolidayWindow();
            break;
        default:
            break;  // typing, radio buttons
    }
}

// Birthdays and events of .vcf and .ics files join the day-info notes for the year typed in
// the window. The field shows the first line the drop changed at once, Ctrl+Z there takes the
// whole drop back, and the status line says what came in.
void Program::ImportDroppedFiles(const std::vector<std::string>& files) {
    ReadMain();
    const std::string before = doc_.table.Slot(slot::kDayInfo);
    const ImportReport report = ImportNoteFilesReporting(doc_.table, files, doc_.StartMonth);
    const std::string& after = doc_.table.Slot(slot::kDayInfo);
    if (after != before)
        dialogs_.ReplaceFieldText(window::kMain, main_window::kDayInfoField, after,
                                  FirstChangedLine(before, after));
    droppedText_ = after;
    // A school year is named by both its years.
    const CalendarSpan span(TruncToInt(Val(doc_.table.Slot(slot::kYear))), doc_.StartMonth);
    dropNote_ = span.CrossesNewYear() ? DropReportLine(report, span.YearText())
                                      : DropReportLine(report, std::to_string(span.FirstYear()));
    ShowStatus();
    for (const ImportMessage& m : report.messages)
        dialogs_.Alert(m.refused ? AlertKind::Stop : AlertKind::Information, m.text, 1, " Ok ");
}

void Program::OpenPrinterSettings() {
    namespace ps = printer_settings;
    ReadMain();
    dialogs_.OpenWindow(PrinterSettingsWindowSpec(screen_.width, screen_.height,
                                                  IsPlannerKind(doc_.CalendarKindValue())));
    dialogs_.ShowWindow(ps::kWindowNumber);
    FillPrinterSettings(*dialogs_.Fields(ps::kWindowNumber), doc_);
    dialogs_.SetScrollRange(ps::kWindowNumber, ps::kHorizontalBar, ps::kAlignmentMin,
                            ps::kAlignmentMax);
    dialogs_.SetScrollPos(ps::kWindowNumber, ps::kHorizontalBar,
                          TruncToInt(doc_.HorizontalAlignment));
    dialogs_.SetScrollRange(ps::kWindowNumber, ps::kVerticalBar, ps::kAlignmentMin,
                            ps::kAlignmentMax);
    dialogs_.SetScrollPos(ps::kWindowNumber, ps::kVerticalBar, TruncToInt(doc_.VerticalAlignment));
}

void Program::OpenHolidayWindow() {
    ReadMain();
    WindowSpec layout = HolidayWindowSpec(screen_.width);
    std::copy(std::begin(kOliveBackground), std::end(kOliveBackground), layout.background);
    dialogs_.OpenWindow(layout);
    dialogs_.ShowWindow(holiday_window::kWindowNumber);
    FillHolidayWindow(*dialogs_.Fields(holiday_window::kWindowNumber), doc_.holidayChoices);
}

void Program::PrinterSettingsCommand(int id) {
    namespace ps = printer_settings;
    // A notification queued before its window closed has nothing left to act on.
    if (!dialogs_.IsOpen(ps::kWindowNumber)) return;
    switch (id) {
        case ps::kTestCorner:
            TestCorner();
            break;
        case ps::kCancel:
            ReadPrinterWindow(*dialogs_.Fields(ps::kWindowNumber));
            dialogs_.CloseWindow(ps::kWindowNumber);
            break;
        case ps::kOk:
            PrintCommand();
            break;
        case ps::kOpenPdf:
            OpenLastPdf();
            break;
        default:
            break;
    }
}

void Program::HolidayWindowCommand(int id) {
    if (!dialogs_.IsOpen(holiday_window::kWindowNumber)) return;
    switch (id) {
        case holiday_window::kOk: {
            const FileResult written =
                ReadHolidayWindow(*dialogs_.Fields(holiday_window::kWindowNumber),
                                  doc_.holidayChoices, std::string(kParameterFileName));
            if (written != FileResult::Ok) {
                dialogs_.Alert(AlertKind::Stop, kParameterFileUnwritten, 1, " Ok ");
            }
            dialogs_.CloseWindow(holiday_window::kWindowNumber);
            break;
        }
        case holiday_window::kCancel:
            dialogs_.CloseWindow(holiday_window::kWindowNumber);
            break;
        case holiday_window::kStateChoice:
            ApplyPickedState(*dialogs_.Fields(holiday_window::kWindowNumber));
            break;
        default:
            break;
    }
}

void Program::PrintCommand() {
    ReadMain();
    if (const WindowFields* f = dialogs_.Fields(printer_settings::kWindowNumber))
        ReadPrinterWindow(*f);
    // Refused before anything prints; the settings window stays open for the correction.
    for (const auto& [accepted, refusal] :
         {std::pair{CopyCountAccepted(doc_.CopyCount), kCopyCountRefused},
          std::pair{YearAccepted(doc_.table.Slot(slot::kYear)), kYearRefused},
          std::pair{StartMonthAccepted(doc_), kStartMonthRefused},
          std::pair{MonthRangeAccepted(doc_), kMonthRangeRefused}}) {
        if (!accepted) {
            dialogs_.Alert(AlertKind::Exclamation, refusal, 1, " Ok ");
            return;
        }
    }
    PrintChoice choice{PrintedPaper(doc_), {}};
    if (doc_.PrintTarget == printer_settings::kTargetPdfFile) {
        choice.pdfFile = PickPdfFile();
        if (choice.pdfFile.empty()) return;  // taken back in the file selector
    }
    StartPrint(doc_.CalendarKindValue(), choice);
    RunPrintCommand(doc_, job_, OutputTargets{printer_.port, nullptr}, jobServices_, layout_,
                    [this] { preview_.Close(); });
    EndPrint();
}

void Program::ReadPrinterWindow(const WindowFields& fields) {
    if (!ReadPrinterSettings(fields, doc_)) return;
    if (SaveParameterFile(doc_.holidayChoices, std::string(kParameterFileName)) != FileResult::Ok)
        dialogs_.Alert(AlertKind::Stop, kParameterFileUnwritten, 1, " Ok ");
}

void Program::TestCorner() {
    if (printer_.port == nullptr) return;
    // The test page is an A4 page whatever the product.
    StartPrint(static_cast<int>(CalendarKind::WallHalfYear), PrintChoice{});
    PrintTestCorner(doc_, job_, *printer_.port, jobServices_);
    EndPrint();
}

void Program::StartPrint(int kind, const PrintChoice& choice) {
    intoChosenFile_ = !choice.pdfFile.empty();
    if (printer_.printChoice) printer_.printChoice(choice);
    if (printer_.printStarting) printer_.printStarting(kind, doc_.CurrentFileName, doc_);
}

std::string Program::PickPdfFile() {
    std::string proposed = PdfFileProposal(doc_.CurrentFileName, doc_.CalendarKindValue());
    for (;;) {
        std::string path = dialogs_.FileSelector(kPdfMask, proposed, FileSelectorPurpose::Save);
        if (path.empty()) return path;
        if (!HasPdfExtension(path)) path += ".pdf";
        if (ReplaceConfirmed(dialogs_, path)) return path;
        proposed = path;  // back in the selector, on the name given up
    }
}

void Program::SetPrintStatus(const std::string& text) {
    if (WindowFields* f = dialogs_.Fields(printer_settings::kWindowNumber))
        f->SetText(printer_settings::kStatus, text);
}

void Program::EndPrint() {
    if (!printer_.printEnded) return;
    const PrintFileReport report = printer_.printEnded();
    const bool chosen = intoChosenFile_;
    intoChosenFile_ = false;
    namespace ps = printer_settings;
    // A file the user picked is no stand-in for a missing printer: the status says where it
    // went.
    std::string text(chosen ? std::string_view() : kNoPrinter);
    switch (report.outcome) {
        case PrintFileOutcome::None:
            // The pages went to a printer: the status names it after the page count.
            if (!report.printer.empty())
                if (WindowFields* f = dialogs_.Fields(ps::kWindowNumber))
                    f->SetText(ps::kStatus,
                               f->Text(ps::kStatus) + " – Drucker „" + report.printer + "“");
            return;
        case PrintFileOutcome::Written:
            lastPdf_ = report.path;
            SetPrintStatus(std::string(kPrintedInto) + report.path);
            if (chosen) return;
            dialogs_.Alert(AlertKind::Information, text + "Die Seiten stehen in:|" + report.path, 1,
                           " Ok ");
            return;
        case PrintFileOutcome::CannotCreate:
            text += "Die PDF-Datei konnte nicht angelegt werden:|" + report.path;
            break;
        case PrintFileOutcome::NoFreeName:
            text += "Für die PDF-Datei ist kein Name mehr frei:|" + report.path +
                    "|und alle Namen mit angehängter Nummer sind vergeben.";
            break;
        case PrintFileOutcome::Incomplete:
            text += "Die PDF-Datei konnte nicht vollständig geschrieben werden:|" + report.path +
                    "|Die unvollständige Datei wurde gelöscht.";
            break;
    }
    // The status field must not go on saying the pages were printed.
    SetPrintStatus(std::string(kNothingPrinted));
    dialogs_.Alert(AlertKind::Stop, text, 1, " Ok ");
}

// In the desktop's viewer; a file removed since is told, not handed on. The button is always
// there, so the keyboard finds it: before any PDF it says there is none yet.
void Program::OpenLastPdf() {
    if (lastPdf_.empty()) {
        SetPrintStatus(std::string(kNoPdfYet));
        return;
    }
    if (!FileExists(lastPdf_)) {
        dialogs_.Alert(AlertKind::Stop, "Die PDF-Datei ist nicht mehr da:|" + lastPdf_, 1, " Ok ");
        return;
    }
    if (!dialogs_.OpenWithDesktop(lastPdf_))
        dialogs_.Alert(AlertKind::Stop,
                       "Die PDF-Datei konnte nicht geöffnet werden:|" + lastPdf_ +
                           "|Es ist kein Programm zum Anzeigen von PDF-Dateien eingerichtet.",
                       1, " Ok ");
}

void Program::AdjustAlignment(int bar, const Event& event) {
    namespace ps = printer_settings;
    WindowFields* fields = dialogs_.Fields(ps::kWindowNumber);
    if (fields == nullptr) return;
    ReadPrinterWindow(*fields);
    const bool horizontal = bar == ps::kHorizontalBar;
    double& value = horizontal ? doc_.HorizontalAlignment : doc_.VerticalAlignment;
    const ScrollOrientation wanted =
        horizontal ? ScrollOrientation::Horizontal : ScrollOrientation::Vertical;
    double next = value;
    if (event.kind == EventKind::Scroll && event.orientation == wanted) {
        switch (event.action) {
            case ScrollAction::LineUp:
                next -= kAlignmentLine;
                break;
            case ScrollAction::LineDown:
                next += kAlignmentLine;
                break;
            case ScrollAction::PageUp:
                next -= kAlignmentPage;
                break;
            case ScrollAction::PageDown:
                next += kAlignmentPage;
                break;
            case ScrollAction::ThumbPosition:
                next = event.thumbPosition;
                break;
            case ScrollAction::Other:
                break;
        }
    }
    value = std::clamp(next, double{ps::kAlignmentMin}, double{ps::kAlignmentMax});
    dialogs_.SetScrollPos(ps::kWindowNumber, bar, TruncToInt(value));
    FillPrinterSettings(*fields, doc_);
}

void Program::AskEnd() {
    std::string question(kEndQuestion);
    // With edits that would be lost a hasty Return saves them instead of ending.
    const bool unsaved = HasUnsavedEdits();
    if (unsaved) question += kUnsavedLine;
    const int answer =
        dialogs_.Alert(AlertKind::Exclamation, question, unsaved ? kSaveAndEndButton : kEndButton,
                       " Ende | Abbruch|Daten speichern");
    if (answer == kEndButton) {
        Exit();
    } else if (answer == kSaveAndEndButton) {
        // Only a save that happened ends the program: a failed one would lose the document,
        // and a user who cancelled the file selector wants to be back in the program.
        ReadMain();
        if (SaveCalendarCommand(doc_, dialogs_) == SaveOutcome::Saved) Exit();
    }
}

void Program::Exit() {
    dialogs_.CloseWindow(window::kMain);
    preview_.Close();
    pictures_.palette.clear();
    ended_ = true;
}

void Program::EndAtOnce() {
    dialogs_.CloseWindow(window::kMain);
    ended_ = true;
}

}  // namespace orvalo
