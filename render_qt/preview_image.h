#pragma once

#include <QImage>

#include "document/document.h"
#include "output/picture_decoder.h"
#include "print/job_services.h"
#include "render/headless_run.h"

namespace orvalo {

// A white image of the preview window's surface, at the screen's 96 dpi.
QImage PreviewImage();
// Erases image to white and draws the preview onto it.
void PreviewOntoImage(Document& doc, QImage& image, JobServices& services, PictureDecoder& decoder,
                      const HeadlessPreview& preview);

}  // namespace orvalo
