#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace orvalo {

// Window numbers, one for each window of the program.
namespace window {
inline constexpr int kMain = 1;
inline constexpr int kPreview = 2;
inline constexpr int kPrinterSettings = 3;
inline constexpr int kHolidays = 6;
}  // namespace window

// What a window's contents are, without any toolkit: the shell builds real or scripted
// controls from these records, and the Fill/Read operations of each window talk to them
// through WindowFields.

enum class ControlKind {
    PushButton,
    RadioButton,    // auto radio; one group per window
    CheckBox,       // auto check box
    Static,         // left-aligned text, no border
    Status,         // one line of changing text, shortened in the middle where it does not fit
    Edit,           // single line, scrolls horizontally
    EditRight,      // single line, right-aligned, text limited to the visible width
    EditMultiLine,  // border, vertical scroll bar, Ctrl+Return for a new line
    ComboBox,       // drop-down list: the items are the text split at "|", the text the chosen one
    HScrollBar,
    VScrollBar,
};

inline bool IsField(ControlKind kind) {
    return kind == ControlKind::Edit || kind == ControlKind::EditRight ||
           kind == ControlKind::EditMultiLine;
}

struct ControlSpec {
    int id = 0;  // 0 for statics never addressed
    ControlKind kind = ControlKind::Static;
    std::string text;
    int x = 0, y = 0, width = 0, height = 0;
    bool tabStop = false;  // takes the focus with the tab key
    std::string mnemonic;  // the letter (UTF-8) of the text that Alt presses; empty: none
    std::string tooltip;
    std::string name;  // for a control without a text of its own: what it is
};

struct WindowSpec {
    int number = 0;
    std::string caption;
    int x = 0, y = 0, width = 0, height = 0;  // outer size, screen position
    int fontHeight = 18;                      // "times new roman"
    int background[3] = {192, 192, 192};
    std::vector<ControlSpec> controls;  // creation order = tab order
    // The buttons that Return (the preselected one), Escape, and the close box or a close
    // request of the window system press; 0 for none.
    int defaultId = 0;
    int escapeId = 0;
    int closeId = 0;
};

// The controls of one open window, by id; operations on a missing id do nothing and a
// missing control reads as empty / unchecked.
class WindowFields {
  public:
    virtual ~WindowFields() = default;
    virtual bool Has(int id) const = 0;
    virtual std::string Text(int id) const = 0;
    virtual void SetText(int id, std::string_view text) = 0;
    virtual bool Checked(int id) const = 0;
    virtual void SetChecked(int id, bool checked) = 0;
};

}  // namespace orvalo
