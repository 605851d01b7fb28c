#pragma once

#include "layouts/picture_files.h"
#include "output/print_job.h"

namespace orvalo {

// The layout dispatch of the print job: kind 1, 2, 3, 4, 5, 8, 9, 10 to its product.
Layout LayoutForKind(PictureState& pictures);

}  // namespace orvalo
