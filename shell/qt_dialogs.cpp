#include "shell/qt_dialogs.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCursor>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QLocale>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QTextDocument>
#include <QTimer>
#include <QTranslator>
#include <QValidator>
#include <QWindow>
#include <functional>
#include <vector>

#include "document/number_text.h"
#include "platform_qt/qpainter_canvas.h"
#include "platform_qt/qt_text.h"
#include "shell/qt_file_drop.h"

namespace orvalo {

namespace {

constexpr const char* kFontFace = "times new roman";
constexpr int kLineEditInnerMargin = 2;  // QLineEdit keeps this much free on either side
constexpr double kMmPerInch = 25.4;
constexpr int kSpoolBandTop = 20;
constexpr int kSpoolBandHeight = 30;
constexpr int kSpoolHeight = 70;
constexpr int kSpoolButtonWidth = 130;
constexpr int kSpoolButtonMargin = 10;
constexpr int kScreenMargin = 10;
constexpr int kBarPageStep = 10;

QFont ControlFont(int pixelHeight) {
    QFont font(QString::fromLatin1(kFontFace));
    font.setPixelSize(pixelHeight);
    font.setWeight(QFont::Normal);
    return font;
}

void SetBackground(QWidget& w, const int rgb[3]) {
    QPalette palette = w.palette();
    palette.setColor(QPalette::Window, QColor(rgb[0], rgb[1], rgb[2]));
    w.setPalette(palette);
    w.setAutoFillBackground(true);
}

// Where a click on w happened: the cursor when it is on w, else w's centre.
ScreenPoint PointOn(const QWidget& w) {
    QPoint p = QCursor::pos();
    if (!w.rect().contains(w.mapFromGlobal(p))) p = w.mapToGlobal(w.rect().center());
    return {p.x(), p.y()};
}

ScrollAction MapAction(int action) {
    switch (action) {
        case QAbstractSlider::SliderSingleStepSub:
            return ScrollAction::LineUp;
        case QAbstractSlider::SliderSingleStepAdd:
            return ScrollAction::LineDown;
        case QAbstractSlider::SliderPageStepSub:
            return ScrollAction::PageUp;
        case QAbstractSlider::SliderPageStepAdd:
            return ScrollAction::PageDown;
        default:
            return ScrollAction::Other;  // thumb tracking: only its release counts
    }
}

// Scroll bars of the dialog windows move only by their events, never by the wheel.
class WheelBlocker final : public QObject {
  public:
    using QObject::QObject;
    bool eventFilter(QObject*, QEvent* event) override { return event->type() == QEvent::Wheel; }
};

// Plain Return makes no new line in the day-info field; Ctrl+Return does.
class ReturnFilter final : public QObject {
  public:
    explicit ReturnFilter(QPlainTextEdit& edit) : QObject(&edit), edit_(edit) {}
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::KeyPress) return false;
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) return false;
        if (key->modifiers() & Qt::ControlModifier) edit_.insertPlainText(QStringLiteral("\n"));
        return true;
    }

  private:
    QPlainTextEdit& edit_;
};

// The year field takes no more text than it can show.
class VisibleWidthValidator final : public QValidator {
  public:
    explicit VisibleWidthValidator(QLineEdit& edit) : QValidator(&edit), edit_(edit) {}
    State validate(QString& input, int&) const override {
        const QMargins m = edit_.textMargins();
        const int room =
            edit_.contentsRect().width() - m.left() - m.right() - 2 * kLineEditInnerMargin;
        return edit_.fontMetrics().horizontalAdvance(input) <= room ? Acceptable : Invalid;
    }

  private:
    QLineEdit& edit_;
};

constexpr int kBorderColour[3] = {64, 64, 64};
constexpr int kCaptionColour[3] = {0, 0, 128};
constexpr int kCaptionTextHeight = 13;

