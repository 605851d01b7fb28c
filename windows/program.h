#pragma once

#include <functional>
#include <string>
#include <vector>

#include "document/document.h"
#include "layouts/picture_files.h"
#include "output/picture_decoder.h"
#include "output/printer_port.h"
#include "print/planner_paper.h"
#include "print/print_job.h"
#include "windows/dialog_services.h"
#include "windows/preview.h"
#include "windows/window_job_services.h"

namespace orvalo {

// What became of the PDF that stands in for a missing printer during one print command.
enum class PrintFileOutcome { None, Written, CannotCreate, NoFreeName, Incomplete };
struct PrintFileReport {
    PrintFileOutcome outcome = PrintFileOutcome::None;
    std::string path;       // the file written, or the one that could not be written
    std::string printer{};  // the printer that took the print's jobs; empty when none did
};

// What the printer settings window chose for one print command: the planners' paper, and a
// PDF file to print into instead of the printer (empty: the printer).
struct PrintChoice {
    PlannerPaper paper = PlannerPaper::A5;
    std::string pdfFile;
};

// Where the print command and the test corner print.
struct PrinterHookup {
    PrinterPort* port = nullptr;
    // Told before each print command and test page: the product, so a PDF stand-in can size
    // its pages for it, the calendar file, after which it names its one file, and the
    // document, whose heading and year the PDF names.
    std::function<void(int kind, const std::string& calendarFile, const Document& doc)>
        printStarting;
    // Asked after each of them, so the user can be told where the pages went or that they
    // could not be written.
    std::function<PrintFileReport()> printEnded;
    // Told just before printStarting: the paper and target of that print (the test page
    // always goes to the printer on its own sheet).
    std::function<void(const PrintChoice& choice)> printChoice = nullptr;
};

// The running program: its whole state, start-up, the command dispatcher and the exit. One
// object per run; every test builds a fresh one.
class Program {
  public:
    // The picture decoder reads the photos of the picture calendars; it outlives the program.
    Program(DialogServices& dialogs, PrinterHookup printer, PictureDecoder& pictureDecoder);

    // Start-up up to the shown and filled main window, on startFile when one is given (else
    // on "default.kal"). False when the user ended the program from the wrong-extension alert
    // on the way.
    bool Start(const std::string& startFile = {});
    // The one event handler.
    void Dispatch(const Event& event);
    // Hands every pending event to Dispatch until none is left or the program has ended.
    void DispatchPending();
    bool Ended() const { return ended_; }

    Document& doc() { return doc_; }
    PrintJob& job() { return job_; }
    const Preview& preview() const { return preview_; }
    ScreenSize screen() const { return screen_; }

  private:
    void HandleEvent(const Event& event);
    // The main window's caption names the calendar file and shows "*" while edits are unsaved.
    void ShowCaption();
    void MainWindowCommand(int id);
    void ImportDroppedFiles(const std::vector<std::string>& files);
    // The main window's status line: what the last drop brought while the field still holds
    // it, and a date the field holds twice.
    void ShowStatus();
    void PrinterSettingsCommand(int id);
    void HolidayWindowCommand(int id);
    void OpenPrinterSettings();
    void OpenHolidayWindow();
    void PrintCommand();
    // The printer settings window into the document; kalender.par is written when the photo
    // resolution it keeps has changed.
    void ReadPrinterWindow(const WindowFields& fields);
    void TestCorner();
    void AdjustAlignment(int bar, const Event& event);
    void AskEnd();
    void Exit();
    void EndAtOnce();
    void StartPrint(int kind, const PrintChoice& choice);
    // The PDF file the user picks for a print into a file; empty when taken back.
    std::string PickPdfFile();
    void EndPrint();
    // The status field of the printer settings window, when it is open.
    void SetPrintStatus(const std::string& text);
    void OpenLastPdf();
    void ReadMain();
    void FillMain();
    // The document as the calendar file would hold it is what was last loaded or saved.
    void MarkSaved();
    bool HasUnsavedEdits();
    // The document with what the main window holds now, which the next command would read.
    Document WithMainWindow();
    // Before the document is replaced: true when it may go (saved, or the user lets it go).
    bool UnsavedEditsMayGo();

    DialogServices& dialogs_;
    PrinterHookup printer_;
    Document doc_;
    PrintJob job_;
    PictureState pictures_;
    Layout layout_;
    WindowJobServices jobServices_;
    Preview preview_;
    ScreenSize screen_;
    std::string savedFile_;        // the calendar file's bytes of the last load or save
    bool intoChosenFile_ = false;  // the print under way goes into a file the user picked
    std::string dropNote_;         // what the last drop brought
    std::string droppedText_;      // the day-info text right after it
    std::string lastPdf_;          // the PDF the last print wrote, for "PDF öffnen"
    bool ended_ = false;
};

}  // namespace orvalo
