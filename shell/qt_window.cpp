#include "shell/qt_window.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QTextDocument>
#include <QWindow>
#include <algorithm>
#include <cctype>
#include <functional>

#include "platform_qt/qt_text.h"
#include "windows/label_fit.h"

namespace orvalo {

namespace {

constexpr int kBorderColour[3] = {64, 64, 64};
constexpr int kCaptionColour[3] = {0, 0, 128};
constexpr int kCaptionTextHeight = 13;
constexpr int kCloseBoxMargin = 2;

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

// Tab and Shift+Tab on a control move the focus along the window's own order. Qt's order
// would stop only at the checked one of a group of radio buttons; here each is a stop.
class TabKeys final : public QObject {
  public:
    TabKeys(QObject* parent, std::function<void(bool forward)> move)
        : QObject(parent), move_(std::move(move)) {}
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::KeyPress) return false;
        auto* key = static_cast<QKeyEvent*>(event);
        const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
        if (key->key() == Qt::Key_Tab && mods == Qt::NoModifier) {
            move_(true);
            return true;
        }
        if (key->key() == Qt::Key_Backtab ||
            (key->key() == Qt::Key_Tab && mods == Qt::ShiftModifier)) {
            move_(false);
            return true;
        }
        return false;
    }

  private:
    std::function<void(bool)> move_;
};

// The close box at the caption's right end.
QPushButton* MakeCloseBox(QLabel& caption, const std::function<void()>& onClick) {
    auto* box = new QPushButton(QStringLiteral("\u2715"), &caption);
    box->setFocusPolicy(Qt::NoFocus);
    box->setToolTip(QStringLiteral("Schließen"));
    box->setAccessibleName(QStringLiteral("Schließen"));
    box->setAutoDefault(false);
    const int side = caption.height() - 2 * kCloseBoxMargin;
    box->setGeometry(caption.width() - side - kCloseBoxMargin, kCloseBoxMargin, side, side);
    caption.setContentsMargins(0, 0, side + 2 * kCloseBoxMargin,
                               0);  // a long title stops before it
    QFont font = box->font();
    font.setPixelSize(side - 4);
    box->setFont(font);
    QObject::connect(box, &QPushButton::clicked, box, onClick);
    return box;
}

// Where a window of this outer size goes: where its record puts it, moved (and cut, its
// contents then scrolling) so that it lies wholly on the screen's free area.
QRect PlaceOnScreen(const WindowSpec& layout) {
    QRect placed(layout.x, layout.y, layout.width, layout.height);
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (screen == nullptr) return placed;
    const QRect free = screen->availableGeometry();
    placed.setWidth(std::min(placed.width(), free.width()));
    placed.setHeight(std::min(placed.height(), free.height()));
    placed.moveLeft(std::clamp(placed.left(), free.left(), free.right() + 1 - placed.width()));
    placed.moveTop(std::clamp(placed.top(), free.top(), free.bottom() + 1 - placed.height()));
    return placed;
}

}  // namespace

QtWindow::QtWindow(const WindowSpec& layout, const PostEvent& post) : spec_(layout), post_(post) {
    widget_ = std::make_unique<EventWindow>([this] { Close(); },
                                            [this](QKeyEvent* key) { return Key(key); },
                                            layout.number != window::kMain);
    QWidget& w = *widget_;
    // Caption and a thin border, no system menu, not sizeable. Window managers may show
    // minimise, maximise and close buttons on any frame of theirs, whatever the window
    // asks (openbox does), so the window draws its caption, close box and border itself.
    w.setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    w.setWindowTitle(ToQString(layout.caption));
    SetBackground(w, kBorderColour);
    const QRect placed = PlaceOnScreen(layout);
    w.setFixedSize(placed.size());
    w.move(placed.topLeft());
    constexpr int border = kFrameWidth / 2;
    caption_ = new CaptionBar(ToQString(layout.caption), &w);
    caption_->setGeometry(border, border, placed.width() - kFrameWidth, kFrameHeight - kFrameWidth);
    if (layout.closeId != 0) MakeCloseBox(*caption_, [this] { Close(); });
    // The client area keeps the record's size; on a screen too small for the window it
    // scrolls inside what is left of it.
    auto* scroll = new QScrollArea(&w);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setFocusPolicy(Qt::NoFocus);
    scroll->setGeometry(border, kFrameHeight - border, placed.width() - kFrameWidth,
                        placed.height() - kFrameHeight);
    SetBackground(*scroll->viewport(), layout.background);
    client_ = new QWidget;
    client_->setFixedSize(layout.width - kFrameWidth, layout.height - kFrameHeight);
    client_->setFont(ControlFont(layout.fontHeight));
    SetBackground(*client_, layout.background);
    scroll->setWidget(client_);
    // A control that takes the focus, by Tab or by its letter, scrolls into sight.
    QObject::connect(qApp, &QApplication::focusChanged, scroll,
                     [this, scroll](QWidget*, QWidget* now) {
                         if (now != nullptr && client_->isAncestorOf(now))
                             scroll->ensureWidgetVisible(now);
                     });

    const int number = layout.number;
    std::vector<QWidget*> made;
    for (const ControlSpec& c : layout.controls) {
        QWidget* control = MakeControl(c, client_, number, post);
        control->setGeometry(c.x, c.y, c.width, c.height);
        made.push_back(control);
    }
    // The record's widths were made for another font's metrics: a label whose text does not
    // fit takes the free space beside it.
    WindowSpec shown = layout;
    FitLabels(shown, client_->width(), [&](const ControlSpec& c) {
        const QWidget& control = *made[static_cast<size_t>(&c - shown.controls.data())];
        return c.width - LabelRoom(control) + LabelTextWidth(control);
    });
    QWidget* previousTab = nullptr;
    for (size_t i = 0; i < made.size(); ++i) {
        const ControlSpec& c = shown.controls[i];
        QWidget* control = made[i];
        control->setGeometry(c.x, c.y, c.width, c.height);
        if (c.tabStop) {
            control->setFocusPolicy(Qt::StrongFocus);
            if (previousTab) QWidget::setTabOrder(previousTab, control);
            previousTab = control;
            tabStops_.push_back(control);
            control->installEventFilter(
                new TabKeys(control, [this](bool forward) { MoveFocus(forward); }));
        }
        if (c.id != 0) {
            controls_[c.id] = control;
            if (!c.mnemonic.empty()) mnemonics_[c.id] = ToQString(c.mnemonic);
        }
        all_.push_back(control);
    }
    // The preselected button looks it.
    if (auto* b = qobject_cast<QPushButton*>(Control(layout.defaultId))) b->setDefault(true);
    // A text just before a control in reading order is its label, as screen readers tell it.
    for (size_t i = 0; i + 1 < made.size(); ++i) {
        auto* label = qobject_cast<QLabel*>(made[i]);
        const ControlSpec& next = shown.controls[i + 1];
        const bool words = std::any_of(shown.controls[i].text.begin(), shown.controls[i].text.end(),
                                       [](unsigned char ch) { return std::isalpha(ch) != 0; });
        if (label != nullptr && words && next.kind != ControlKind::Static)
            label->setBuddy(made[i + 1]);
    }
}

