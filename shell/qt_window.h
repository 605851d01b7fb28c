#pragma once

#include <QLabel>
#include <QString>
#include <QWidget>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "shell/qt_controls.h"
#include "windows/window_fields.h"

class QKeyEvent;

namespace orvalo {

// A dialog window on Qt widgets: its own caption and border, the controls of its record in
// the client area, and their fields for the program.
class QtWindow final : public WindowFields {
  public:
    QtWindow(const WindowSpec& layout, const PostEvent& post);

    QWidget& widget() { return *widget_; }
    QWidget& client() { return *client_; }
    const WindowSpec& layout() const { return spec_; }
    QWidget* Control(int id) const {
        auto it = controls_.find(id);
        return it == controls_.end() ? nullptr : it->second;
    }
    // The control's id when w is one of this window's controls (or inside one), else -1.
    int IdOf(const QWidget* w) const;
    const std::map<int, QWidget*>& controls() const { return controls_; }

    void FocusFirst();
    // The caption shown in the window's own title bar and to the window system.
    void SetCaption(std::string_view caption);

    bool Has(int id) const override { return Control(id) != nullptr; }
    std::string Text(int id) const override;
    void SetText(int id, std::string_view text) override;
    bool Checked(int id) const override;
    void SetChecked(int id, bool checked) override;

  private:
    // The close box and the window system's close request: the button the record names for
    // it, else a close request for the program.
    void Close();
    void MoveFocus(bool forward);
    void Press(int id);
    bool Key(QKeyEvent* key);

    WindowSpec spec_;
    PostEvent post_;
    std::unique_ptr<QWidget> widget_;
    QLabel* caption_ = nullptr;
    std::map<int, QString> mnemonics_;
    QWidget* client_ = nullptr;  // the client area, holding the controls
    std::map<int, QWidget*> controls_;
    std::vector<QWidget*> all_;       // creation order
    std::vector<QWidget*> tabStops_;  // in the order Tab visits them
};

}  // namespace orvalo
