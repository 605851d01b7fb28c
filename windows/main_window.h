#pragma once

#include <string>
#include <string_view>

#include "document/document.h"
#include "document/parameter_table.h"
#include "windows/dialog_services.h"
#include "windows/window_fields.h"

namespace orvalo {

namespace main_window {
inline constexpr int kLoad = 301;
inline constexpr int kSave = 302;
inline constexpr int kPrint = 303;
inline constexpr int kEnd = 305;
inline constexpr int kPreview = 306;
inline constexpr int kOptions = 307;
// The picture file of month m (1..12) is field 200 + m.
inline constexpr int kPictureFieldBase = 200;
inline constexpr int kYearField = 213;
inline constexpr int kDayInfoField = 214;
inline constexpr int kHeadingField = 215;
inline constexpr int kBottomLineField = 216;
// The line at the bottom: what a drop brought, dates written twice.
inline constexpr int kStatusLine = 101;
// "Beginn": the month the calendar starts in, beside the year.
inline constexpr int kStartMonthField = 217;
// The radio button of a kind is 350 + kind; kinds 6 and 7 have none.
inline constexpr int kKindRadioBase = 350;
}  // namespace main_window

// The program's one permanent window, centred on the screen.
WindowSpec MainWindowSpec(ScreenSize screen);

// The caption: the program's name, the calendar file's name when there is one, and "*" while
// the window or the document holds edits that are not saved.
std::string MainWindowCaption(std::string_view calendarFile, bool unsaved);

// Slots 1..16 into fields 201..216 and slot 20 into the radio buttons (kind 1 when empty).
void FillMainWindow(WindowFields& fields, const ParameterTable& table);
// The reverse; slot 20 keeps its value when no radio button is checked.
void ReadMainWindow(const WindowFields& fields, ParameterTable& table);

// The document's start month ("Beginn") into its field, and back: a whole month 1..12, an empty
// field January, any other text 0, which reads as January and which the print refuses.
void FillStartMonth(WindowFields& fields, const Document& doc);
void ReadStartMonth(const WindowFields& fields, Document& doc);

}  // namespace orvalo