void QtWindow::MoveFocus(bool forward) {
    if (tabStops_.empty()) return;
    const auto n = static_cast<std::ptrdiff_t>(tabStops_.size());
    const auto at = std::find_if(tabStops_.begin(), tabStops_.end(), [](QWidget* w) {
        return w == QApplication::focusWidget() || w->isAncestorOf(QApplication::focusWidget());
    });
    std::ptrdiff_t i = at == tabStops_.end() ? (forward ? -1 : 0) : at - tabStops_.begin();
    // The next one that can take the focus now: shown and enabled.
    for (std::ptrdiff_t step = 0; step < n; ++step) {
        i = (i + (forward ? 1 : n - 1)) % n;
        QWidget* next = tabStops_[static_cast<size_t>(i)];
        if (next->isVisible() && next->isEnabled()) {
            next->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return;
        }
    }
}

void QtWindow::Close() {
    if (spec_.closeId != 0) {
        Press(spec_.closeId);
        return;
    }
    Event e;
    e.kind = EventKind::CloseRequest;
    e.window = spec_.number;
    post_(e);
}

void QtWindow::Press(int id) {
    if (auto* b = qobject_cast<QAbstractButton*>(Control(id)); b != nullptr && b->isEnabled())
        b->click();
}

bool QtWindow::Key(QKeyEvent* key) {
    const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
    if (key->key() == Qt::Key_F4 && mods == Qt::AltModifier) {
        Close();  // without a window manager, which otherwise takes Alt+F4 for itself
        return true;
    }
    if (mods != Qt::NoModifier) return false;
    if (key->key() == Qt::Key_Escape && spec_.escapeId != 0) {
        Press(spec_.escapeId);
        return true;
    }
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
        // A focused button is the preselected one; else the window's own, if it has one.
        auto* focused = qobject_cast<QPushButton*>(QApplication::focusWidget());
        if (focused != nullptr && IdOf(focused) > 0) {
            focused->click();
            return true;
        }
        if (spec_.defaultId != 0) {
            Press(spec_.defaultId);
            return true;
        }
    }
    return false;
}

void QtWindow::SetCaption(std::string_view caption) {
    widget_->setWindowTitle(ToQString(caption));
    caption_->setText(ToQString(caption));
}

int QtWindow::IdOf(const QWidget* w) const {
    for (; w != nullptr && w != widget_.get(); w = w->parentWidget())
        for (const auto& [id, c] : controls_)
            if (c == w) return id;
    return w == widget_.get() ? 0 : -1;
}

void QtWindow::FocusFirst() {
    for (QWidget* c : all_) {
        if (c->focusPolicy() & Qt::TabFocus) {
            c->setFocus(Qt::TabFocusReason);
            return;
        }
    }
}

std::string QtWindow::Text(int id) const {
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
    if (auto* b = qobject_cast<QAbstractButton*>(c)) return ToStdString(WithoutMnemonic(b->text()));
    if (auto* list = qobject_cast<QComboBox*>(c)) return ToStdString(list->currentText());
    return {};
}

void QtWindow::SetText(int id, std::string_view text) {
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
        auto letter = mnemonics_.find(id);
        b->setText(
            WithMnemonic(ToQString(text), letter == mnemonics_.end() ? QString() : letter->second));
    } else if (auto* list = qobject_cast<QComboBox*>(c)) {
        const int index = list->findText(ToQString(text));  // only one of the items can be chosen
        if (index >= 0) list->setCurrentIndex(index);
    }
}

bool QtWindow::Checked(int id) const {
    auto* b = qobject_cast<QAbstractButton*>(Control(id));
    return b != nullptr && b->isCheckable() && b->isChecked();
}

void QtWindow::SetChecked(int id, bool checked) {
    auto* b = qobject_cast<QAbstractButton*>(Control(id));
    if (b == nullptr || !b->isCheckable()) return;
    // Like the platform's check message, this never touches the other radio buttons, and
    // a group may end up with none checked (kinds 6 and 7 have no button).
    const bool exclusive = b->autoExclusive();
    b->setAutoExclusive(false);
    b->setChecked(checked);
    b->setAutoExclusive(exclusive);
}

}  // namespace orvalo
