#pragma once

#include <functional>
#include <string>
#include <vector>

class QAbstractScrollArea;
class QPlainTextEdit;
class QString;

namespace orvalo {

// Files dragged from a file manager onto the field are handed to onDrop (their local paths,
// UTF-8) instead of being pasted as links; any other drop goes on as before.
void AcceptFileDrops(QAbstractScrollArea& field,
                     std::function<void(std::vector<std::string>)> onDrop);

// Puts text into the field as one step of its undo history (Ctrl+Z there takes it back
// whole), changing only the part that differs, and shows line showLine (from 0) with the
// cursor at its start.
void ReplaceUndoably(QPlainTextEdit& field, const QString& text, int showLine);

}  // namespace orvalo
