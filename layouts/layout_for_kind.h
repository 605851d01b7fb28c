#pragma once

#include "layouts/picture_files.h"
#include "print/print_job.h"

namespace orvalo {

// The layout dispatch of the print job: each calendar kind to its product.
Layout LayoutForKind(PictureState& pictures);

}  // namespace orvalo
