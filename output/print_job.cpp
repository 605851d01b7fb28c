#include "output/print_job.h"

namespace orvalo {

// Not implemented yet.
int PageMapping::X(double tenths, double deviceAdjust) const { return TruncToInt(tenths * hScale + hOffset + deviceAdjust); }
int PageMapping::Y(double tenths, double deviceAdjust) const { return TruncToInt(tenths * vScale + vOffset + deviceAdjust); }
int PageMapping::FontHeight(double tenths) const { return TruncToInt(tenths * vScale); }

void RunPrintJob(Document&, PrintJob&, OutputTargets, JobServices&, const Layout&) {}
void PrintTestCorner(Document&, PrintJob&, PrinterPort&, JobServices&) {}

}  // namespace orvalo
