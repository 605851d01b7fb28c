#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace orvalo {

// The 1-based button that Escape and the title bar's close button stand for in an alert with
// these buttons ("|" between them): the one that takes the question back ("Abbruch",
// "Abbrechen", "Nein"), or the only button of a plain message. 0 when the alert has no such
// button: then only one of its buttons answers it.
int CancellingButton(std::string_view buttons);

// The labels of an alert's buttons ("|" between them), each with its key letter marked by a
// "&" before it: the first letter or digit of the label that no button before it has taken,
// whatever its case. A label with none left free stays unmarked; a "&" of its own is doubled.
std::vector<std::string> MarkedButtonLabels(std::string_view buttons);

// An answer a scripted alert can be given: the user pressed Escape (or closed the box).
inline constexpr int kEscapeAnswer = -1;

}  // namespace orvalo
