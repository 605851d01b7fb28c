#pragma once

#include <string>

#include "print/print_job.h"

namespace orvalo {

// The furniture that the planner's day pages, its month title pages and the address register
// share. The pages are A5 in landscape position, read turned a quarter turn counter-clockwise:
// page x grows toward the reader's top, page y toward the reader's right.
namespace planner_page {

// The page's extent along page y (tenths of a millimetre): from the reader's left edge, where
// the binding is, to the right edge.
inline constexpr double kPageHeight = 1485;

// On the back of a leaf the binding is on the reader's right: a mark at y from the left edge
// of a front page stands that far from the right edge there.
double MirroredOnBack(PrintRun& run, double y);

// Every text of the planner runs along page y.
inline constexpr int kAngle = font_angle::kDown;

// How the 28 writing lines are grouped: every n-th line is drawn thicker because it closes a
// block (the one block of a day page is closed by its last line).
enum class LineGroup : int { kFour = 4, kSeven = 7, kTwentyEight = 28 };

// Where the writing lines run along page y (tenths of a millimetre): the room of the texts.
inline constexpr double kRuledStartY = 200;
inline constexpr double kRuledEndY = 1300;

// The 28 writing lines, black.
void DrawWritingLines(PrintRun& run, LineGroup group);
// The corner mark at the reader's top right and the punch mark in the margin of the binding
// (the left one, the right one on the back of a leaf).
void DrawCornerAndPunchMarks(PrintRun& run);
// A point of a mark that may fall just outside the printed page, moved onto the page's last
// row or column. The preview window shows a part of the page and moves nothing.
DevicePoint MarkPoint(PrintRun& run, double x, double y);
// The thick rule under the page header.
void DrawHeaderRule(PrintRun& run);

// The names of the planner's views, one set for each copy: the first page of a month, the
// page that holds a date, an address page.
std::string MonthView(int copy, int month);
std::string DateView(int copy, int day, int month);
std::string AddressView(int copy, int page);

// Texts placed by their start, their end or their middle along page y (tenths of a mm).
void TextAt(PrintRun& run, double x, double y, std::string_view text);
void TextEndingAt(PrintRun& run, double x, double y, std::string_view text);
void TextCentredAt(PrintRun& run, double x, double y, std::string_view text);

}  // namespace planner_page
}  // namespace orvalo
