#pragma once

#include <string>

#include "document/parameter_table.h"

namespace orvalo {

// The print command of the document's product onto a virtual printer (A4 portrait for the
// kinds up to 7, A5 landscape 210 x 148 mm for the planners, the whole page printable, px =
// round(mm / 25.4 x dpi)), recorded in the trace format. FirstMonth and LastMonth are set to 0
// as the printer settings window leaves them; pictures start from a fresh state. Alerts are
// answered with their first button and recorded in the trace as `alert "<text>"`.
std::string TracePrintCommand(Document& doc, int dpi = 300);

// One printing run of the document's product over the month range first..last (a range the
// print command itself never asks for), otherwise as TracePrintCommand.
std::string TracePrintRange(Document& doc, int first, int last, int dpi = 300);

// One preview redraw onto a 540 x 748 window of a 96-dpi screen at zoom 1, 2 or 3 and the
// given scroll positions, recorded in the trace format (no job lines: the preview is no job).
std::string TracePreview(Document& doc, int zoom = 2, double scrollX = 0, double scrollY = 0);

// The alignment test page on the virtual A4 printer.
std::string TraceTestCorner(Document& doc, int dpi = 300);

// Compares with tests/data/golden/<name>.trace and reports the first line that differs. With
// ORVALO_UPDATE_GOLDEN=1 in the environment it writes the file instead and passes.
void ExpectMatchesGolden(const std::string& actual, const std::string& name);

// Prints the document as orvalo-render --pdf does, into one PDF file; false when it could not
// be written.
bool PrintToPdf(Document& doc, const std::string& pdfPath, int dpi = 300);

}  // namespace orvalo
