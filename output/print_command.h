#pragma once

#include <functional>

#include "output/print_job.h"

namespace orvalo {

inline constexpr std::string_view kSecondSheetPrompt =
    "Bitte die zweite Blattseite des Kalenders einlegen!";

// The print command: prints the document's product once, the wall calendar as two runs (its
// two half-years) with the prompt for the second sheet side between them. closePreview is
// called before the last run (an open preview must not stay the current output); the caller
// has read its windows back into the document before.
void RunPrintCommand(Document& doc, PrintJob& job, OutputTargets targets, JobServices& services,
                     const Layout& layout, const std::function<void()>& closePreview);

// One redraw of the preview onto canvas with the scales and scroll positions held in job.
void RunPreview(Document& doc, PrintJob& job, PageCanvas& canvas, JobServices& services,
                const Layout& layout);

}  // namespace orvalo
