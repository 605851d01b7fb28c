#pragma once

#include <string>
#include <string_view>

namespace orvalo {

// The PDF file proposed for printing a calendar into a file: its name with ".pdf" in its
// folder ("/home/a/familie2027.kal" -> "/home/a/familie2027.pdf"); "Orvalo.pdf" when no
// calendar file was loaded.
std::string PdfFileProposal(std::string_view calendarFile);

// The name ends in ".pdf", in any case.
bool HasPdfExtension(std::string_view path);

}  // namespace orvalo
