#pragma once

#include "document/document.h"
#include "output/picture_decoder.h"
#include "render_options.h"

namespace orvalo {

// The print command (or the test page) into --pdf and --trace, each from a copy of the loaded
// document, pictures other than BMP files read by decoder; false after a complaint about an
// output that could not be written whole, or a PDF without a page. pictureTold is set when a
// picture was missing or refused (and told on stderr).
bool WritePrintOutputs(const Document& loaded, const RenderOptions& o, PictureDecoder& decoder,
                       bool& pictureTold);

// The preview into --png (painted by the Qt module) and --trace, each from a copy of the loaded
// document.
bool WritePreviewOutputs(const Document& loaded, const RenderOptions& o, PictureDecoder& decoder,
                         bool& pictureTold);

}  // namespace orvalo
