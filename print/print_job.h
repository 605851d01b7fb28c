#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "calendar/biorhythm.h"
#include "calendar/calendar_span.h"
#include "calendar/date_arithmetic.h"
#include "calendar/feast_days.h"
#include "calendar/year_days.h"
#include "document/day_info.h"
#include "document/document.h"
#include "document/number_text.h"
#include "output/colour.h"
#include "output/page_canvas.h"
#include "output/printer_port.h"
#include "print/job_services.h"

namespace orvalo {

class TwoUpPrinter;

// Device coordinates stay within this distance of the origin, far beyond any page (a metre at
// 4800 dpi is 189,000 units) and far inside int, so a device can compute sizes and
// differences of any two of them: an alignment of "-1e8" must not overflow anything.
inline constexpr int kDeviceCoordinateLimit = 1 << 22;

// The preview moves its drawing by this many device units per step of a scroll bar.
inline constexpr double kPreviewScrollStep = 30;

// Tenths of a millimetre to device units, point by point.
struct PageMapping {
    double hScale = 1;  // device units per tenth of a millimetre
    double vScale = 1;
    double hOffset = 0;  // device units added after scaling
    double vOffset = 0;

    // trunc(x * hScale + hOffset + deviceAdjust): a layout that centres or right-aligns a text
    // passes the (negative) width part as deviceAdjust, so it is subtracted before truncation.
    int X(double tenths, double deviceAdjust = 0) const;
    int Y(double tenths, double deviceAdjust = 0) const;
    // trunc(h * vScale), without offset.
    int FontHeight(double tenths) const;
    // Each result is held within +-kDeviceCoordinateLimit.
};

// The values of the print job that outlive one run: the print command and the preview set
// them, the layouts read and advance them.
struct PrintJob {
    bool PrintMode = false;
    int SheetSide = 1;
    int WeekCounter = 0;
    double PreviewScrollX = 0;
    double PreviewScrollY = 0;
    // Set by the preview window: pixels per millimetre x zoom / 15.
    double previewHScale = 1;
    double previewVScale = 1;
    Birthday birthday;

    // Of the current run.
    PageMapping mapping;
    double copies = 0;
    int PageCounter = 0;
    double ProgressPercent = 0;
    // Set when the user stopped the print; the print command then runs nothing more.
    bool Cancelled = false;
};

inline constexpr std::string_view kPrintCancelledText = "Druck abgebrochen";
// The bookmark of a product's cover page.
inline constexpr std::string_view kCoverMark = "Titelseite";

// Where a run draws: the printer while printing, the preview surface otherwise.
struct OutputTargets {
    PrinterPort* printer = nullptr;
    PageCanvas* preview = nullptr;
};

// One run of RunPrintJob as the layouts see it.
class PrintRun {
  public:
    PrintRun(Document& doc, PrintJob& job, OutputTargets targets, JobServices& services);
    ~PrintRun();
    PrintRun(const PrintRun&) = delete;
    PrintRun& operator=(const PrintRun&) = delete;

    Document& doc;
    PrintJob& job;
    JobServices& services;
    CurrentDate date;
    FeastTable feasts;

    // The current output; it changes when the spool job restarts, so never keep it.
    PageCanvas& Canvas();
    bool Printing() const { return job.PrintMode; }
    // How many times the layout draws the product (0 when below 1).
    int Copies() const;

    // At the end of every page a layout calls EndPage() and then PageTurn(). Both do nothing
    // in the preview, which ends no page, so layouts may call them unconditionally. When the
    // user has asked to stop, PageTurn aborts the open spool job and leaves the layout (by an
    // exception that RunPrintJob catches), so a print stops at the end of a page.
    void EndPage();
    void PageTurn();
    // Both of them: the end of a printed page, nothing in the preview.
    void EndPrintedPage();
    // Names the page about to be drawn as a bookmark of the printout (level 0 at the top,
    // level 1 under the last level-0 mark); nothing in the preview.
    void MarkPage(std::string_view title, int level = 0);
    // A layout that draws its product more than once tells where each copy starts: on paper
    // with two pages a side every copy gets sheets of its own.
    void StartCopy();
    // The page being drawn is the back of its leaf (double-sided paper): its binding edge is
    // on the reader's right.
    bool BackPage() const;
    // Set by RunPrintJob when the pages go two on a side of A4 sheets.
    void PrintTwoUp(TwoUpPrinter* printer) { twoUp_ = printer; }
    // Set by RunPrintJob when the pages are placed on paper that no alignment moves (a
    // tablet's pages).
    void PrintWithoutAlignment() { withoutAlignment_ = true; }
    // Names the page about to be drawn, whole, as a view that links lead to; and a link from
    // the rectangle x1..x2, y1..y2 (tenths of a millimetre) of that page to a named view.
    // Nothing in the preview.
    void NameView(std::string_view name);
    void Link(double x1, double y1, double x2, double y2, std::string_view view);
    // The same in device units, held within the page.
    void LinkDevice(int x1, int y1, int x2, int y2, std::string_view view);
    // Sets ProgressPercent and, while printing, the progress text
    // "<page>. Seite wird gedruckt - <percent> %".
    void ShowProgress(int percent);