// The caption of a window without system menu: its title, and dragging it moves the window.
class CaptionBar final : public QLabel {
  public:
    CaptionBar(const QString& title, QWidget* parent) : QLabel(title, parent) {
        setTextFormat(Qt::PlainText);
        setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        setIndent(4);
        QFont font(QString::fromLatin1(kFontFace));
        font.setPixelSize(kCaptionTextHeight);
        font.setBold(true);
        setFont(font);
        SetBackground(*this, kCaptionColour);
        QPalette p = palette();
        p.setColor(QPalette::WindowText, Qt::white);
        setPalette(p);
    }

  protected:
    void mousePressEvent(QMouseEvent* event) override {
        if (event->button() != Qt::LeftButton) return;
        QWindow* handle = window()->windowHandle();
        // The window system moves the window when it can; else the window follows the mouse.
        if (handle != nullptr && handle->startSystemMove()) return;
        dragFrom_ = event->globalPosition().toPoint() - window()->pos();
        dragging_ = true;
    }
    void mouseMoveEvent(QMouseEvent* event) override {
        if (dragging_) window()->move(event->globalPosition().toPoint() - dragFrom_);
    }
    void mouseReleaseEvent(QMouseEvent*) override { dragging_ = false; }

  private:
    QPoint dragFrom_;
    bool dragging_ = false;
};

// The file selector: a typed pattern ("*.kal") is not taken as a file name; the selector
// stays open and shows the files it matches, as with any other pattern.
class CalendarFileDialog final : public QFileDialog {
  public:
    void accept() override {
        const QStringList files = selectedFiles();
        if (!files.isEmpty()) {
            const QString name = QFileInfo(files.front()).fileName();
            if (name.contains(QLatin1Char('*')) || name.contains(QLatin1Char('?'))) return;
        }
        QFileDialog::accept();
    }
};

// Sees every event of the application before its receiver does.
class InputWatcher final : public QObject {
  public:
    explicit InputWatcher(std::function<bool(QEvent*)> onEvent) : onEvent_(std::move(onEvent)) {}
    bool eventFilter(QObject*, QEvent* event) override { return onEvent_(event); }

  private:
    std::function<bool(QEvent*)> onEvent_;
};

// A top-level window whose close requests become events instead of closing it.
class EventWindow : public QWidget {
  public:
    explicit EventWindow(std::function<void()> onClose) : onClose_(std::move(onClose)) {}

  protected:
    void closeEvent(QCloseEvent* event) override {
        event->ignore();
        if (onClose_) onClose_();
    }

  private:
    std::function<void()> onClose_;
};

}  // namespace

// ---------------------------------------------------------------- dialog windows

class QtWindow final : public WindowFields {
  public:
    QtWindow(const WindowSpec& layout, QtDialogs& owner) : spec_(layout) {
        const int number = layout.number;
        widget_ = std::make_unique<EventWindow>([&owner, number] {
            Event e;
            e.kind = EventKind::CloseRequest;
            e.window = number;
            owner.Post(e);
        });
        QWidget& w = *widget_;
        // Caption and a thin border, no system menu, not sizeable. Window managers may show
        // minimise, maximise and close buttons on any frame of theirs, whatever the window
        // asks (openbox does), so the window draws its caption and border itself.
        w.setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
        w.setWindowTitle(ToQString(layout.caption));
        SetBackground(w, kBorderColour);
        w.setFixedSize(layout.width, layout.height);
        w.move(layout.x, layout.y);
        constexpr int border = kFrameWidth / 2;
        auto* caption = new CaptionBar(ToQString(layout.caption), &w);
        caption->setGeometry(border, border, layout.width - kFrameWidth,
                             kFrameHeight - kFrameWidth);
        client_ = new QWidget(&w);
        client_->setGeometry(border, kFrameHeight - border, layout.width - kFrameWidth,
                             layout.height - kFrameHeight);
        client_->setFont(ControlFont(layout.fontHeight));
        SetBackground(*client_, layout.background);

        QWidget* previousTab = nullptr;
        for (const ControlSpec& c : layout.controls) {
            QWidget* control = Make(c, owner);
            control->setGeometry(c.x, c.y, c.width, c.height);
            if (c.tabStop) {
                control->setFocusPolicy(Qt::StrongFocus);
                if (previousTab) QWidget::setTabOrder(previousTab, control);
                previousTab = control;
            }
            if (c.id != 0) controls_[c.id] = control;
            all_.push_back(control);
        }
    }

