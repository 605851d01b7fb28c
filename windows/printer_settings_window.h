#pragma once

#include "document/document.h"
#include "windows/window_fields.h"

namespace orvalo {

namespace printer_settings {
inline constexpr int kWindowNumber = window::kPrinterSettings;
inline constexpr int kTestCorner = 301;
inline constexpr int kCancel = 302;
inline constexpr int kOk = 303;
inline constexpr int kHorizontalBar = 401;
inline constexpr int kVerticalBar = 402;
inline constexpr int kHorizontalShift = 107;
inline constexpr int kVerticalShift = 108;
inline constexpr int kStatus = 113;
inline constexpr int kCopies = 201;
inline constexpr int kColour = 351;
inline constexpr int kHolidays = 352;
inline constexpr int kBiorhythm = 353;
inline constexpr int kStandardFormat = 361;
inline constexpr int kOwnFormat = 362;
// Photos no finer than this many pixels per inch on paper; empty for the photos as they are.
inline constexpr int kPhotoPpi = 207;
// Both alignment bars run from 1 to 50; 25 means no shift.
inline constexpr int kAlignmentMin = 1;
inline constexpr int kAlignmentMax = 50;
}  // namespace printer_settings

// "Druckereinstellung", centred on a screen of the given size.
WindowSpec PrinterSettingsWindowSpec(int screenWidth, int screenHeight);

// The document into the window: copies, alignment shifts, switches, format and birthday.
void FillPrinterSettings(WindowFields& fields, const Document& doc);
// The window back into the document; FirstMonth and LastMonth become 0 (no page range).
// True when the photo resolution, kept in kalender.par, has changed.
bool ReadPrinterSettings(const WindowFields& fields, Document& doc);

}  // namespace orvalo
