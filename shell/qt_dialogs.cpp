#include "shell/qt_dialogs.h"

#include <QApplication>
#include <QCursor>
#include <QDesktopServices>
#include <QKeyEvent>
#include <QLibraryInfo>
#include <QLocale>
#include <QPlainTextEdit>
#include <QScreen>
#include <QScrollBar>
#include <QTimer>
#include <QTranslator>
#include <QUrl>
#include <functional>

#include "platform_qt/qt_text.h"
#include "shell/qt_alert.h"
#include "shell/qt_drawing_window.h"
#include "shell/qt_file_drop.h"
#include "shell/qt_file_selector.h"
#include "shell/qt_spool_band.h"
#include "shell/qt_window.h"

namespace orvalo {

namespace {

// Sees every event of the application before its receiver does.
class InputWatcher final : public QObject {
  public:
    explicit InputWatcher(std::function<bool(QEvent*)> onEvent) : onEvent_(std::move(onEvent)) {}
    bool eventFilter(QObject*, QEvent* event) override { return onEvent_(event); }

  private:
    std::function<bool(QEvent*)> onEvent_;
};

}  // namespace

QtDialogs::QtDialogs() : germanQt_(std::make_unique<QTranslator>()) {
    // Qt's own texts (file selector, the fields' context menu) in German like the rest.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    if (germanQt_->load(QStringLiteral("qtbase_de"),
                        QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(germanQt_.get());
    inputWatcher_ = std::make_unique<InputWatcher>([this](QEvent* event) {
        const bool key = event->type() == QEvent::KeyPress;
        if (key && spoolWindow_ && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
            printCancelPressed_ = true;
            return true;
        }
        if ((key || event->type() == QEvent::MouseButtonPress) && alertDepth_ == 0)
            exposuresMuted_ = false;
        return false;
    });
    QCoreApplication::instance()->installEventFilter(inputWatcher_.get());
}

QtDialogs::~QtDialogs() {
    while (busyDepth_ > 0) SetBusyCursor(false);
    QCoreApplication::removeTranslator(germanQt_.get());
}

bool QtDialogs::GermanQtTextsLoaded() const { return !germanQt_->isEmpty(); }

ScreenSize QtDialogs::Screen() const {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (screen == nullptr) return {};
    const QRect r = screen->geometry();
    return {r.width(), r.height()};
}

void QtDialogs::OpenWindow(const WindowSpec& layout) {
    CloseWindow(layout.number);
    windows_[layout.number] =
        std::make_unique<QtWindow>(layout, [this](const Event& e) { Post(e); });
}

void QtDialogs::ShowWindow(int window) {
    auto it = windows_.find(window);
    if (it == windows_.end()) return;
    QWidget& w = it->second->widget();
    w.show();
    w.raise();
    w.activateWindow();
    it->second->FocusFirst();
}

void QtDialogs::CloseWindow(int window) {
    // Events already queued for it refer to controls that are gone: they are dropped.
    std::erase_if(events_, [window](const Event& e) { return e.window == window; });
    windows_.erase(window);
}

bool QtDialogs::IsOpen(int window) const { return windows_.count(window) != 0; }

void QtDialogs::SetCaption(int window, std::string_view caption) {
    if (auto it = windows_.find(window); it != windows_.end()) it->second->SetCaption(caption);
}

WindowFields* QtDialogs::Fields(int window) {
    auto it = windows_.find(window);
    return it == windows_.end() ? nullptr : it->second.get();
}

QWidget* QtDialogs::ClientWidget(int window) const {
    auto it = windows_.find(window);
    return it == windows_.end() ? nullptr : &it->second->client();
}

QWidget* QtDialogs::WindowWidget(int window) const {
    auto it = windows_.find(window);
    if (it != windows_.end()) return &it->second->widget();
    if (QtDrawingWindow* d = Drawing(window)) return &d->window();
    return nullptr;
}

QWidget* QtDialogs::ControlWidget(int window, int id) const {
    auto it = windows_.find(window);
    return it == windows_.end() ? nullptr : it->second->Control(id);
}

void QtDialogs::SetScrollRange(int window, int id, int min, int max) {
    if (auto* bar = qobject_cast<QScrollBar*>(ControlWidget(window, id))) bar->setRange(min, max);
}

void QtDialogs::SetScrollPos(int window, int id, int pos) {
    if (auto* bar = qobject_cast<QScrollBar*>(ControlWidget(window, id))) bar->setValue(pos);
}

int QtDialogs::ScrollPos(int window, int id) const {
    auto* bar = qobject_cast<QScrollBar*>(ControlWidget(window, id));
    return bar ? bar->value() : 0;
}

void QtDialogs::ReplaceFieldText(int window, int id, std::string_view text, int showLine) {
    if (auto* field = qobject_cast<QPlainTextEdit*>(ControlWidget(window, id)))
        ReplaceUndoably(*field, ToQString(text), showLine);
}

bool QtDialogs::OpenWithDesktop(std::string_view path) {
    return QDesktopServices::openUrl(QUrl::fromLocalFile(ToQString(path)));
}

ControlRef QtDialogs::WindowFromPoint(ScreenPoint point) const {
    const QPoint p(point.x, point.y);
    const QWidget* hit = QApplication::widgetAt(p);
    for (const auto& [number, w] : windows_) {
        if (hit != nullptr) {
            const int id = w->IdOf(hit);
            if (id >= 0) return {number, id};
        }
    }
    // Without a window system that knows the stacking (offscreen), go by the geometry.
    if (hit == nullptr) {
        for (const auto& [number, w] : windows_) {
            QWidget& top = w->widget();
            if (!top.isVisible() || !top.frameGeometry().contains(p)) continue;
            for (const auto& [id, c] : w->controls()) {
                if (QRect(c->mapToGlobal(QPoint(0, 0)), c->size()).contains(p)) return {number, id};
            }
            return {number, 0};
        }
    }
    for (const auto& [number, d] : drawings_) {
        if (hit != nullptr && (hit == &d->window() || d->window().isAncestorOf(hit)))
            return {number, 0};
    }
    return {};
}

int QtDialogs::Alert(AlertKind kind, std::string_view text, int defaultButton,
                     std::string_view buttons) {
    ++alertDepth_;
    exposuresMuted_ = true;
    const int answer = RunAlert(kind, text, defaultButton, buttons);
    --alertDepth_;
    return answer;
}

std::string QtDialogs::FileSelector(std::string_view mask, std::string_view proposedName,
                                    FileSelectorPurpose purpose) {
    return RunFileSelector(mask, proposedName, purpose);
}

QtDrawingWindow* QtDialogs::Drawing(int window) const {
    auto it = drawings_.find(window);
    return it == drawings_.end() ? nullptr : it->second.get();
}

void QtDialogs::OpenDrawingWindow(const DrawingWindowSpec& layout) {
    if (QtDrawingWindow* d = Drawing(layout.number)) {
        d->window().show();
        d->window().raise();
        d->window().activateWindow();
        return;
    }
    drawings_[layout.number] = std::make_unique<QtDrawingWindow>(
        layout, [this](const Event& e) { Post(e); }, [this] { return exposuresMuted_; });
}

bool QtDialogs::DrawingWindowOpen(int window) const { return Drawing(window) != nullptr; }

void QtDialogs::SetDrawingCaption(int window, std::string_view caption) {
    if (QtDrawingWindow* d = Drawing(window)) d->window().setWindowTitle(ToQString(caption));
}

void QtDialogs::SetDrawingScrollRange(int window, ScrollOrientation bar, int min, int max) {
    if (QtDrawingWindow* d = Drawing(window)) d->bar(bar).setRange(min, max);
}

void QtDialogs::SetDrawingScrollPos(int window, ScrollOrientation bar, int pos) {
    if (QtDrawingWindow* d = Drawing(window)) d->bar(bar).setValue(pos);
}

int QtDialogs::DrawingScrollPos(int window, ScrollOrientation bar) const {
    QtDrawingWindow* d = Drawing(window);
    return d ? d->bar(bar).value() : 0;
}

std::unique_ptr<PageCanvas> QtDialogs::BeginRedraw(int window) {
    QtDrawingWindow* d = Drawing(window);
    return d == nullptr ? nullptr : d->BeginRedraw();
}

void QtDialogs::SetDrawingView(int window, const DrawingView& view) {
    if (QtDrawingWindow* d = Drawing(window)) d->SetView(view);
}

void QtDialogs::EndRedraw(int window) {
    QtDrawingWindow* d = Drawing(window);
    if (d == nullptr) return;
    d->EndRedraw();
    std::erase_if(events_, [window](const Event& e) {
        return e.kind == EventKind::Repaint && e.window == window;
    });
}

void QtDialogs::CloseDrawingWindow(int window) {
    std::erase_if(events_, [window](const Event& e) { return e.window == window; });
    drawings_.erase(window);
}

void QtDialogs::ShowSpoolWindow(bool open, std::string_view text) {
    // A spool restart closes the band and opens it again at once. The band stays up through
    // it, so it does not flicker and a click on "Druck abbrechen" (or Escape) made just then
    // still counts; it goes when the event loop runs with no spool job open.
    if (!open) {
        if (spoolWindow_ && !spoolClosing_) {
            spoolClosing_ = true;
            QTimer::singleShot(0, spoolWindow_.get(), [this] {
                if (spoolClosing_) CloseSpoolWindow();
            });
        }
        return;
    }
    if (spoolWindow_) {
        spoolClosing_ = false;
        return;
    }
    printCancelPressed_ = false;
    spoolWindow_ = ShowSpoolBand(text, Screen(), [this] { printCancelPressed_ = true; });
}

void QtDialogs::CloseSpoolWindow() {
    spoolClosing_ = false;
    printCancelPressed_ = false;
    spoolWindow_.reset();
}

bool QtDialogs::TakePrintCancel() {
    QCoreApplication::processEvents();
    const bool pressed = printCancelPressed_;
    printCancelPressed_ = false;
    return pressed;
}

void QtDialogs::SetBusyCursor(bool busy) {
    if (busy) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        ++busyDepth_;
    } else if (busyDepth_ > 0) {
        QApplication::restoreOverrideCursor();
        --busyDepth_;
    }
}

void QtDialogs::RefreshWithoutInput() {
    // While the modal band is open input can reach only it, so it may be handled; input held
    // back by ExcludeUserInputEvents is not delivered later by Qt's X11 layer, which would
    // swallow the click on "Druck abbrechen".
    QCoreApplication::processEvents(spoolWindow_ ? QEventLoop::AllEvents
                                                 : QEventLoop::ExcludeUserInputEvents);
}

void QtDialogs::Post(const Event& event) { events_.push_back(event); }

bool QtDialogs::NextEvent(Event& event) {
    if (events_.empty()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    return TakeQueued(event);
}

bool QtDialogs::TakeQueued(Event& event) {
    if (events_.empty()) return false;
    event = events_.front();
    events_.pop_front();
    if (event.kind == EventKind::Repaint)
        if (QtDrawingWindow* d = Drawing(event.window)) d->repaintPending = false;
    return true;
}

}  // namespace orvalo
