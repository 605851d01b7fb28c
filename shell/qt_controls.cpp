#include "shell/qt_controls.h"

#include <QAbstractButton>
#include <QAbstractSlider>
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

void EventWindow::closeEvent(QCloseEvent* event) {
    event->ignore();
    if (onClose_) onClose_();
}

int LabelRoom(const QWidget& control) {
    if (const auto* l = qobject_cast<const QLabel*>(&control))
        return l->contentsRect().width() - 2 * l->margin();
    const auto* b = qobject_cast<const QAbstractButton*>(&control);
    if (b == nullptr) return -1;
    QStyleOptionButton option;
    option.initFrom(b);
    option.text = b->text();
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
        text = b->text();
    else
        return -1;
    return control.fontMetrics().horizontalAdvance(text);
}

QWidget* MakeControl(const ControlSpec& c, QWidget* parent, int number, const PostEvent& post) {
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
        case ControlKind::Status:
            return MakeStatusLine(ToQString(c.text), parent);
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
            bar->setFocusPolicy(Qt::NoFocus);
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
            QObject::connect(bar, &QAbstractSlider::actionTriggered, bar, [postScroll](int action) {
                const ScrollAction a = MapAction(action);
                if (a == ScrollAction::Other) return;
                postScroll(a, (QGuiApplication::mouseButtons() & Qt::LeftButton) != 0);
            });
            QObject::connect(bar, &QAbstractSlider::sliderReleased, bar,
                             [postScroll] { postScroll(ScrollAction::ThumbPosition, true); });
            return bar;
        }
    }
    return new QWidget(parent);
}

}  // namespace orvalo