    QWidget& widget() { return *widget_; }
    QWidget& client() { return *client_; }
    const WindowSpec& layout() const { return spec_; }
    QWidget* Control(int id) const {
        auto it = controls_.find(id);
        return it == controls_.end() ? nullptr : it->second;
    }
    // The control's id when w is one of this window's controls (or inside one), else -1.
    int IdOf(const QWidget* w) const {
        for (; w != nullptr && w != widget_.get(); w = w->parentWidget())
            for (const auto& [id, c] : controls_)
                if (c == w) return id;
        return w == widget_.get() ? 0 : -1;
    }
    const std::map<int, QWidget*>& controls() const { return controls_; }

    void FocusFirst() {
        for (QWidget* c : all_) {
            if (c->focusPolicy() & Qt::TabFocus) {
                c->setFocus(Qt::TabFocusReason);
                return;
            }
        }
    }

    bool Has(int id) const override { return Control(id) != nullptr; }

    std::string Text(int id) const override {
        QWidget* c = Control(id);
        if (auto* e = qobject_cast<QLineEdit*>(c)) return ToStdString(e->text());
        if (auto* m = qobject_cast<QPlainTextEdit*>(c)) {
            // The raw text, because the plain one turns no-break spaces into blanks. The
            // document keeps CR LF line breaks; the widget separates its lines otherwise.
            QString t = m->document()->toRawText();
            t.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
            t.replace(QChar::LineSeparator, QLatin1Char('\n'));
            return ToStdString(t.replace(QLatin1Char('\n'), QStringLiteral("\r\n")));
        }
        if (auto* l = qobject_cast<QLabel*>(c)) return ToStdString(l->text());
        if (auto* b = qobject_cast<QAbstractButton*>(c)) return ToStdString(b->text());
        if (auto* list = qobject_cast<QComboBox*>(c)) return ToStdString(list->currentText());
        return {};
    }

    void SetText(int id, std::string_view text) override {
        QWidget* c = Control(id);
        if (auto* e = qobject_cast<QLineEdit*>(c)) {
            e->setText(ToQString(text));
            e->setCursorPosition(0);
        } else if (auto* m = qobject_cast<QPlainTextEdit*>(c)) {
            QString t = ToQString(text);
            t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
            t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
            m->setPlainText(t);
        } else if (auto* l = qobject_cast<QLabel*>(c)) {
            l->setText(ToQString(text));
        } else if (auto* b = qobject_cast<QAbstractButton*>(c)) {
            b->setText(ToQString(text));
        } else if (auto* list = qobject_cast<QComboBox*>(c)) {
            const int index =
                list->findText(ToQString(text));  // only one of the items can be chosen
            if (index >= 0) list->setCurrentIndex(index);
        }
    }

    bool Checked(int id) const override {
        auto* b = qobject_cast<QAbstractButton*>(Control(id));
        return b != nullptr && b->isCheckable() && b->isChecked();
    }

    void SetChecked(int id, bool checked) override {
        auto* b = qobject_cast<QAbstractButton*>(Control(id));
        if (b == nullptr || !b->isCheckable()) return;
        // Like the platform's check message, this never touches the other radio buttons, and
        // a group may end up with none checked (kind 5 has no button).
        const bool exclusive = b->autoExclusive();
        b->setAutoExclusive(false);
        b->setChecked(checked);
        b->setAutoExclusive(exclusive);
    }