    // What the products print for the current date, or for another one: weekday, holiday,
    // named day, note, biorhythm, moon phase, ranges. The year's days are computed once per
    // run; a date of another year (a planner's week over New Year) is computed on its own.
    // The reference holds until the next call.
    const DayRecord& Day() { return DayOf(date); }
    const DayRecord& DayOf(const CurrentDate& date);

    // The twelve months the calendar covers, from the year field and the start month.
    CalendarSpan Span() const;
    // The current date goes to month `index` (0..11) of the span, in the year it has there;
    // the day stays.
    void GoToSpanMonth(int index);
    // The year as the program prints it itself (cover pages): the year field as it stands for
    // a calendar year, "2027/28" for one over New Year.
    std::string YearText() const;

    // Drawing in tenths of a millimetre through the page mapping.
    void Font(std::string_view face, double heightTenths, int weight, int angle);
    void Text(double x, double y, std::string_view text, double dxDevice = 0, double dyDevice = 0);
    int Width(std::string_view text);
    void Line(double x1, double y1, double x2, double y2);
    void Frame(double x1, double y1, double x2, double y2);
    void Box(double x1, double y1, double x2, double y2);
    void Pen(int width);
    // Skips every colour but black when colour printing is off.
    void Colour(Rgb c);

    // Spool handling (printing only). OpenSpool names the job "Orvalo<PageCounter>" and sets
    // the mapping from the printer's resolution and the alignment; ApplyOwnFormat then scales
    // it to the own page format when the document asks for one.
    void OpenSpool();
    void CloseSpool();
    void ApplyOwnFormat();

  private:
    [[noreturn]] void Cancel();

    OutputTargets targets_;
    std::unique_ptr<YearDays> days_;
    DayRecord otherDay_;
    TwoUpPrinter* twoUp_ = nullptr;  // the pages go two on a side of this printer's sheets
    bool withoutAlignment_ = false;
    std::unique_ptr<SpoolJob> spool_;
    std::unique_ptr<PageCanvas> nowhere_;  // the output while there is none
};

// The year as the program prints it itself (cover pages): the year field as it stands for a
// calendar year, "2027/28" for one over New Year.
std::string PrintedYearText(const Document& doc);

// The span's months a print covers, as indexes into the span (first to last inclusive): the
// document's FirstMonth to LastMonth as months of the year ("11 bis 2" over New Year), all
// twelve where FirstMonth names none, to the span's end where LastMonth names none or one
// before the first. Empty (first > last) for a FirstMonth beyond December.
CalendarSpan::IndexRange PrintedMonths(const Document& doc);
// Whether index (0..11) lies inside the printed months.
bool Printed(const CalendarSpan::IndexRange& months, int index);

// The layout of a kind; kinds without one draw nothing.
using Layout = std::function<void(PrintRun& run, int kind)>;

// One printing or preview run of the document's product. Printing when job.PrintMode is set
// (onto targets.printer), otherwise the preview onto targets.preview with the scales
// job.previewHScale/VScale and the scroll positions of the job. A print the user cancels
// ends with job.Cancelled set and the progress text kPrintCancelledText.
void RunPrintJob(Document& doc, PrintJob& job, OutputTargets targets, JobServices& services,
                 const Layout& layout);

// The one-page alignment test: an L whose corner sits 2 cm from the top and the left, moved
// by the alignment, and two lines of instructions that the alignment does not move.
void PrintTestCorner(Document& doc, PrintJob& job, PrinterPort& printer, JobServices& services);

inline constexpr std::string_view kTestCornerLine1 = "Testecke 2 cm von oben und 2 cm von links";
inline constexpr std::string_view kTestCornerLine2 = "Bei verschobenem Ausdruck neu ausrichten!";

}  // namespace orvalo
