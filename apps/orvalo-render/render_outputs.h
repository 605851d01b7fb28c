#pragma once

#include "document/document.h"
#include "render_options.h"

namespace orvalo {

// The print command (or the test page) into --pdf and --trace, each from a copy of the loaded
// document; false after a complaint about an output that could not be written whole.
bool WritePrintOutputs(const Document& loaded, const RenderOptions& o);

// The preview into --png and --trace, each from a copy of the loaded document.
bool WritePreviewOutputs(const Document& loaded, const RenderOptions& o);

}  // namespace orvalo
