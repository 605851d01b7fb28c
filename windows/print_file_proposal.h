#pragma once

#include <string>
#include <string_view>

namespace orvalo {

// The PDF file proposed for printing a calendar into a file: in the calendar's folder, named
// after the calendar and the product, and not there yet ("/home/a/familie2027.kal", wall
// calendar -> "/home/a/familie2027-wandkalender.pdf", then "…-wandkalender-2.pdf" …);
// "Orvalo-…" when no calendar file was loaded.
std::string PdfFileProposal(std::string_view calendarFile, int kind);

// The product's part of that name: "wandkalender"; empty for a kind without a layout.
std::string_view ProductFileName(int kind);

// The name ends in ".pdf", in any case.
bool HasPdfExtension(std::string_view path);

}  // namespace orvalo
