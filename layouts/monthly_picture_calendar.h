#pragma once

#include "layouts/picture_files.h"

namespace orvalo {

void PrintMonthlyPictureCalendar(PrintRun& run, PictureState& pictures);

}  // namespace orvalo