  private:
    QWidget* Make(const ControlSpec& c, QtDialogs& owner) {
        QWidget* parent = client_;
        const int number = spec_.number;
        const int id = c.id;
        auto notify = [&owner, number, id](QWidget* w) {
            Event e;
            e.kind = EventKind::Command;
            e.window = number;
            e.controlId = id;
            e.leftClick = true;
            e.clickPoint = PointOn(*w);
            owner.Post(e);
        };
        switch (c.kind) {
            case ControlKind::PushButton: {
                auto* b = new QPushButton(ToQString(c.text), parent);
                b->setAutoDefault(false);
                b->setFocusPolicy(Qt::ClickFocus);
                QObject::connect(b, &QPushButton::clicked, b, [b, notify] { notify(b); });
                return b;
            }
            case ControlKind::RadioButton: {
                auto* b = new QRadioButton(ToQString(c.text), parent);
                b->setFocusPolicy(Qt::ClickFocus);
                QObject::connect(b, &QRadioButton::clicked, b, [b, notify] { notify(b); });
                return b;
            }
            case ControlKind::CheckBox: {
                auto* b = new QCheckBox(ToQString(c.text), parent);
                b->setFocusPolicy(Qt::ClickFocus);
                QObject::connect(b, &QCheckBox::clicked, b, [b, notify] { notify(b); });
                return b;
            }
            case ControlKind::Static: {
                auto* l = new QLabel(ToQString(c.text), parent);
                l->setTextFormat(Qt::PlainText);
                l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
                // A static shows its text on one line; a narrow one cuts it off at the right
                // instead of moving the rest of the text out of sight below.
                l->setWordWrap(false);
                return l;
            }
            case ControlKind::Edit:
            case ControlKind::EditRight: {
                auto* e = new QLineEdit(parent);
                e->setFrame(false);
                if (c.kind == ControlKind::EditRight) {
                    e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
                    e->setValidator(new VisibleWidthValidator(*e));
                }
                return e;
            }
            case ControlKind::EditMultiLine: {
                auto* m = new QPlainTextEdit(parent);
                m->setFrameShape(QFrame::Box);
                m->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
                m->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
                m->setTabChangesFocus(true);
                m->installEventFilter(new ReturnFilter(*m));
                AcceptFileDrops(*m, [&owner, number, id](std::vector<std::string> files) {
                    Event e;
                    e.kind = EventKind::FileDrop;
                    e.window = number;
                    e.controlId = id;
                    e.files = std::move(files);
                    owner.Post(e);
                });
                return m;
            }
            case ControlKind::ComboBox: {
                auto* list = new QComboBox(parent);
                list->addItems(ToQString(c.text).split(QLatin1Char('|')));
                list->setFocusPolicy(Qt::ClickFocus);
                list->installEventFilter(new WheelBlocker(list));
                QObject::connect(list, &QComboBox::activated, list,
                                 [list, notify] { notify(list); });
                return list;
            }
            case ControlKind::HScrollBar:
            case ControlKind::VScrollBar: {
                const bool horizontal = c.kind == ControlKind::HScrollBar;
                auto* bar = new QScrollBar(horizontal ? Qt::Horizontal : Qt::Vertical, parent);
                bar->setFocusPolicy(Qt::NoFocus);
                bar->setContextMenuPolicy(Qt::PreventContextMenu);
                bar->setSingleStep(1);
                bar->setPageStep(kBarPageStep);
                bar->installEventFilter(new WheelBlocker(bar));
                const ScrollOrientation orientation =
                    horizontal ? ScrollOrientation::Horizontal : ScrollOrientation::Vertical;
                auto post = [&owner, number, id, bar, orientation](ScrollAction action,
                                                                   bool leftClick) {
                    Event e;
                    e.kind = EventKind::Scroll;
                    e.window = number;
                    e.controlId = id;
                    e.orientation = orientation;
                    e.action = action;
                    e.thumbPosition = bar->sliderPosition();
                    e.leftClick = leftClick;
                    e.clickPoint = PointOn(*bar);
                    owner.Post(e);
                };
                QObject::connect(bar, &QAbstractSlider::actionTriggered, bar, [post](int action) {
                    const ScrollAction a = MapAction(action);
                    if (a == ScrollAction::Other) return;
                    post(a, (QGuiApplication::mouseButtons() & Qt::LeftButton) != 0);
                });
                QObject::connect(bar, &QAbstractSlider::sliderReleased, bar,
                                 [post] { post(ScrollAction::ThumbPosition, true); });
                return bar;
            }
        }
        return new QWidget(parent);
    }

