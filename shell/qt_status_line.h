#pragma once

class QString;
class QWidget;

namespace orvalo {

// A static for changing texts: one line, shortened in the middle ("/home/a/Kal…kalender.pdf")
// where it does not fit, so that its start and end stay readable; the whole text is its
// tooltip then, and what the program and screen readers read.
QWidget* MakeStatusLine(const QString& text, QWidget* parent);

}  // namespace orvalo
