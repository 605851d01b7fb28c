#pragma once

class QFontMetrics;
class QString;
class QWidget;

namespace orvalo {

// A static for changing texts: one line, shortened in the middle ("Gedruckt in
// /home/a/…/familie2027-wandkalender.pdf") where it does not fit, so that its start and end stay
// readable; the whole text is its tooltip then, and what the program and screen readers read.
QWidget* MakeStatusLine(const QString& text, QWidget* parent);

// The text as the status line shows it in width pixels: whole where it fits; else shortened in
// the middle; a path loses its folders from their end, so its file's name stays whole where it
// fits alone ("Gedruckt in /ho…/familie2027-wandkalender.pdf").
QString ShortenedStatusText(const QFontMetrics& metrics, const QString& text, int width);

}  // namespace orvalo
