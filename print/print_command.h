#pragma once

#include <functional>

#include "print/print_job.h"

namespace orvalo {

inline constexpr std::string_view kSecondSheetPrompt =
    "Bitte die zweite Blattseite des Kalenders einlegen!";

// What a print or preview refuses before anything is drawn, with the alert that says so.
// A copy count is a number from 1 to 999: "0", "abc" or "1e9" cannot be meant ("2.5" draws
// twice, as the layouts count).
bool CopyCountAccepted(std::string_view text);
inline constexpr std::string_view kCopyCountRefused =
    "Bitte eine Seitenanzahl von 1 bis 999 eingeben.";
// A year is a number whose whole part is not 0; an empty field would print the year 0.
bool YearAccepted(std::string_view text);
inline constexpr std::string_view kYearRefused = "Bitte eine gültige Jahreszahl eingeben.";
// "Beginn" is a month 1..12.
bool StartMonthAccepted(const Document& doc);
inline constexpr std::string_view kStartMonthRefused =
    "Bitte als Beginn einen Monat von 1 bis 12 eingeben.";
// "Monate von … bis …": both empty, or months 1..12 of which the last does not come before
// the first in the calendar's span ("11 bis 2" over New Year). A month below 0 stands for a
// text that named none.
bool MonthRangeAccepted(const Document& doc);
inline constexpr std::string_view kMonthRangeRefused =
    "Bitte die Monate als Zahlen von 1 bis 12 eingeben, den ersten Monat zuerst.";

// The print command: prints the document's product once, the wall calendar as two runs (its
// two half-years) with the prompt for the second sheet side between them, unless both go
// into one file. closePreview is
// called before the last run (an open preview must not stay the current output); the caller
// has read its windows back into the document and checked the copy count and year before. A
// print the user cancels ends at once, without the prompt or the second run.
void RunPrintCommand(Document& doc, PrintJob& job, OutputTargets targets, JobServices& services,
                     const Layout& layout, const std::function<void()>& closePreview);

// One redraw of the preview onto canvas with the scales and scroll positions held in job. The
// wall calendar shows the half-year of sheetSide; its second sheet's weeks go on from the first
// as on paper.
void RunPreview(Document& doc, PrintJob& job, PageCanvas& canvas, JobServices& services,
                const Layout& layout, int sheetSide = 1);

}  // namespace orvalo