    WindowSpec spec_;
    std::unique_ptr<QWidget> widget_;
    QWidget* client_ = nullptr;  // the client area, holding the controls
    std::map<int, QWidget*> controls_;
    std::vector<QWidget*> all_;  // creation order
};

// ---------------------------------------------------------------- drawing window

namespace {

// The drawing surface: shows the last complete picture; any paint it did not ask for itself
// (uncovered, resized, restored) becomes a repaint request.
class Surface final : public QWidget {
  public:
    explicit Surface(std::function<void()> onRepaintNeeded)
        : onRepaintNeeded_(std::move(onRepaintNeeded)) {
        setAttribute(Qt::WA_OpaquePaintEvent);
    }
    void Present(QImage image) {
        shown_ = std::move(image);
        selfPaint_ = true;
        update();
    }
    const QImage& shown() const { return shown_; }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), Qt::white);
        p.drawImage(0, 0, shown_);
        if (selfPaint_)
            selfPaint_ = false;
        else if (onRepaintNeeded_)
            onRepaintNeeded_();
    }
    void resizeEvent(QResizeEvent*) override { selfPaint_ = false; }

  private:
    std::function<void()> onRepaintNeeded_;
    QImage shown_;
    bool selfPaint_ = false;
};

// An uncovered or restored window is shown again from Qt's own copy of the last picture,
// without any paint; the picture must follow the latest input all the same, so an exposure
// asks for a redraw. The first exposure after showing is covered by the draw that opened it.
class ExposeWatcher final : public QObject {
  public:
    ExposeWatcher(QObject* parent, std::function<void()> onExposed)
        : QObject(parent), onExposed_(std::move(onExposed)) {}
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Expose) return false;
        const auto* window = qobject_cast<QWindow*>(watched);
        if (window == nullptr || !window->isExposed()) return false;
        if (seenFirst_)
            onExposed_();
        else
            seenFirst_ = true;
        return false;
    }

  private:
    std::function<void()> onExposed_;
    bool seenFirst_ = false;
};

}  // namespace

