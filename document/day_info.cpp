#include "document/day_info.h"

namespace orvalo {

// Not implemented yet.
std::string DayInfoLookup(std::string_view, int, int) { return {}; }

}  // namespace orvalo
