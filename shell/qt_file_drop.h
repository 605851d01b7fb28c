#pragma once

#include <functional>
#include <string>
#include <vector>

class QAbstractScrollArea;

namespace orvalo {

// Files dragged from a file manager onto the field are handed to onDrop (their local paths,
// UTF-8) instead of being pasted as links; any other drop goes on as before.
void AcceptFileDrops(QAbstractScrollArea& field,
                     std::function<void(std::vector<std::string>)> onDrop);

}  // namespace orvalo
