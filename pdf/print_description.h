#pragma once

#include <string>
#include <string_view>

#include "document/document.h"
#include "pdf/pdf_printer.h"
#include "print/planner_paper.h"

namespace orvalo {

// The product's name as a PDF's subject and a print job's name: "Monatskalender"; empty for a
// kind without a layout.
std::string ProductName(int kind);

// How the sheets of a product are held: the wall calendar and the planners (their covers,
// month, day and register pages alike) draw a design turned a quarter against the device.
// Planners two pages a side stand upright in the halves of sheets that read as drawn, and
// so do the tablet's pages.
PageHolding HoldingOf(int kind, PlannerPaper paper = PlannerPaper::A5);

// Title = the heading, or the calendar file's base name when there is none; subject = product
// and year ("Monatskalender 2027"); creator = the program and its version; created now.
PdfDocumentInfo DescribePrint(const Document& doc, int kind, std::string_view calendarFile);

// The name of a print job on a printer: the calendar file's base name and the product,
// "familie2027 - Monatskalender".
std::string PrintJobTitle(int kind, std::string_view calendarFile);

// DescribePrint and HoldingOf together, for a print of the document's own product on the
// paper it chose.
PdfStyle StyleOfPrint(const Document& doc, int kind, std::string_view calendarFile);

}  // namespace orvalo
