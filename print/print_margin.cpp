#include "print/print_margin.h"

#include <algorithm>

#include "document/number_text.h"

namespace orvalo {

double PrintMarginMm(const Document& doc) {
    const double mm = Val(doc.holidayChoices.Entry(kPrintMarginEntry));
    if (!(mm > 0)) return 0;
    return std::min(mm, kMaxPrintMarginMm);
}

}  // namespace orvalo