class QtDrawingWindow final {
  public:
    QtDrawingWindow(const DrawingWindowSpec& layout, QtDialogs& owner) : number_(layout.number) {
        const int number = layout.number;
        window_ = std::make_unique<EventWindow>([&owner, number] {
            Event e;
            e.kind = EventKind::CloseRequest;
            e.window = number;
            owner.Post(e);
        });
        QWidget& w = *window_;
        w.setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                         Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
        w.setWindowTitle(ToQString(layout.caption));
        auto* grid = new QGridLayout(&w);
        grid->setContentsMargins(0, 0, 0, 0);
        grid->setSpacing(0);
        auto requestRepaint = [this, &owner] {
            if (repaintPending) return;
            repaintPending = true;
            Event e;
            e.kind = EventKind::Repaint;
            e.window = number_;
            owner.Post(e);
        };
        surface_ = new Surface(requestRepaint);
        hbar_ = new QScrollBar(Qt::Horizontal, &w);
        vbar_ = new QScrollBar(Qt::Vertical, &w);
        grid->addWidget(surface_, 0, 0);
        grid->addWidget(vbar_, 0, 1);
        grid->addWidget(hbar_, 1, 0);
        for (QScrollBar* bar : {hbar_, vbar_}) {
            bar->setFocusPolicy(Qt::NoFocus);
            bar->setContextMenuPolicy(Qt::PreventContextMenu);
            bar->setSingleStep(1);
            bar->setPageStep(kBarPageStep);
            const ScrollOrientation orientation =
                bar == hbar_ ? ScrollOrientation::Horizontal : ScrollOrientation::Vertical;
            auto post = [&owner, number, bar, orientation](ScrollAction action) {
                Event e;
                e.kind = EventKind::Scroll;
                e.window = number;
                e.orientation = orientation;
                e.action = action;
                e.thumbPosition = bar->sliderPosition();
                e.leftClick = (QGuiApplication::mouseButtons() & Qt::LeftButton) != 0;
                e.clickPoint = PointOn(*bar);
                owner.Post(e);
            };
            QObject::connect(bar, &QAbstractSlider::actionTriggered, bar, [post, bar](int action) {
                ScrollAction a = MapAction(action);
                // The wheel moves the thumb without a drag: take where it went.
                if (action == QAbstractSlider::SliderMove && !bar->isSliderDown())
                    a = ScrollAction::ThumbPosition;
                if (a != ScrollAction::Other) post(a);
            });
            QObject::connect(bar, &QAbstractSlider::sliderReleased, bar,
                             [post] { post(ScrollAction::ThumbPosition); });
        }
        w.resize(layout.width - kSizeableFrameWidth, layout.height - kSizeableFrameHeight);
        w.move(layout.x, layout.y);
        (void)w.winId();  // the window handle must be watched before its first exposure
        if (QWindow* handle = w.windowHandle())
            handle->installEventFilter(new ExposeWatcher(&w, [requestRepaint, &owner] {
                if (!owner.ExposuresMuted()) requestRepaint();
            }));
        w.show();
    }

    QWidget& window() { return *window_; }
    Surface& surface() { return *surface_; }
    QScrollBar& bar(ScrollOrientation o) {
        return o == ScrollOrientation::Horizontal ? *hbar_ : *vbar_;
    }
    QImage next;
    bool repaintPending = false;

  private:
    int number_;
    std::unique_ptr<QWidget> window_;
    Surface* surface_ = nullptr;
    QScrollBar* hbar_ = nullptr;
    QScrollBar* vbar_ = nullptr;
};

// ---------------------------------------------------------------- services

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
    windows_[layout.number] = std::make_unique<QtWindow>(layout, *this);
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
    QMessageBox box;
    box.setWindowTitle(QStringLiteral("Orvalo Planer"));
    QString body = ToQString(text).left(kAlertTextLimit);
    box.setText(body.replace(QLatin1Char('|'), QLatin1Char('\n')));
    switch (kind) {
        case AlertKind::Exclamation:
            box.setIcon(QMessageBox::Warning);
            break;
        case AlertKind::Question:
            box.setIcon(QMessageBox::Question);
            break;
        case AlertKind::Stop:
            box.setIcon(QMessageBox::Critical);
            break;
        case AlertKind::Information:
            box.setIcon(QMessageBox::Information);
            break;
        case AlertKind::Program:
            box.setIconPixmap(QApplication::windowIcon().pixmap(32));
            break;
    }
    std::vector<QPushButton*> added;
    for (const QString& label : ToQString(buttons).split(QLatin1Char('|')))
        added.push_back(box.addButton(label, QMessageBox::AcceptRole));
    if (defaultButton >= 1 && defaultButton <= static_cast<int>(added.size()))
        box.setDefaultButton(added[static_cast<size_t>(defaultButton - 1)]);
    // Modal until one of the buttons is pressed.
    ++alertDepth_;
    exposuresMuted_ = true;
    QAbstractButton* pressed = nullptr;
    while (pressed == nullptr) {
        box.exec();
        pressed = box.clickedButton();
    }
    // The uncovering by the closed box arrives while the exposures are still muted.
    box.hide();
    QGuiApplication::sync();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    --alertDepth_;
    for (size_t i = 0; i < added.size(); ++i)
        if (added[i] == pressed) return static_cast<int>(i) + 1;
    return defaultButton;
}

