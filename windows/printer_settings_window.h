#pragma once

#include "document/document.h"
#include "windows/window_fields.h"

namespace orvalo {

namespace printer_settings {
inline constexpr int kWindowNumber = window::kPrinterSettings;
inline constexpr int kTestCorner = 301;
inline constexpr int kCancel = 302;
inline constexpr int kOk = 303;
// Opens the PDF the last print wrote.
inline constexpr int kOpenPdf = 304;
inline constexpr int kHorizontalBar = 401;
inline constexpr int kVerticalBar = 402;
inline constexpr int kHorizontalShift = 107;
inline constexpr int kVerticalShift = 108;
inline constexpr int kStatus = 113;
inline constexpr int kHorizontalLabel = 101;
inline constexpr int kVerticalLabel = 102;
inline constexpr int kCopiesLabel = 109;
inline constexpr int kBirthdayLabel = 110;
inline constexpr int kBirthMonthLabel = 111;
inline constexpr int kBirthYearLabel = 112;
inline constexpr int kTimesLabel = 114;
inline constexpr int kMillimetreLabel = 115;
inline constexpr int kPhotoLabel = 116;
inline constexpr int kDpiLabel = 117;
inline constexpr int kCopies = 201;
inline constexpr int kBirthDay = 202;
inline constexpr int kBirthMonth = 203;
inline constexpr int kBirthYear = 204;
inline constexpr int kOwnWidth = 205;
inline constexpr int kOwnHeight = 206;
inline constexpr int kColour = 351;
inline constexpr int kHolidays = 352;
inline constexpr int kBiorhythm = 353;
inline constexpr int kStandardFormat = 361;
inline constexpr int kOwnFormat = 362;
// Photos no finer than this many pixels per inch on paper; empty for the photos as they are.
inline constexpr int kPhotoPpi = 207;
// The planners' paper, shown for them only, and where the print goes.
inline constexpr int kPaperLabel = 118;
inline constexpr int kPaperChoice = 371;
inline constexpr int kTargetLabel = 119;
inline constexpr int kTargetChoice = 372;
// The printer's margin in millimetres ("Druckrand"), kept in kalender.par; empty for none.
inline constexpr int kMarginLabel = 120;
inline constexpr int kMargin = 208;
inline constexpr int kMarginHint = 121;
inline constexpr std::string_view kMarginHintText = "mm (Vorschlag: 5 mm)";
// "Monate von … bis …": months by their number in the year; both empty print all.
inline constexpr int kMonthsLabel = 122;
inline constexpr int kFirstMonth = 209;
inline constexpr int kMonthsToLabel = 123;
inline constexpr int kLastMonth = 210;
inline constexpr std::string_view kPaperA5 = "A5";
inline constexpr std::string_view kPaperTwoOnA4 = "2 × A5 auf A4";
inline constexpr std::string_view kPaperTwoOnA4Duplex = "2 × A5 auf A4, beidseitig";
inline constexpr std::string_view kPaperTablet = "Tablet (10,3 Zoll)";
inline constexpr std::string_view kTargetPrinter = "Drucker";
inline constexpr std::string_view kTargetPdfFile = "PDF-Datei";
// Both alignment bars run from 1 to 50; 25 means no shift.
inline constexpr int kAlignmentMin = 1;
inline constexpr int kAlignmentMax = 50;
}  // namespace printer_settings

// "Druckereinstellung", centred on a screen of the given size; the paper choice only for the
// planners.
WindowSpec PrinterSettingsWindowSpec(int screenWidth, int screenHeight, bool planner = false);

// The document into the window: copies, alignment shifts, switches, format and birthday.
void FillPrinterSettings(WindowFields& fields, const Document& doc);
// The window back into the document; FirstMonth and LastMonth become the months typed, 0 for
// an empty field (both empty: all months) and -1 for a text that is no month 1..12, which the
// print refuses. The paper and the margin go into the holiday choices' entries for them. True
// when the photo resolution, the paper or the margin, which kalender.par keeps, has changed.
bool ReadPrinterSettings(const WindowFields& fields, Document& doc);

}  // namespace orvalo
