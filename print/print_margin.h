#pragma once

#include "document/document.h"
#include "document/parameter_entries.h"

namespace orvalo {

// The entry of kalender.par that keeps the printer's margin ("Druckrand"), in millimetres:
// each page's drawing is scaled about its centre just enough that nothing stands closer than
// that to the paper's edge (and, two pages a side, to the cut line). Empty: pages as drawn.
inline constexpr int kPrintMarginEntry = ParameterEntryNumber("Druckrand");
// What the printer settings window proposes.
inline constexpr double kProposedPrintMarginMm = 5;
// More than this leaves too little of an A5 page to read; a larger margin is taken as this.
inline constexpr double kMaxPrintMarginMm = 30;

// The margin the document asks for in millimetres; 0 for none (empty, not a number, 0 or
// less).
double PrintMarginMm(const Document& doc);

}  // namespace orvalo
