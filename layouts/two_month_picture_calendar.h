#pragma once

#include "layouts/picture_files.h"

namespace orvalo {

void PrintTwoMonthPictureCalendar(PrintRun& run, PictureState& pictures);

}  // namespace orvalo
