#include "shell/qt_controls.h"

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCursor>
#include <QFrame>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionButton>
#include <QValidator>
#include <string>
#include <vector>

#include "platform_qt/qt_text.h"
#include "shell/qt_file_drop.h"
#include "shell/qt_status_line.h"

namespace orvalo {

namespace {

constexpr int kLineEditInnerMargin = 2;  // QLineEdit keeps this much free on either side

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

}  // namespace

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

namespace {

QAccessibleInterface* WindowAccessible(const QString&, QObject* object) {
    auto* w = dynamic_cast<EventWindow*>(object);
    if (w == nullptr) return nullptr;
    return new QAccessibleWidget(w, w->IsDialog() ? QAccessible::Dialog : QAccessible::Window);
}

}  // namespace

EventWindow::EventWindow(std::function<void()> onClose, std::function<bool(QKeyEvent*)> onKey,
                         bool dialog)
    : onClose_(std::move(onClose)), onKey_(std::move(onKey)), dialog_(dialog) {
    static const bool installed = [] {
        QAccessible::installFactory(WindowAccessible);
        return true;
    }();
    (void)installed;
}

void EventWindow::closeEvent(QCloseEvent* event) {
    event->ignore();
    if (onClose_) onClose_();
}

void EventWindow::keyPressEvent(QKeyEvent* event) {
    if (onKey_ && onKey_(event)) {
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

QString WithMnemonic(const QString& text, const QString& letter) {
    QString marked = text;
    marked.replace(QLatin1Char('&'), QStringLiteral("&&"));
    if (letter.isEmpty()) return marked;
    // The letter as written, else the first in the other case.
    qsizetype at = marked.indexOf(letter, 0, Qt::CaseSensitive);
    if (at < 0) at = marked.indexOf(letter, 0, Qt::CaseInsensitive);
    if (at >= 0) marked.insert(at, QLatin1Char('&'));
    return marked;
}

QString WithoutMnemonic(const QString& text) {
    QString plain;
    plain.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == QLatin1Char('&') && i + 1 < text.size()) ++i;
        plain += text[i];
    }
    return plain;
}

int LabelRoom(const QWidget& control) {
    if (const auto* l = qobject_cast<const QLabel*>(&control))
        return l->contentsRect().width() - 2 * l->margin();
    const auto* b = qobject_cast<const QAbstractButton*>(&control);
    if (b == nullptr) return -1;
    QStyleOptionButton option;
    option.initFrom(b);
    option.text = WithoutMnemonic(b->text());
    QStyle::SubElement contents = QStyle::SE_PushButtonContents;
    if (qobject_cast<const QCheckBox*>(b) != nullptr) contents = QStyle::SE_CheckBoxContents;
    if (qobject_cast<const QRadioButton*>(b) != nullptr) contents = QStyle::SE_RadioButtonContents;
    return b->style()->subElementRect(contents, &option, b).width();
}

int LabelTextWidth(const QWidget& control) {
    QString text;
    if (const auto* l = qobject_cast<const QLabel*>(&control))
        text = l->text();
    else if (const auto* b = qobject_cast<const QAbstractButton*>(&control))
        text = WithoutMnemonic(b->text());
    else
        return -1;
    return control.fontMetrics().horizontalAdvance(text);
}

namespace {

QWidget* MakeWidget(const ControlSpec& c, QWidget* parent, int number, const PostEvent& post) {
    const int id = c.id;
    auto notify = [post, number, id](QWidget* w) {
        Event e;
        e.kind = EventKind::Command;
        e.window = number;
        e.controlId = id;
        e.leftClick = true;
        e.clickPoint = PointOn(*w);
        post(e);
    };
    switch (c.kind) {
        case ControlKind::PushButton: {
            auto* b =
                new QPushButton(WithMnemonic(ToQString(c.text), ToQString(c.mnemonic)), parent);
            b->setAutoDefault(false);
            b->setFocusPolicy(Qt::ClickFocus);
            QObject::connect(b, &QPushButton::clicked, b, [b, notify] { notify(b); });
            return b;
        }
        case ControlKind::RadioButton: {
            auto* b =
                new QRadioButton(WithMnemonic(ToQString(c.text), ToQString(c.mnemonic)), parent);
            b->setFocusPolicy(Qt::ClickFocus);
            QObject::connect(b, &QRadioButton::clicked, b, [b, notify] { notify(b); });
            return b;
        }
        case ControlKind::CheckBox: {
            auto* b = new QCheckBox(WithMnemonic(ToQString(c.text), ToQString(c.mnemonic)), parent);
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
        case ControlKind::Status:
            return MakeStatusLine(ToQString(c.text), parent);
        case ControlKind::Edit:
        case ControlKind::EditRight: {
            auto* e = new QLineEdit(parent);
            e->setFrame(false);
            QObject::connect(e, &QLineEdit::textEdited, e, [post, number, id] {
                Event edit;
                edit.kind = EventKind::Command;
                edit.window = number;
                edit.controlId = id;
                post(edit);
            });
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
            // The status line follows what the field holds (a date written twice, a drop
            // taken back with Ctrl+Z): every change is told.
            QObject::connect(m, &QPlainTextEdit::textChanged, m, [post, number, id] {
                Event e;
                e.kind = EventKind::Command;
                e.window = number;
                e.controlId = id;
                post(e);
            });
            AcceptFileDrops(*m, [post, number, id](std::vector<std::string> files) {
                Event e;
                e.kind = EventKind::FileDrop;
                e.window = number;
                e.controlId = id;
                e.files = std::move(files);
                post(e);
            });
            return m;
        }
        case ControlKind::ComboBox: {
            auto* list = new QComboBox(parent);
            list->addItems(ToQString(c.text).split(QLatin1Char('|')));
            list->setFocusPolicy(Qt::ClickFocus);
            list->installEventFilter(new WheelBlocker(list));
            QObject::connect(list, &QComboBox::activated, list, [list, notify] { notify(list); });
            return list;
        }
        case ControlKind::HScrollBar:
        case ControlKind::VScrollBar: {
            const bool horizontal = c.kind == ControlKind::HScrollBar;
            auto* bar = new QScrollBar(horizontal ? Qt::Horizontal : Qt::Vertical, parent);
            bar->setFocusPolicy(Qt::ClickFocus);
            // Qt's scroll bars turn their keys round for the wheel's sake; the horizontal one
            // would take the right arrow key for a step to the left.
            if (horizontal) bar->setInvertedControls(false);
            bar->setContextMenuPolicy(Qt::PreventContextMenu);
            bar->setSingleStep(1);
            bar->setPageStep(kBarPageStep);
            bar->installEventFilter(new WheelBlocker(bar));
            const ScrollOrientation orientation =
                horizontal ? ScrollOrientation::Horizontal : ScrollOrientation::Vertical;
            auto postScroll = [post, number, id, bar, orientation](ScrollAction action,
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
                post(e);
            };
            // The arrow and page keys on a focused bar do what clicks on its arrows and its
            // page area do.
            QObject::connect(
                bar, &QAbstractSlider::actionTriggered, bar, [postScroll, bar](int action) {
                    const ScrollAction a = MapAction(action);
                    if (a == ScrollAction::Other) return;
                    postScroll(a, (QGuiApplication::mouseButtons() & Qt::LeftButton) != 0 ||
                                      bar->hasFocus());
                });
            QObject::connect(bar, &QAbstractSlider::sliderReleased, bar,
                             [postScroll] { postScroll(ScrollAction::ThumbPosition, true); });
            return bar;
        }
    }
    return new QWidget(parent);
}

}  // namespace

QWidget* MakeControl(const ControlSpec& c, QWidget* parent, int number, const PostEvent& post) {
    QWidget* w = MakeWidget(c, parent, number, post);
    // What it does, as a tooltip and for screen readers; a control without a text of its own
    // is named for them.
    w->setToolTip(ToQString(c.tooltip));
    w->setAccessibleDescription(ToQString(c.tooltip));
    if (!c.name.empty()) w->setAccessibleName(ToQString(c.name));
    return w;
}

}  // namespace orvalo
