#include "document/calendar_file.h"

namespace orvalo {

// Not implemented yet.
FileResult LoadCalendarFile(Document&, const std::string&) { return FileResult::Missing; }
FileResult SaveCalendarFile(const Document&, const std::string&) { return FileResult::Failed; }
FileResult LoadParameterFile(HolidayChoices&, const std::string&) { return FileResult::Missing; }
FileResult SaveParameterFile(const HolidayChoices&, const std::string&) { return FileResult::Failed; }
std::string FilePartOfPath(const std::string& path) { return path; }

}  // namespace orvalo