std::string QtDialogs::FileSelector(std::string_view mask, std::string_view proposedName,
                                    FileSelectorPurpose purpose) {
    CalendarFileDialog dialog;
    dialog.setWindowTitle(QStringLiteral("Fileselect"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    // Saving replaces the chosen file without a question, as the program always did.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    dialog.setFileMode(QFileDialog::AnyFile);  // names that do not exist may be typed
    dialog.setAcceptMode(purpose == FileSelectorPurpose::Save ? QFileDialog::AcceptSave
                                                              : QFileDialog::AcceptOpen);
    dialog.setNameFilter(ToQString(mask));
    dialog.setDirectory(QDir::currentPath());
    const QString proposed = ToQString(proposedName);
    if (!proposed.isEmpty()) {
        const QFileInfo info(proposed);
        if (proposed.contains(QLatin1Char('/'))) dialog.setDirectory(info.absolutePath());
        dialog.selectFile(info.fileName());
    }
    if (dialog.exec() != QDialog::Accepted) return {};
    const QStringList files = dialog.selectedFiles();
    return files.isEmpty() ? std::string() : ToStdString(files.front());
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
    drawings_[layout.number] = std::make_unique<QtDrawingWindow>(layout, *this);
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
    if (d == nullptr) return nullptr;
    const QSize size = d->surface().size().expandedTo(QSize(1, 1));
    const QScreen* screen = d->window().screen();
    const double dpiX = screen ? screen->logicalDotsPerInchX() : 96;
    const double dpiY = screen ? screen->logicalDotsPerInchY() : 96;
    d->next = QImage(size, QImage::Format_RGB32);
    d->next.fill(Qt::white);
    d->next.setDotsPerMeterX(TruncToInt(dpiX / kMmPerInch * 1000));
    d->next.setDotsPerMeterY(TruncToInt(dpiY / kMmPerInch * 1000));
    DeviceInfo info;
    info.widthPx = size.width();
    info.heightPx = size.height();
    info.widthMm = size.width() * kMmPerInch / dpiX;
    info.heightMm = size.height() * kMmPerInch / dpiY;
    info.logPixelsX = TruncToInt(dpiX);
    info.logPixelsY = TruncToInt(dpiY);
    return std::make_unique<QPainterCanvas>(d->next, info);
}

void QtDialogs::EndRedraw(int window) {
    QtDrawingWindow* d = Drawing(window);
    if (d == nullptr) return;
    d->surface().Present(std::move(d->next));
    std::erase_if(events_, [window](const Event& e) {
        return e.kind == EventKind::Repaint && e.window == window;
    });
    d->repaintPending = false;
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
    const ScreenSize screen = Screen();
    auto band = std::make_unique<QFrame>(
        nullptr, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    band->setFrameShape(QFrame::Box);
    band->setWindowTitle(ToQString(text));  // not shown, but names the window to the window system
    // While it prints only the band takes input: a click elsewhere would start another command.
    band->setWindowModality(Qt::ApplicationModal);
    band->setGeometry(kScreenMargin, kScreenMargin, screen.width - 2 * kScreenMargin, kSpoolHeight);
    // The text stays centred in the band; the button's room is kept free on both sides.
    const int buttonRoom = kSpoolButtonWidth + 2 * kSpoolButtonMargin;
    auto* label = new QLabel(ToQString(text), band.get());
    label->setAlignment(Qt::AlignCenter);
    label->setGeometry(buttonRoom, kSpoolBandTop, band->width() - 2 * buttonRoom, kSpoolBandHeight);
    auto* cancel = new QPushButton(ToQString(kCancelPrintButton), band.get());
    cancel->setGeometry(band->width() - kSpoolButtonWidth - kSpoolButtonMargin, kSpoolBandTop,
                        kSpoolButtonWidth, kSpoolBandHeight);
    QObject::connect(cancel, &QPushButton::clicked, cancel, [this] { printCancelPressed_ = true; });
    band->show();
    band->activateWindow();  // so that Escape reaches it
    cancel->setFocus();
    spoolWindow_ = std::move(band);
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
