#include "print/print_job.h"

#include <algorithm>
#include <optional>
#include <string>

#include "output/null_canvas.h"
#include "print/placed_page_printer.h"
#include "print/print_margin.h"
#include "print/two_up_printer.h"

namespace orvalo {

namespace {

constexpr int kPagesPerSpoolJob = 25;
constexpr double kCentredAlignment = 25;  // alignment value without shift
constexpr double kStandardWidthMm = 210;
constexpr double kStandardHeightMm = 297;         // A4 portrait
constexpr double kStandardPlannerHeightMm = 148;  // A5 landscape of the planners

// Device units per tenth of a millimetre; 0 for a device that reports no size.
double TenthsScale(int pixels, double millimetres) {
    if (millimetres <= 0) return 0;
    return pixels / millimetres / 10;
}

// Thrown by PageTurn when the user cancels and caught by RunPrintJob: the layouts need no
// check of their own between pages.
struct PrintCancelled {};

int DeviceUnits(double value) {
    return std::clamp(TruncToInt(value), -kDeviceCoordinateLimit, kDeviceCoordinateLimit);
}

}  // namespace

int PageMapping::X(double tenths, double deviceAdjust) const {
    return DeviceUnits(tenths * hScale + hOffset + deviceAdjust);
}
int PageMapping::Y(double tenths, double deviceAdjust) const {
    return DeviceUnits(tenths * vScale + vOffset + deviceAdjust);
}
int PageMapping::FontHeight(double tenths) const { return DeviceUnits(tenths * vScale); }

PrintRun::PrintRun(Document& d, PrintJob& j, OutputTargets targets, JobServices& s)
    : doc(d), job(j), services(s), targets_(targets), nowhere_(std::make_unique<NullCanvas>()) {}

PrintRun::~PrintRun() {
    // A run left early (an exception in a layout) still finishes its spool job.
    if (spool_) spool_->EndDocument();
}

PageCanvas& PrintRun::Canvas() {
    if (spool_) return spool_->Canvas();
    if (!Printing() && targets_.preview != nullptr) return *targets_.preview;
    return *nowhere_;
}

const DayRecord& PrintRun::DayOf(const CurrentDate& d) {
    // The year of the run, with the feasts the run computed for it.
    if (!days_)
        days_ =
            std::make_unique<YearDays>(doc, Val(doc.table.Slot(slot::kYear)), feasts, job.birthday);
    return days_->Of(d, otherDay_);
}

CalendarSpan PrintRun::Span() const {
    return CalendarSpan(TruncToInt(Val(doc.table.Slot(slot::kYear))), doc.StartMonth);
}

void PrintRun::GoToSpanMonth(int index) {
    const CalendarSpan span = Span();
    const CalendarSpan::Month m = span.At(index);
    date.month = m.month;
    // The year field's own value in the first year, so a calendar year draws as it always did.
    date.year = Val(doc.table.Slot(slot::kYear)) + static_cast<double>(m.year - span.FirstYear());
}

std::string PrintRun::YearText() const { return PrintedYearText(doc); }

std::string PrintedYearText(const Document& doc) {
    const CalendarSpan span(TruncToInt(Val(doc.table.Slot(slot::kYear))), doc.StartMonth);
    if (!span.CrossesNewYear()) return doc.table.Slot(slot::kYear);
    return span.YearText();
}

CalendarSpan::IndexRange PrintedMonths(const Document& doc) {
    const CalendarSpan span(0, doc.StartMonth);
    CalendarSpan::IndexRange months{0, 11};
    if (doc.FirstMonth > 12) return {12, 11};
    if (doc.FirstMonth >= 1) months.first = span.IndexOf(TruncToInt(doc.FirstMonth));
    if (doc.LastMonth >= 1 && doc.LastMonth <= 12) {
        const int last = span.IndexOf(TruncToInt(doc.LastMonth));
        if (last >= months.first) months.last = last;
    }
    return months;
}

bool Printed(const CalendarSpan::IndexRange& months, int index) {
    return index >= months.first && index <= months.last;
}

int PrintRun::Copies() const {
    // Copies count whole runs from 1 up to the count: 2.5 draws twice, below 1 none.
    if (!(job.copies >= 1)) return 0;
    return TruncToInt(job.copies);
}

void PrintRun::EndPage() {
    if (Printing()) Canvas().EndPage();
}

void PrintRun::MarkPage(std::string_view title, int level) {
    if (Printing()) Canvas().MarkPage(title, level);
}

void PrintRun::NameView(std::string_view name) {
    if (!Printing()) return;
    PageCanvas& canvas = Canvas();
    const DeviceInfo page = canvas.Device();
    canvas.NameView(name, 0, 0, page.widthPx - 1, page.heightPx - 1);
}

void PrintRun::Link(double x1, double y1, double x2, double y2, std::string_view view) {
    const PageMapping& m = job.mapping;
    LinkDevice(m.X(x1), m.Y(y1), m.X(x2), m.Y(y2), view);
}

void PrintRun::LinkDevice(int x1, int y1, int x2, int y2, std::string_view view) {
    if (!Printing()) return;
    PageCanvas& canvas = Canvas();
    const DeviceInfo page = canvas.Device();
    // A link that reaches over the page's edge is cut there: no link leads from beside it.
    const auto inX = [&](int x) { return std::clamp(x, 0, std::max(0, page.widthPx - 1)); };
    const auto inY = [&](int y) { return std::clamp(y, 0, std::max(0, page.heightPx - 1)); };
    canvas.Link(inX(x1), inY(y1), inX(x2), inY(y2), view);
}

void PrintRun::EndPrintedPage() {
    EndPage();
    PageTurn();
}

void PrintRun::StartCopy() {
    if (twoUp_ != nullptr) twoUp_->EndSet();
}

bool PrintRun::BackPage() const { return twoUp_ != nullptr && twoUp_->DrawingBackPage(); }

void PrintRun::PageTurn() {
    if (!Printing()) return;
    // Page 0 is the start of the run, not the end of a page.
    if (job.PageCounter >= 1 && services.CancelRequested()) Cancel();
    ++job.PageCounter;
    const bool everyPageAJob =
        doc.CalendarKindValue() == static_cast<int>(CalendarKind::MonthlyPicture);
    if (job.PageCounter % kPagesPerSpoolJob == 0 || (everyPageAJob && job.PageCounter > 1)) {
        CloseSpool();
        OpenSpool();
        ApplyOwnFormat();
    }
    job.ProgressPercent = 0;
    services.SetProgressText(NumText(job.PageCounter) + ". Seite wird gedruckt ");
}

void PrintRun::Cancel() {
    if (spool_) {
        spool_->Abort();
        spool_.reset();
    }
    services.ShowSpoolWindow(false);
    job.Cancelled = true;
    throw PrintCancelled{};
}

void PrintRun::ShowProgress(int percent) {
    job.ProgressPercent = percent;
    if (!Printing()) return;
    services.SetProgressText(NumText(job.PageCounter) + ". Seite wird gedruckt - " +
                             NumText(job.ProgressPercent) + " %");
}

void PrintRun::Font(std::string_view face, double heightTenths, int weight, int angle) {
    Canvas().SetFont(face, job.mapping.FontHeight(heightTenths), weight, angle);
}

void PrintRun::Text(double x, double y, std::string_view text, double dxDevice, double dyDevice) {
    Canvas().PutText(job.mapping.X(x, dxDevice), job.mapping.Y(y, dyDevice), text);
}

int PrintRun::Width(std::string_view text) { return Canvas().TextWidth(text); }

void PrintRun::Line(double x1, double y1, double x2, double y2) {
    const PageMapping& m = job.mapping;
    Canvas().DrawLine(m.X(x1), m.Y(y1), m.X(x2), m.Y(y2));
}

void PrintRun::Frame(double x1, double y1, double x2, double y2) {
    const PageMapping& m = job.mapping;
    Canvas().DrawFrame(m.X(x1), m.Y(y1), m.X(x2), m.Y(y2));
}

void PrintRun::Box(double x1, double y1, double x2, double y2) {
    const PageMapping& m = job.mapping;
    Canvas().DrawFilledBox(m.X(x1), m.Y(y1), m.X(x2), m.Y(y2));
}

void PrintRun::Pen(int width) { Canvas().SetPenWidth(width); }

void PrintRun::Colour(Rgb c) {
    if (!c.IsBlack() && !doc.ColourOn()) return;
    Canvas().SetColour(c.r, c.g, c.b);
}

void PrintRun::OpenSpool() {
    if (spool_) CloseSpool();
    services.ShowSpoolWindow(true);
    if (targets_.printer != nullptr)
        spool_ = targets_.printer->BeginDocument("Orvalo" + NumText(job.PageCounter));
    const DeviceInfo device = Canvas().Device();
    PageMapping& m = job.mapping;
    m.hScale = TenthsScale(device.widthPx, device.widthMm);
    m.vScale = TenthsScale(device.heightPx, device.heightMm);
    m.hOffset = (doc.HorizontalAlignment - kCentredAlignment) * m.hScale * 10;
    m.vOffset = (doc.VerticalAlignment - kCentredAlignment) * m.vScale * 10;
    // Pages two a side: the printer moves the whole sheet by the alignment.
    if (twoUp_ != nullptr || withoutAlignment_) m.hOffset = m.vOffset = 0;
}

void PrintRun::CloseSpool() {
    if (spool_) {
        spool_->EndDocument();
        spool_.reset();
    }
    services.ShowSpoolWindow(false);
}

void PrintRun::ApplyOwnFormat() {
    const ParameterTable& t = doc.table;
    if (t.Slot(slot::kPageFormat) != "eigen") return;
    const double w = Val(t.Slot(slot::kOwnWidth));
    const double h = Val(t.Slot(slot::kOwnHeight));
    if (!(w > 0 && h > 0)) return;
    const double referenceHeight =
        IsPlannerKind(doc.CalendarKindValue()) ? kStandardPlannerHeightMm : kStandardHeightMm;
    job.mapping.hScale = job.mapping.hScale * w / kStandardWidthMm;
    job.mapping.vScale = job.mapping.vScale * h / referenceHeight;
}

void RunPrintJob(Document& doc, PrintJob& job, OutputTargets targets, JobServices& services,
                 const Layout& layout) {
    // Declared before the run, which may still hold one of its spool jobs when it ends.
    std::optional<TwoUpPrinter> twoUp;
    std::optional<PlacedPagePrinter> placed;
    const PlannerPaper paper = PrintedPaper(doc);
    const double margin = PrintMarginMm(doc);
    if (job.PrintMode && targets.printer != nullptr) {
        if (TwoOnA4(paper)) {
            // The alignment moves the sheet on the paper, not the pages within it.
            twoUp.emplace(*targets.printer, paper, doc.HorizontalAlignment - kCentredAlignment,
                          doc.VerticalAlignment - kCentredAlignment, margin);
            targets.printer = &*twoUp;
        } else if (paper == PlannerPaper::Tablet) {
            placed.emplace(*targets.printer, PagePlace::TabletPage, margin);
            targets.printer = &*placed;
        } else if (margin > 0) {
            placed.emplace(*targets.printer, PagePlace::AsDrawn, margin);
            targets.printer = &*placed;
        }
    }
    PrintRun run(doc, job, targets, services);
    if (twoUp) run.PrintTwoUp(&*twoUp);
    if (paper == PlannerPaper::Tablet) run.PrintWithoutAlignment();
    job.PageCounter = 0;
    run.PageTurn();

    const ParameterTable& t = doc.table;
    if (doc.BiorhythmOn()) {
        job.birthday = {Val(t.Slot(slot::kBirthDay)), Val(t.Slot(slot::kBirthMonth)),
                        Val(t.Slot(slot::kBirthYear))};
    }

    if (run.Printing()) {
        run.OpenSpool();
        run.ApplyOwnFormat();
        job.copies = Val(doc.CopyCount);
    } else {
        job.copies = 1;
        job.mapping.hScale = job.previewHScale;
        job.mapping.vScale = job.previewVScale;
        job.mapping.hOffset = -kPreviewScrollStep * job.PreviewScrollX;
        job.mapping.vOffset = -kPreviewScrollStep * job.PreviewScrollY;
        services.ClearPreview();
        services.SetBusyCursor(true);
    }

    run.date.year = Val(t.Slot(slot::kYear));
    run.feasts = ComputeFeastTable(run.date);

    if (!run.Printing()) {
        // The preview covers the whole span: January to December in a calendar year.
        const CalendarSpan span = run.Span();
        doc.FirstMonth = span.At(0).month;
        doc.LastMonth = span.At(11).month;
    }

    try {
        if (layout) layout(run, doc.CalendarKindValue());
    } catch (const PrintCancelled&) {
        services.SetProgressText(kPrintCancelledText);
        job.PageCounter = 0;
        return;
    }

    if (run.Printing()) {
        if (twoUp) twoUp->Finish();
        run.CloseSpool();
        services.SetProgressText(NumText(job.PageCounter - 1) + " Seiten gedruckt");
        job.PageCounter = 0;
    } else {
        services.SetBusyCursor(false);
        services.MarkPreviewValid();
    }
}

void PrintTestCorner(Document& doc, PrintJob& job, PrinterPort& printer, JobServices& services) {
    // The test page is always printed: whatever mode the job is in, this run prints.
    const bool wasPrinting = job.PrintMode;
    job.PrintMode = true;
    {
        PrintRun run(doc, job, OutputTargets{&printer, nullptr}, services);
        run.OpenSpool();
        PageCanvas& canvas = run.Canvas();
        canvas.UseSystemFont();
        canvas.SetPenWidth(1);
        run.Line(200, 200, 400, 200);
        run.Line(200, 200, 200, 400);
        const PageMapping& m = job.mapping;
        const int textX = TruncToInt(500 * m.hScale);
        canvas.PutText(textX, TruncToInt(500 * m.vScale), kTestCornerLine1);
        canvas.PutText(textX, TruncToInt(600 * m.vScale), kTestCornerLine2);
        canvas.EndPage();
        run.CloseSpool();
    }
    job.PrintMode = wasPrinting;
}

}  // namespace orvalo
