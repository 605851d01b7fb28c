#include "support/scripted_dialogs.h"

#include <algorithm>

#include "output/device_units.h"
#include "windows/alert_buttons.h"

namespace orvalo {

namespace {

constexpr double kScriptedDpi = kScreenDpi;

bool IsScrollBar(ControlKind kind) {
    return kind == ControlKind::HScrollBar || kind == ControlKind::VScrollBar;
}

// A drop-down list shows its first item and can show only its items, as the real one.
std::string FirstItem(const ControlSpec& c) { return c.text.substr(0, c.text.find('|')); }

bool Accepts(const ControlSpec& c, std::string_view text) {
    if (c.kind != ControlKind::ComboBox) return true;
    std::string_view items = c.text;
    for (;;) {
        const std::size_t bar = items.find('|');
        if (items.substr(0, bar) == text) return true;
        if (bar == std::string_view::npos) return false;
        items.remove_prefix(bar + 1);
    }
}

// A rough half cell per character, the stock font 16 units high.
class HalfCellMeasurer final : public TextMeasurer {
  public:
    int TextWidth(const CanvasFont& font, int, std::string_view text) override {
        return static_cast<int>(text.size()) * (font.stock ? 16 : font.height) / 2;
    }
};

TextMeasurer& RedrawMeasurer() {
    static HalfCellMeasurer measurer;
    return measurer;
}

}  // namespace

ScriptedDialogs::Control* ScriptedDialogs::Window::Find(int id) {
    if (id == 0) return nullptr;
    for (Control& c : controls)
        if (c.layout.id == id) return &c;
    return nullptr;
}

const ScriptedDialogs::Control* ScriptedDialogs::Window::Find(int id) const {
    return const_cast<Window*>(this)->Find(id);
}

class ScriptedDialogs::RecordFields final : public WindowFields {
  public:
    explicit RecordFields(Window& w) : w_(w) {}
    bool Has(int id) const override { return w_.Find(id) != nullptr; }
    std::string Text(int id) const override {
        const Control* c = w_.Find(id);
        return c ? c->text : std::string();
    }
    void SetText(int id, std::string_view text) override {
        if (Control* c = w_.Find(id); c && Accepts(c->layout, text)) c->text = std::string(text);
    }
    bool Checked(int id) const override {
        const Control* c = w_.Find(id);
        return c && c->checked;
    }
    void SetChecked(int id, bool checked) override {
        if (Control* c = w_.Find(id)) c->checked = checked;
    }

  private:
    Window& w_;
};

ScriptedDialogs::ScriptedDialogs(ScreenSize screen) : screen_(screen) {}
ScriptedDialogs::~ScriptedDialogs() = default;

void ScriptedDialogs::Reset() {
    alertAnswers.clear();
    fileAnswers.clear();
    alerts.clear();
    fileRequests.clear();
    onAlert = nullptr;
    shownWindows.clear();
    spoolTexts.clear();
    spoolOpen = false;
    cancelAtCheck = 0;
    cancelChecks = 0;
    refreshes = 0;
    busy = false;
    sawBusy = false;
    fields_.clear();
    windows_.clear();
    zOrder_.clear();
    drawings_.clear();
    events_.clear();
}

ScriptedDialogs::Control* ScriptedDialogs::FindControl(int window, int id) {
    auto it = windows_.find(window);
    return it == windows_.end() ? nullptr : it->second.Find(id);
}

const ScriptedDialogs::Control* ScriptedDialogs::FindControl(int window, int id) const {
    auto it = windows_.find(window);
    return it == windows_.end() ? nullptr : it->second.Find(id);
}

const ScriptedDialogs::Window* ScriptedDialogs::FindWindow(int window) const {
    auto it = windows_.find(window);
    return it == windows_.end() ? nullptr : &it->second;
}

const ScriptedDialogs::Drawing* ScriptedDialogs::FindDrawing(int window) const {
    auto it = drawings_.find(window);
    return it == drawings_.end() ? nullptr : &it->second;
}

std::string ScriptedDialogs::TextOf(int window, int id) const {
    const Control* c = FindControl(window, id);
    return c ? c->text : std::string();
}

bool ScriptedDialogs::CheckedOf(int window, int id) const {
    const Control* c = FindControl(window, id);
    return c && c->checked;
}

void ScriptedDialogs::Click(int window, int id) {
    auto it = windows_.find(window);
    if (it == windows_.end() || !it->second.shown) return;  // nothing to click on
    Control* c = it->second.Find(id);
    if (c == nullptr) return;
    if (c->layout.kind == ControlKind::RadioButton) {
        for (Control& other : it->second.controls)
            if (other.layout.kind == ControlKind::RadioButton) other.checked = false;
        c->checked = true;
    } else if (c->layout.kind == ControlKind::CheckBox) {
        c->checked = !c->checked;
    }
    const WindowSpec& s = it->second.layout;
    Event e;
    e.kind = EventKind::Command;
    e.window = window;
    e.controlId = id;
    e.leftClick = true;
    e.clickPoint = {s.x + c->layout.x + c->layout.width / 2,
                    s.y + c->layout.y + c->layout.height / 2};
    events_.push_back(e);
}

void ScriptedDialogs::Type(int window, int id, std::string text) {
    if (Control* c = FindControl(window, id); c && Accepts(c->layout, text))
        c->text = std::move(text);
}

void ScriptedDialogs::ClickScrollBar(int window, int id, ScrollAction action, int thumb) {
    auto it = windows_.find(window);
    if (it == windows_.end()) return;
    Control* c = it->second.Find(id);
    if (c == nullptr || !IsScrollBar(c->layout.kind)) return;
    const WindowSpec& s = it->second.layout;
    Event e;
    e.kind = EventKind::Scroll;
    e.window = window;
    e.orientation = c->layout.kind == ControlKind::HScrollBar ? ScrollOrientation::Horizontal
                                                              : ScrollOrientation::Vertical;
    e.action = action;
    e.thumbPosition = thumb;
    e.leftClick = true;
    e.clickPoint = {s.x + c->layout.x + c->layout.width / 2,
                    s.y + c->layout.y + c->layout.height / 2};
    events_.push_back(e);
}

void ScriptedDialogs::ScrollDrawing(int window, ScrollOrientation bar, ScrollAction action,
                                    int thumb) {
    auto it = drawings_.find(window);
    if (it == drawings_.end()) return;
    const DrawingWindowSpec& s = it->second.layout;
    Event e;
    e.kind = EventKind::Scroll;
    e.window = window;
    e.orientation = bar;
    e.action = action;
    e.thumbPosition = thumb;
    e.leftClick = true;
    e.clickPoint = bar == ScrollOrientation::Horizontal
                       ? ScreenPoint{s.x + s.width / 2, s.y + s.height - 5}
                       : ScreenPoint{s.x + s.width - 5, s.y + s.height / 2};
    events_.push_back(e);
}

void ScriptedDialogs::DropFiles(int window, int id, std::vector<std::string> paths) {
    if (FindControl(window, id) == nullptr) return;  // nothing to drop onto
    Event e;
    e.kind = EventKind::FileDrop;
    e.window = window;
    e.controlId = id;
    e.files = std::move(paths);
    events_.push_back(e);
}

void ScriptedDialogs::RequestClose(int window) {
    // A dialog window's close box presses the button it stands for.
    if (auto it = windows_.find(window); it != windows_.end() && it->second.layout.closeId != 0) {
        PressButton(window, it->second.layout.closeId);
        return;
    }
    Event e;
    e.kind = EventKind::CloseRequest;
    e.window = window;
    events_.push_back(e);
}

void ScriptedDialogs::PressKey(int window, Key key) {
    auto it = windows_.find(window);
    if (it == windows_.end() || !it->second.shown) return;
    const WindowSpec& s = it->second.layout;
    PressButton(window, key == Key::Escape ? s.escapeId : s.defaultId);
}

void ScriptedDialogs::PressButton(int window, int id) {
    if (FindControl(window, id) == nullptr) return;
    Event e;
    e.kind = EventKind::Command;
    e.window = window;
    e.controlId = id;
    events_.push_back(e);
}

void ScriptedDialogs::Uncover(int window) {
    auto it = drawings_.find(window);
    if (it == drawings_.end()) return;
    it->second.valid = false;
    Event e;
    e.kind = EventKind::Repaint;
    e.window = window;
    events_.push_back(e);
}

void ScriptedDialogs::Undo(int window, int id) {
    Control* c = FindControl(window, id);
    if (c == nullptr || c->undoTexts.empty()) return;
    c->text = std::move(c->undoTexts.back());
    c->undoTexts.pop_back();
}

void ScriptedDialogs::ReplaceFieldText(int window, int id, std::string_view text, int showLine) {
    Control* c = FindControl(window, id);
    if (c == nullptr) return;
    c->undoTexts.push_back(c->text);
    c->text = std::string(text);
    c->shownLine = showLine;
}

void ScriptedDialogs::SetDrawingView(int window, const DrawingView& view) {
    auto it = drawings_.find(window);
    if (it != drawings_.end()) it->second.view = view;
}

bool ScriptedDialogs::OpenWithDesktop(std::string_view path) {
    openedFiles.emplace_back(path);
    return desktopOpens;
}

void ScriptedDialogs::OpenWindow(const WindowSpec& layout) {
    CloseWindow(layout.number);
    Window& w = windows_[layout.number];
    w.layout = layout;
    w.caption = layout.caption;
    for (const ControlSpec& c : layout.controls)
        w.controls.push_back({c, c.kind == ControlKind::ComboBox ? FirstItem(c) : c.text});
    fields_[layout.number] = std::make_unique<RecordFields>(w);
    zOrder_.push_back(layout.number);
}

void ScriptedDialogs::ShowWindow(int window) {
    auto it = windows_.find(window);
    if (it == windows_.end()) return;
    it->second.shown = true;
    it->second.focusId = 0;
    for (const Control& c : it->second.controls) {
        if (c.layout.tabStop) {
            it->second.focusId = c.layout.id;
            break;
        }
    }
    shownWindows.push_back(window);
}

void ScriptedDialogs::CloseWindow(int window) {
    fields_.erase(window);
    windows_.erase(window);
    std::erase(zOrder_, window);
}

void ScriptedDialogs::SetCaption(int window, std::string_view caption) {
    if (auto it = windows_.find(window); it != windows_.end()) it->second.caption = caption;
}

std::vector<int> ScriptedDialogs::OpenWindows() const {
    std::vector<int> open;
    for (const auto& [number, w] : windows_) open.push_back(number);
    for (const auto& [number, d] : drawings_) open.push_back(number);
    std::sort(open.begin(), open.end());
    return open;
}

bool ScriptedDialogs::IsOpen(int window) const { return windows_.count(window) != 0; }

WindowFields* ScriptedDialogs::Fields(int window) {
    auto it = fields_.find(window);
    return it == fields_.end() ? nullptr : it->second.get();
}

void ScriptedDialogs::SetScrollRange(int window, int id, int min, int max) {
    if (Control* c = FindControl(window, id)) {
        c->rangeMin = min;
        c->rangeMax = max;
        c->pos = std::clamp(c->pos, min, std::max(min, max));
    }
}

void ScriptedDialogs::SetScrollPos(int window, int id, int pos) {
    if (Control* c = FindControl(window, id))
        c->pos = std::clamp(pos, c->rangeMin, std::max(c->rangeMin, c->rangeMax));
}

int ScriptedDialogs::ScrollPos(int window, int id) const {
    const Control* c = FindControl(window, id);
    return c ? c->pos : 0;
}

ControlRef ScriptedDialogs::WindowFromPoint(ScreenPoint p) const {
    for (auto it = zOrder_.rbegin(); it != zOrder_.rend(); ++it) {
        const Window& w = windows_.at(*it);
        const WindowSpec& s = w.layout;
        if (p.x < s.x || p.y < s.y || p.x >= s.x + s.width || p.y >= s.y + s.height) continue;
        for (auto c = w.controls.rbegin(); c != w.controls.rend(); ++c) {
            const int x = s.x + c->layout.x;
            const int y = s.y + c->layout.y;
            if (p.x >= x && p.y >= y && p.x < x + c->layout.width && p.y < y + c->layout.height)
                return {s.number, c->layout.id};
        }
        return {s.number, 0};
    }
    for (const auto& [number, d] : drawings_) {
        const DrawingWindowSpec& s = d.layout;
        if (p.x >= s.x && p.y >= s.y && p.x < s.x + s.width && p.y < s.y + s.height)
            return {number, 0};
    }
    return {};
}

int ScriptedDialogs::Alert(AlertKind kind, std::string_view text, int defaultButton,
                           std::string_view buttons) {
    int answer = defaultButton;
    if (!alertAnswers.empty()) {
        answer = alertAnswers.front();
        alertAnswers.pop_front();
    }
    if (answer == kEscapeAnswer) answer = CancellingButton(buttons);
    alerts.push_back(
        {kind, std::string(text), defaultButton, std::string(buttons), answer, OpenWindows()});
    for (const auto& [number, d] : drawings_) {
        const bool pending = std::any_of(
            events_.begin(), events_.end(),
            [n = number](const Event& e) { return e.kind == EventKind::Repaint && e.window == n; });
        if (!pending) Uncover(number);
    }
    if (onAlert) onAlert(alerts.back());
    return answer;
}

std::string ScriptedDialogs::FileSelector(std::string_view mask, std::string_view proposedName,
                                          FileSelectorPurpose purpose) {
    fileRequests.push_back({std::string(mask), std::string(proposedName), OpenWindows(), purpose});
    if (fileAnswers.empty()) return {};
    std::string answer = std::move(fileAnswers.front());
    fileAnswers.pop_front();
    return answer;
}

void ScriptedDialogs::OpenDrawingWindow(const DrawingWindowSpec& layout) {
    auto it = drawings_.find(layout.number);
    if (it != drawings_.end()) {
        ++it->second.timesBroughtToFront;
        return;
    }
    Drawing& d = drawings_[layout.number];
    d.layout = layout;
    d.caption = layout.caption;
    d.device.widthPx = layout.width;
    d.device.heightPx = layout.height;
    d.device.widthMm = layout.width * kMmPerInch / kScriptedDpi;
    d.device.heightMm = layout.height * kMmPerInch / kScriptedDpi;
}

bool ScriptedDialogs::DrawingWindowOpen(int window) const { return drawings_.count(window) != 0; }

void ScriptedDialogs::SetDrawingCaption(int window, std::string_view caption) {
    auto it = drawings_.find(window);
    if (it != drawings_.end()) it->second.caption = std::string(caption);
}

void ScriptedDialogs::SetDrawingScrollRange(int window, ScrollOrientation bar, int min, int max) {
    auto it = drawings_.find(window);
    if (it == drawings_.end()) return;
    Drawing& d = it->second;
    if (bar == ScrollOrientation::Horizontal) {
        d.hMin = min;
        d.hMax = max;
        d.hPos = std::clamp(d.hPos, min, std::max(min, max));
    } else {
        d.vMin = min;
        d.vMax = max;
        d.vPos = std::clamp(d.vPos, min, std::max(min, max));
    }
}

void ScriptedDialogs::SetDrawingScrollPos(int window, ScrollOrientation bar, int pos) {
    auto it = drawings_.find(window);
    if (it == drawings_.end()) return;
    Drawing& d = it->second;
    if (bar == ScrollOrientation::Horizontal)
        d.hPos = std::clamp(pos, d.hMin, std::max(d.hMin, d.hMax));
    else
        d.vPos = std::clamp(pos, d.vMin, std::max(d.vMin, d.vMax));
}

int ScriptedDialogs::DrawingScrollPos(int window, ScrollOrientation bar) const {
    const Drawing* d = FindDrawing(window);
    if (d == nullptr) return 0;
    return bar == ScrollOrientation::Horizontal ? d->hPos : d->vPos;
}

std::unique_ptr<PageCanvas> ScriptedDialogs::BeginRedraw(int window) {
    auto it = drawings_.find(window);
    if (it == drawings_.end()) return nullptr;
    Drawing& d = it->second;
    d.redraw = Recording{};
    d.drawing = true;
    return std::make_unique<RecordingCanvas>(d.redraw, d.device, RedrawMeasurer());
}

void ScriptedDialogs::EndRedraw(int window) {
    auto it = drawings_.find(window);
    if (it == drawings_.end()) return;
    it->second.drawing = false;
    it->second.valid = true;
    ++it->second.redraws;
    std::erase_if(events_, [window](const Event& e) {
        return e.kind == EventKind::Repaint && e.window == window;
    });
}

void ScriptedDialogs::CloseDrawingWindow(int window) {
    drawings_.erase(window);
    std::erase_if(events_, [window](const Event& e) { return e.window == window; });
}

void ScriptedDialogs::ShowSpoolWindow(bool open, std::string_view text) {
    if (open) spoolTexts.emplace_back(text);
    spoolOpen = open;
}

bool ScriptedDialogs::TakePrintCancel() {
    ++cancelChecks;
    return spoolOpen && cancelChecks == cancelAtCheck;
}

void ScriptedDialogs::SetBusyCursor(bool on) {
    busy = on;
    sawBusy = sawBusy || on;
}

bool ScriptedDialogs::NextEvent(Event& event) {
    if (events_.empty()) return false;
    event = events_.front();
    events_.pop_front();
    return true;
}

}  // namespace orvalo
