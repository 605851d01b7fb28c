#include "shell/qt_dialogs.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

#include "document/document.h"
#include "shell/qt_spool_band.h"
#include "windows/alert_buttons.h"
#include "windows/holiday_window.h"
#include "windows/label_fit.h"
#include "windows/main_window.h"
#include "windows/printer_settings_window.h"

namespace orvalo {
namespace {

const char* ClassFor(ControlKind kind) {
    switch (kind) {
        case ControlKind::PushButton:
            return "QPushButton";
        case ControlKind::RadioButton:
            return "QRadioButton";
        case ControlKind::CheckBox:
            return "QCheckBox";
        case ControlKind::Static:
        case ControlKind::Status:
            return "QLabel";
        case ControlKind::Edit:
        case ControlKind::EditRight:
            return "QLineEdit";
        case ControlKind::EditMultiLine:
            return "QPlainTextEdit";
        case ControlKind::HScrollBar:
        case ControlKind::VScrollBar:
            return "QScrollBar";
        case ControlKind::ComboBox:
            return "QComboBox";
    }
    return "";
}

std::string ShownText(QWidget* w) {
    if (auto* l = qobject_cast<QLabel*>(w)) return l->text().toStdString();
    if (auto* b = qobject_cast<QAbstractButton*>(w))
        return WithoutMnemonic(b->text()).toStdString();
    if (auto* e = qobject_cast<QLineEdit*>(w)) return e->text().toStdString();
    if (auto* list = qobject_cast<QComboBox*>(w)) {
        QStringList items;
        for (int i = 0; i < list->count(); ++i) items << list->itemText(i);
        return items.join(QLatin1Char('|')).toStdString();
    }
    return {};
}

void Drain() {
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
}

std::vector<Event> Queued(QtDialogs& dialogs) {
    Drain();
    std::vector<Event> events;
    Event e;
    while (dialogs.TakeQueued(e)) events.push_back(e);
    return events;
}

void Key(QWidget* w, int key, Qt::KeyboardModifiers mods = Qt::NoModifier, QString text = {}) {
    QKeyEvent press(QEvent::KeyPress, key, mods, text);
    QApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, key, mods, text);
    QApplication::sendEvent(w, &release);
}

void TypeText(QWidget* w, const QString& text) {
    for (QChar c : text) Key(w, c.unicode(), Qt::NoModifier, QString(c));
}

void LeftClickAt(QWidget* w, QPoint p) {
    const QPointF local(p);
    const QPointF global(w->mapToGlobal(p));
    QMouseEvent press(QEvent::MouseButtonPress, local, global, Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(w, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, local, global, Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(w, &release);
}

// Every control of the three windows stands where its record says, with its text, class,
// font, mnemonic, tooltip and tab order; the window has its caption, colour and size.
TEST(QtDialogs, BuildsEveryControlAsSpecified) {
    const QRect screenRect = QGuiApplication::primaryScreen()->geometry();
    const ScreenSize screen{screenRect.width(), screenRect.height()};
    WindowSpec holidays = HolidayWindowSpec(screen.width);
    const std::vector<WindowSpec> specs = {
        MainWindowSpec(screen), PrinterSettingsWindowSpec(screen.width, screen.height), holidays};
    for (const WindowSpec& layout : specs) {
        SCOPED_TRACE(layout.caption);
        QtDialogs dialogs;
        dialogs.OpenWindow(layout);
        dialogs.ShowWindow(layout.number);
        QWidget* window = dialogs.WindowWidget(layout.number);
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->windowTitle().toStdString(), layout.caption);
        // The window draws its own caption and border: no window manager may put buttons
        // on a frame of its own.
        EXPECT_TRUE(window->windowFlags() & Qt::FramelessWindowHint);
        for (const Qt::WindowType hint : {Qt::WindowSystemMenuHint, Qt::WindowMinimizeButtonHint,
                                          Qt::WindowMaximizeButtonHint, Qt::WindowCloseButtonHint})
            EXPECT_FALSE(window->windowFlags() & hint) << hint;
        EXPECT_EQ(window->size(), QSize(layout.width, layout.height));
        // Where the record puts it, moved as little as it takes to lie wholly on the screen.
        EXPECT_EQ(window->pos(), QPoint(std::clamp(layout.x, 0, screen.width - layout.width),
                                        std::clamp(layout.y, 0, screen.height - layout.height)));
        QWidget* client = dialogs.ClientWidget(layout.number);
        ASSERT_NE(client, nullptr);
        EXPECT_EQ(client->size(), QSize(layout.width - kFrameWidth, layout.height - kFrameHeight));
        EXPECT_EQ(client->mapTo(window, QPoint(0, 0)),
                  QPoint(kFrameWidth / 2, kFrameHeight - kFrameWidth / 2));
        EXPECT_EQ(client->palette().color(QPalette::Window),
                  QColor(layout.background[0], layout.background[1], layout.background[2]));

        std::vector<QWidget*> made;
        for (QObject* child : client->children())
            if (auto* w = qobject_cast<QWidget*>(child)) made.push_back(w);
        ASSERT_EQ(made.size(), layout.controls.size());
        std::vector<QWidget*> tabStops;
        for (size_t i = 0; i < made.size(); ++i) {
            const ControlSpec& c = layout.controls[i];
            QWidget* w = made[i];
            SCOPED_TRACE("control " + std::to_string(c.id) + " \"" + c.text + "\"");
            EXPECT_STREQ(w->metaObject()->className(), ClassFor(c.kind));
            // A label may take free room beside it on its row (see the next test); every other
            // control stands exactly where its record says.
            const QRect record(c.x, c.y, c.width, c.height);
            if (ShowsLabel(c.kind)) {
                EXPECT_EQ(w->y(), c.y);
                EXPECT_EQ(w->height(), c.height);
                EXPECT_TRUE(w->geometry().intersects(record));
            } else {
                EXPECT_EQ(w->geometry(), record);
            }
            // The window's edge cuts no control: what it shows ends inside the client area.
            EXPECT_LE(w->x() + std::min(w->width(), w->sizeHint().width()), client->width());
            EXPECT_LE(c.y + std::min(c.height, w->sizeHint().height()), client->height());
            EXPECT_EQ(w->font().pixelSize(), layout.fontHeight);
            EXPECT_EQ(w->font().family().toLower().toStdString(), "times new roman");
            EXPECT_EQ(ShownText(w), c.text);
            if (auto* b = qobject_cast<QAbstractButton*>(w)) {
                EXPECT_EQ(b->text(), WithMnemonic(QString::fromStdString(c.text),
                                                  QString::fromStdString(c.mnemonic)));
            }
            // What it does, in its tooltip and for screen readers, and a name for them.
            EXPECT_FALSE(c.tooltip.empty());
            EXPECT_EQ(w->toolTip().toStdString(), c.tooltip);
            EXPECT_EQ(w->accessibleDescription().toStdString(), c.tooltip);
            if (!ShowsLabel(c.kind)) {
                EXPECT_FALSE(w->accessibleName().isEmpty());
            }
            if (c.id != 0) {
                EXPECT_EQ(dialogs.ControlWidget(layout.number, c.id), w);
                EXPECT_TRUE(dialogs.Fields(layout.number)->Has(c.id));
            }
            EXPECT_EQ((w->focusPolicy() & Qt::TabFocus) != 0, c.tabStop);
            if (c.tabStop) tabStops.push_back(w);
        }
        // Tab walks every control but the texts in creation order and comes back to the first.
        ASSERT_FALSE(tabStops.empty());
        QWidget* at = tabStops.front();
        for (size_t i = 1; i <= tabStops.size(); ++i) {
            QWidget* next = at->nextInFocusChain();
            while (!(next->focusPolicy() & Qt::TabFocus)) next = next->nextInFocusChain();
            EXPECT_EQ(next, tabStops[i % tabStops.size()]) << i;
            at = next;
        }
        EXPECT_EQ(QApplication::focusWidget() == nullptr ||
                      QApplication::focusWidget() == tabStops.front(),
                  true);
    }
}

// In every window each label's whole text, measured in the window's real font, fits the
// rectangle it is shown in ("Seitenanzahl" under the copy count, "Monat" before the month and
// "Biorhythmus einbinden" at the border were cut), and no two controls overlap.
TEST(QtDialogs, EveryLabelShowsItsWholeTextAndNoControlsOverlap) {
    const ScreenSize screen{1024, 768};
    const std::vector<WindowSpec> specs = {
        MainWindowSpec(screen), PrinterSettingsWindowSpec(screen.width, screen.height),
        PrinterSettingsWindowSpec(screen.width, screen.height, true),
        HolidayWindowSpec(screen.width)};
    for (const WindowSpec& layout : specs) {
        SCOPED_TRACE(layout.caption);
        QtDialogs dialogs;
        dialogs.OpenWindow(layout);
        dialogs.ShowWindow(layout.number);
        QWidget* client = dialogs.ClientWidget(layout.number);
        ASSERT_NE(client, nullptr);
        std::vector<std::pair<QWidget*, std::string>> shown;
        for (QObject* child : client->children())
            if (auto* w = qobject_cast<QWidget*>(child)) shown.emplace_back(w, ShownText(w));
        for (const auto& [w, text] : shown) {
            const QFontMetrics metrics(w->font());
            EXPECT_EQ(metrics.height(), QFontMetrics(ControlFont(layout.fontHeight)).height());
            const int textWidth = metrics.horizontalAdvance(QString::fromStdString(text));
            int room = -1;
            if (auto* label = qobject_cast<QLabel*>(w)) {
                room = label->contentsRect().width() - 2 * label->margin();
            } else if (qobject_cast<QAbstractButton*>(w) != nullptr) {
                room = LabelRoom(*w);
            }
            if (room >= 0) {
                EXPECT_LE(textWidth, room) << '"' << text << '"';
            }
            EXPECT_TRUE(client->rect().contains(w->geometry())) << '"' << text << '"';
            for (const auto& [other, otherText] : shown) {
                if (other == w) continue;
                EXPECT_FALSE(w->geometry().intersects(other->geometry()))
                    << '"' << text << "\" and \"" << otherText << '"';
            }
        }
    }
}

// The texts the printer settings window's labels take while it is open fit them too: the
// planners' paper and the longest progress of a print (a day planner with its register).
TEST(QtDialogs, PrinterSettingsLabelsFitTheTextsTheyAreGivenLater) {
    namespace ps = printer_settings;
    struct Case {
        int id;
        const char* text;
    };
    const Case cases[] = {
        {ps::kStandardFormat, "Format DIN A5"},
        {ps::kStatus, "Nichts gedruckt"},
        {ps::kStatus, "390. Seite wird gedruckt - 100 %"},
        {ps::kHorizontalShift, "-24 mm"},
        {ps::kVerticalShift, "25 mm"},
    };
    QtDialogs dialogs;
    const WindowSpec layout = PrinterSettingsWindowSpec(1024, 768);
    dialogs.OpenWindow(layout);
    dialogs.ShowWindow(layout.number);
    for (const Case& c : cases) {
        dialogs.Fields(layout.number)->SetText(c.id, c.text);
        QWidget* w = dialogs.ControlWidget(layout.number, c.id);
        ASSERT_NE(w, nullptr) << c.id;
        EXPECT_LE(w->fontMetrics().horizontalAdvance(QString::fromUtf8(c.text)), LabelRoom(*w))
            << c.text;
    }
    // A button given another text keeps its letter.
    EXPECT_EQ(
        qobject_cast<QAbstractButton*>(dialogs.ControlWidget(layout.number, ps::kStandardFormat))
            ->text(),
        QStringLiteral("Format &DIN A5"));
    EXPECT_EQ(dialogs.Fields(layout.number)->Text(ps::kStandardFormat), "Format DIN A5");
}

// The holiday window keeps every control where it always stood; the added ones fit beside
// them inside the grown window without covering anything.
TEST(QtDialogs, HolidayWindowKeepsItsControlsAndFitsTheAddedOnes) {
    struct Placed {
        int id;
        QRect rect;
    };
    std::vector<Placed> kept;
    const int columnX[3] = {10, 180, 370};
    for (int k = 1; k <= 19; ++k)
        kept.push_back({350 + k, QRect(columnX[(k - 1) / 7], 10 + 30 * ((k - 1) % 7),
                                       k == 8 ? 170 : 160, 25)});
    for (int y : {230, 270}) {
        const bool first = y == 230;
        kept.push_back({first ? 391 : 395, QRect(10, y, 20, 20)});
        kept.push_back({first ? 201 : 204, QRect(40, y, 170, 20)});
        kept.push_back({first ? 123 : 127, QRect(240, y, 60, 20)});
        kept.push_back({first ? 202 : 205, QRect(320, y, 40, 20)});
        kept.push_back({first ? 124 : 129, QRect(400, y, 60, 20)});
        kept.push_back({first ? 203 : 206, QRect(470, y, 40, 20)});
    }
    kept.push_back({301, QRect(410, 390, 104, 30)});
    kept.push_back({302, QRect(10, 390, 104, 30)});

    const ScreenSize screen{1024, 768};
    const WindowSpec layout = HolidayWindowSpec(screen.width);
    QtDialogs dialogs;
    dialogs.OpenWindow(layout);
    dialogs.ShowWindow(layout.number);
    // The client area, which holds the controls.
    QWidget* window = dialogs.ClientWidget(layout.number);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->height(), 460 - kFrameHeight);
    EXPECT_GT(window->width(), 545 - kFrameWidth);
    // Still on a screen 1024 pixels wide.
    EXPECT_LE(layout.x + layout.width, screen.width);
    for (const Placed& p : kept) {
        QWidget* w = dialogs.ControlWidget(layout.number, p.id);
        ASSERT_NE(w, nullptr) << p.id;
        EXPECT_EQ(w->geometry(), p.rect) << p.id;
    }
    for (int id : {370, 371, 372, 380, 381, 125})
        EXPECT_NE(dialogs.ControlWidget(layout.number, id), nullptr) << id;
    for (const ControlSpec& a : layout.controls) {
        const QRect ra(a.x, a.y, a.width, a.height);
        EXPECT_TRUE(window->rect().contains(ra)) << a.id << " \"" << a.text << '"';
        for (const ControlSpec& b : layout.controls) {
            if (&a == &b) continue;
            EXPECT_FALSE(ra.intersects(QRect(b.x, b.y, b.width, b.height)))
                << a.id << " \"" << a.text << "\" and " << b.id << " \"" << b.text << '"';
        }
    }
    // The state's texts fit the list.
    auto* list = qobject_cast<QComboBox*>(dialogs.ControlWidget(layout.number, 380));
    ASSERT_NE(list, nullptr);
    for (int i = 0; i < list->count(); ++i) {
        const int textWidth = list->fontMetrics().horizontalAdvance(list->itemText(i));
        EXPECT_LE(textWidth + 30, list->width()) << list->itemText(i).toStdString();
    }
}

// Picking an item is a notification of the list; its text is the chosen item, and a text that
// is no item leaves the choice as it was.
TEST(QtDialogs, ComboBoxTellsThePickAndChoosesOnlyItems) {
    const WindowSpec layout = HolidayWindowSpec(1024);
    QtDialogs dialogs;
    dialogs.OpenWindow(layout);
    dialogs.ShowWindow(layout.number);
    WindowFields& f = *dialogs.Fields(layout.number);
    auto* list = qobject_cast<QComboBox*>(dialogs.ControlWidget(layout.number, 380));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(f.Text(380), "alle (wie bisher)");
    f.SetText(380, "BY Bayern");
    EXPECT_EQ(f.Text(380), "BY Bayern");
    f.SetText(380, "Bayern");
    EXPECT_EQ(f.Text(380), "BY Bayern");
    EXPECT_TRUE(Queued(dialogs).empty());
    list->setFocus();
    Key(list, Qt::Key_Down);
    const std::vector<Event> events = Queued(dialogs);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].window, layout.number);
    EXPECT_EQ(events[0].controlId, 380);
    EXPECT_EQ(f.Text(380), "BE Berlin");
}

TEST(QtDialogs, MainWindowTabsInReadingOrderAndKeepsAnUnshownKind) {
    QtDialogs dialogs;
    dialogs.OpenWindow(MainWindowSpec({1024, 768}));
    std::vector<int> order;
    for (const ControlSpec& c : MainWindowSpec({1024, 768}).controls)
        if (c.tabStop) order.push_back(c.id);
    // The top row, the products column by column, the texts, the pictures month by month, the
    // buttons.
    const std::vector<int> expected = {213, 217, 215, 351, 352, 353, 354, 358, 359, 360, 355,
                                       216, 214, 201, 202, 203, 204, 205, 206, 207, 208, 209,
                                       210, 211, 212, 301, 302, 303, 306, 307, 305};
    EXPECT_EQ(order, expected);

    // Kind 6 has no radio button: none is checked, and reading back keeps "6".
    ParameterTable table;
    table.SetSlot(slot::kCalendarKind, "3");
    FillMainWindow(*dialogs.Fields(window::kMain), table);
    EXPECT_TRUE(dialogs.Fields(window::kMain)->Checked(353));
    table.SetSlot(slot::kCalendarKind, "5");
    FillMainWindow(*dialogs.Fields(window::kMain), table);
    EXPECT_TRUE(dialogs.Fields(window::kMain)->Checked(355));
    table.SetSlot(slot::kCalendarKind, "6");
    FillMainWindow(*dialogs.Fields(window::kMain), table);
    for (int id = 351; id <= 360; ++id) EXPECT_FALSE(dialogs.Fields(window::kMain)->Checked(id));
    ReadMainWindow(*dialogs.Fields(window::kMain), table);
    EXPECT_EQ(table.Slot(slot::kCalendarKind), "6");
    table.SetSlot(slot::kCalendarKind, "");
    FillMainWindow(*dialogs.Fields(window::kMain), table);
    ReadMainWindow(*dialogs.Fields(window::kMain), table);
    EXPECT_EQ(table.Slot(slot::kCalendarKind), "1");
}

TEST(QtDialogs, DayInfoFieldKeepsCrLfAndMakesNewLinesOnlyWithCtrlReturn) {
    QtDialogs dialogs;
    dialogs.OpenWindow(MainWindowSpec({1024, 768}));
    dialogs.ShowWindow(window::kMain);
    WindowFields& f = *dialogs.Fields(window::kMain);
    auto* edit = qobject_cast<QPlainTextEdit*>(dialogs.ControlWidget(window::kMain, 214));
    ASSERT_NE(edit, nullptr);
    f.SetText(214, "1.1. Eins\r\n2.2. Zwei");
    EXPECT_EQ(edit->toPlainText(), QStringLiteral("1.1. Eins\n2.2. Zwei"));
    EXPECT_EQ(f.Text(214), "1.1. Eins\r\n2.2. Zwei");

    f.SetText(214, "");
    edit->setFocus();
    TypeText(edit, QStringLiteral("a"));
    Key(edit, Qt::Key_Return);
    TypeText(edit, QStringLiteral("b"));
    Key(edit, Qt::Key_Return, Qt::ControlModifier);
    TypeText(edit, QStringLiteral("c"));
    Key(edit, Qt::Key_Enter, Qt::ControlModifier | Qt::KeypadModifier);
    TypeText(edit, QStringLiteral("d"));
    EXPECT_EQ(f.Text(214), "ab\r\nc\r\nd");
}

// What a file or the user put into a field comes back from it character for character:
// no-break spaces, tabs and umlauts included.
TEST(QtDialogs, FieldsGiveBackEveryCharacterTheyWereGiven) {
    QtDialogs dialogs;
    dialogs.OpenWindow(MainWindowSpec({1024, 768}));
    WindowFields& f = *dialogs.Fields(window::kMain);
    struct Case {
        int id;
        std::string text;
    };
    const Case cases[] = {
        {214, "3.5 10\u00a0Uhr Zahnarzt"},
        {214, "1.1 Eins\t(Tab)\r\n2.2\u00a0Zwei\r\n"},
        {214, "24.12 Grüße an Jörg \u2013 ß\r\n\r\n31.12 Silvester"},
        {215, "Familienkalender\u00a02027"},
        {216, "Unten\tmit\u00a0Abstand"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        f.SetText(c.id, c.text);
        EXPECT_EQ(f.Text(c.id), c.text);
    }
}

TEST(QtDialogs, YearFieldRefusesTextBeyondItsWidth) {
    QtDialogs dialogs;
    dialogs.OpenWindow(MainWindowSpec({1024, 768}));
    dialogs.ShowWindow(window::kMain);
    auto* year = qobject_cast<QLineEdit*>(dialogs.ControlWidget(window::kMain, 213));
    ASSERT_NE(year, nullptr);
    EXPECT_EQ(year->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
    year->setFocus();
    TypeText(year, QStringLiteral("2025"));
    EXPECT_EQ(year->text(), QStringLiteral("2025"));
    TypeText(year, QStringLiteral("202520252025"));
    const QString kept = year->text();
    EXPECT_LT(kept.size(), 16);
    EXPECT_TRUE(kept.startsWith(QStringLiteral("2025")));
    EXPECT_LE(year->fontMetrics().horizontalAdvance(kept), year->width());
    // A wide field takes the same text whole.
    auto* heading = qobject_cast<QLineEdit*>(dialogs.ControlWidget(window::kMain, 215));
    TypeText(heading, QStringLiteral("2025202520252025202520252025202520252025"));
    EXPECT_EQ(heading->text().size(), 40);
}

TEST(QtDialogs, ButtonClickAndCloseRequestBecomeEvents) {
    QtDialogs dialogs;
    dialogs.OpenWindow(MainWindowSpec({1024, 768}));
    dialogs.ShowWindow(window::kMain);
    Queued(dialogs);
    qobject_cast<QPushButton*>(dialogs.ControlWidget(window::kMain, 305))->click();
    auto* radio = qobject_cast<QRadioButton*>(dialogs.ControlWidget(window::kMain, 352));
    radio->click();
    dialogs.WindowWidget(window::kMain)->close();
    const std::vector<Event> events = Queued(dialogs);
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].kind, EventKind::Command);
    EXPECT_EQ(events[0].window, window::kMain);
    EXPECT_EQ(events[0].controlId, 305);
    EXPECT_EQ(events[1].controlId, 352);
    EXPECT_TRUE(radio->isChecked());
    // The close box is "Ende" with its question.
    EXPECT_EQ(events[2].kind, EventKind::Command);
    EXPECT_EQ(events[2].controlId, main_window::kEnd);
    EXPECT_TRUE(dialogs.WindowWidget(window::kMain)->isVisible());  // the close was refused
}

TEST(QtDialogs, OneClickOnAnAlignmentArrowIsOneStep) {
    namespace ps = printer_settings;
    QtDialogs dialogs;
    dialogs.OpenWindow(PrinterSettingsWindowSpec(1024, 768));
    dialogs.ShowWindow(ps::kWindowNumber);
    dialogs.SetScrollRange(ps::kWindowNumber, ps::kHorizontalBar, 1, 50);
    dialogs.SetScrollPos(ps::kWindowNumber, ps::kHorizontalBar, 25);
    dialogs.SetScrollRange(ps::kWindowNumber, ps::kVerticalBar, 1, 50);
    dialogs.SetScrollPos(ps::kWindowNumber, ps::kVerticalBar, 25);
    Queued(dialogs);

    struct Case {
        int bar;
        std::function<QPoint(QWidget*)> where;
        ScrollAction action;
    };
    const Case cases[] = {
        {ps::kHorizontalBar, [](QWidget* w) { return QPoint(w->width() - 4, w->height() / 2); },
         ScrollAction::LineDown},
        {ps::kHorizontalBar, [](QWidget* w) { return QPoint(3, w->height() / 2); },
         ScrollAction::LineUp},
        {ps::kVerticalBar, [](QWidget* w) { return QPoint(w->width() / 2, w->height() - 4); },
         ScrollAction::LineDown},
        {ps::kVerticalBar, [](QWidget* w) { return QPoint(w->width() / 2, w->height() - 25); },
         ScrollAction::PageDown},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bar);
        QWidget* bar = dialogs.ControlWidget(ps::kWindowNumber, c.bar);
        LeftClickAt(bar, c.where(bar));
        const std::vector<Event> events = Queued(dialogs);
        ASSERT_EQ(events.size(), 1u);
        const Event& e = events[0];
        EXPECT_EQ(e.kind, EventKind::Scroll);
        EXPECT_EQ(e.window, ps::kWindowNumber);
        EXPECT_EQ(e.action, c.action);
        EXPECT_EQ(e.orientation, c.bar == ps::kHorizontalBar ? ScrollOrientation::Horizontal
                                                             : ScrollOrientation::Vertical);
        EXPECT_EQ(dialogs.WindowFromPoint(e.clickPoint), (ControlRef{ps::kWindowNumber, c.bar}));
    }
    // The wheel does not move them.
    QWidget* bar = dialogs.ControlWidget(ps::kWindowNumber, ps::kVerticalBar);
    const int before = dialogs.ScrollPos(ps::kWindowNumber, ps::kVerticalBar);
    QWheelEvent wheel(QPointF(5, 5), QPointF(bar->mapToGlobal(QPoint(5, 5))), QPoint(),
                      QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(bar, &wheel);
    EXPECT_TRUE(Queued(dialogs).empty());
    EXPECT_EQ(dialogs.ScrollPos(ps::kWindowNumber, ps::kVerticalBar), before);

    // The keys on a focused bar are clicks on its arrows and its page area.
    struct KeyCase {
        int bar;
        int key;
        ScrollAction action;
    };
    const KeyCase keys[] = {{ps::kHorizontalBar, Qt::Key_Right, ScrollAction::LineDown},
                            {ps::kHorizontalBar, Qt::Key_Left, ScrollAction::LineUp},
                            {ps::kVerticalBar, Qt::Key_Down, ScrollAction::LineDown},
                            {ps::kVerticalBar, Qt::Key_PageUp, ScrollAction::PageUp}};
    for (const KeyCase& k : keys) {
        SCOPED_TRACE(k.key);
        QWidget* focused = dialogs.ControlWidget(ps::kWindowNumber, k.bar);
        focused->setFocus(Qt::TabFocusReason);
        QCoreApplication::processEvents();
        Key(focused, k.key);
        const std::vector<Event> events = Queued(dialogs);
        ASSERT_EQ(events.size(), 1u);
        EXPECT_EQ(events[0].action, k.action);
        EXPECT_TRUE(events[0].leftClick);
        EXPECT_EQ(dialogs.WindowFromPoint(events[0].clickPoint),
                  (ControlRef{ps::kWindowNumber, k.bar}));
    }
}

TEST(QtDialogs, AlertShowsItsButtonsAndReturnsThePressedOne) {
    QtDialogs dialogs;
    std::vector<std::string> labels;
    std::string text, defaultLabel;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        text = box->text().toStdString();
        for (QAbstractButton* b : box->buttons()) labels.push_back(b->text().toStdString());
        if (box->defaultButton()) defaultLabel = box->defaultButton()->text().toStdString();
        for (QAbstractButton* b : box->buttons())
            if (b->text() == QStringLiteral("&Daten speichern")) b->click();
    });
    const int answer = dialogs.Alert(AlertKind::Exclamation, "Programm beenden?|Wirklich?", 1,
                                     " Ende | Abbruch|Daten speichern");
    EXPECT_EQ(answer, 3);
    EXPECT_EQ(text, "Programm beenden?\nWirklich?");
    std::sort(labels.begin(), labels.end());
    // Each button with a key letter of its own.
    EXPECT_EQ(labels, (std::vector<std::string>{" &Abbruch", " &Ende ", "&Daten speichern"}));
    EXPECT_EQ(defaultLabel, " &Ende ");
}

// Escape and the title bar's close button answer an alert as its cancelling button does; an
// alert without one stays open until one of its buttons is pressed.
TEST(QtDialogs, AlertTakesEscapeAndItsCloseButtonAsItsCancellingButton) {
    enum class Way { Escape, Close };
    struct Case {
        const char* buttons;
        Way way;
        int answer;  // 1 when the alert is still open afterwards and its first button pressed
    };
    const Case cases[] = {
        {" Ende | Abbruch|Daten speichern", Way::Escape, 2},
        {" Ende | Abbruch|Daten speichern", Way::Close, 2},
        {"Speichern|Verwerfen|Abbrechen", Way::Escape, 3},
        {"Ja|Nein", Way::Close, 2},
        {"Ok", Way::Escape, 1},
        {"Ok", Way::Close, 1},
        // No button takes the question back: Escape and closing leave the alert open.
        {"Laden|Speichern", Way::Escape, 1},
        {"Laden|Speichern", Way::Close, 1},
    };
    for (const Case& c : cases) {
        QtDialogs dialogs;
        bool stillOpen = false;
        QObject iteration;  // ends the timers below with this case
        QTimer::singleShot(0, &iteration, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            if (c.way == Way::Escape)
                Key(box, Qt::Key_Escape);
            else
                box->close();
            // Escape's animated click lands a tenth of a second later, or later on a busy
            // machine: an alert that should close is given plenty of time before it counts as
            // still open; one that should stay open is looked at well after that tenth.
            const bool shouldClose = CancellingButton(c.buttons) != 0;
            QTimer::singleShot(shouldClose ? 10000 : 400, &iteration, [&] {
                auto* still = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                if (still == nullptr) return;
                stillOpen = true;
                still->defaultButton()->click();
            });
        });
        const int answer = dialogs.Alert(AlertKind::Question, "Programm beenden?", 1, c.buttons);
        EXPECT_EQ(answer, c.answer) << c.buttons;
        EXPECT_EQ(stillOpen, CancellingButton(c.buttons) == 0) << c.buttons;
    }
}

TEST(QtDialogs, FileSelectorHasItsCaptionAndOnlyTheMask) {
    QtDialogs dialogs;
    QStringList filters;
    QString title;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        title = dialog->windowTitle();
        filters = dialog->nameFilters();
        dialog->selectFile(QStringLiteral("/tmp/gibt-es-nicht.kal"));
        QMetaObject::invokeMethod(dialog, "accept", Qt::DirectConnection);
    });
    const std::string chosen = dialogs.FileSelector("*.kal", "", FileSelectorPurpose::Open);
    EXPECT_EQ(title, QStringLiteral("Fileselect"));
    EXPECT_EQ(filters, QStringList{QStringLiteral("*.kal")});
    EXPECT_EQ(chosen, "/tmp/gibt-es-nicht.kal");  // a name that does not exist may be typed
}

// Qt's own texts are German, and saving shows "Speichern" on the selector's button. A typed
// pattern is no file name: the selector stays open until a name is typed.
TEST(QtDialogs, FileSelectorIsGermanAndTakesNoPattern) {
    QtDialogs dialogs;
    if (!dialogs.GermanQtTextsLoaded())
        GTEST_FAIL() << "qtbase_de.qm not found (qt6-translations-l10n, scripts/install-deps.sh)";
    struct Case {
        FileSelectorPurpose purpose;
        QString button;
    };
    for (const Case& c : {Case{FileSelectorPurpose::Open, QStringLiteral("Öffnen")},
                          Case{FileSelectorPurpose::Save, QStringLiteral("Speichern")}}) {
        SCOPED_TRACE(c.button.toStdString());
        QString button, cancel;
        bool openAfterPattern = false;
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            for (QPushButton* b : dialog->findChildren<QPushButton*>()) {
                const QString text = b->text().remove(QLatin1Char('&'));
                if (text == c.button) button = text;
                if (text == QStringLiteral("Abbrechen")) cancel = text;
            }
            dialog->selectFile(QStringLiteral("*.kal"));
            QMetaObject::invokeMethod(dialog, "accept", Qt::DirectConnection);
            openAfterPattern = dialog->isVisible();
            dialog->selectFile(QStringLiteral("/tmp/familie.kal"));
            QMetaObject::invokeMethod(dialog, "accept", Qt::DirectConnection);
        });
        const std::string chosen = dialogs.FileSelector("*.kal", "", c.purpose);
        EXPECT_EQ(button, c.button);
        EXPECT_EQ(cancel, QStringLiteral("Abbrechen"));
        EXPECT_TRUE(openAfterPattern);
        EXPECT_EQ(chosen, "/tmp/familie.kal");
    }
}

// The fields' context menu speaks German too.
TEST(QtDialogs, FieldContextMenuIsGerman) {
    QtDialogs dialogs;
    if (!dialogs.GermanQtTextsLoaded())
        GTEST_FAIL() << "qtbase_de.qm not found (qt6-translations-l10n, scripts/install-deps.sh)";
    dialogs.OpenWindow(MainWindowSpec({1024, 768}));
    auto* field =
        qobject_cast<QLineEdit*>(dialogs.ControlWidget(window::kMain, main_window::kHeadingField));
    ASSERT_NE(field, nullptr);
    std::unique_ptr<QMenu> menu(field->createStandardContextMenu());
    QStringList texts;
    for (QAction* a : menu->actions())
        if (!a->isSeparator())
            texts << a->text().remove(QLatin1Char('&')).section(QLatin1Char('\t'), 0, 0);
    for (const char* wanted : {"Rückgängig", "Einfügen", "Alles auswählen"})
        EXPECT_TRUE(texts.contains(QString::fromUtf8(wanted)))
            << wanted << ": " << texts.join(", ").toStdString();
}

// Statics keep their text on one line: " mm" once wrapped out of the 50-pixel shift fields.
TEST(QtDialogs, StaticsNeverWrapAndTheLongestShiftFits) {
    QtDialogs dialogs;
    const WindowSpec layout = PrinterSettingsWindowSpec(1024, 768);
    dialogs.OpenWindow(layout);
    dialogs.ShowWindow(layout.number);
    for (const ControlSpec& c : layout.controls) {
        if (c.kind != ControlKind::Static) continue;
        auto* label = qobject_cast<QLabel*>(dialogs.ControlWidget(layout.number, c.id));
        if (label == nullptr) continue;
        EXPECT_FALSE(label->wordWrap()) << c.id;
    }
    auto* shift = qobject_cast<QLabel*>(
        dialogs.ControlWidget(layout.number, printer_settings::kHorizontalShift));
    ASSERT_NE(shift, nullptr);
    for (const char* text : {"-24 mm", "-10 mm", "25 mm"}) {
        shift->setText(QString::fromUtf8(text));
        EXPECT_LE(shift->fontMetrics().horizontalAdvance(shift->text()),
                  shift->contentsRect().width())
            << text;
    }
}

TEST(QtDialogs, DrawingWindowSurfaceHasTheScreenResolution) {
    QtDialogs dialogs;
    dialogs.OpenDrawingWindow({window::kPreview, 10, 10, 540, 748, "Orvalo Planer 1.02"});
    ASSERT_TRUE(dialogs.DrawingWindowOpen(window::kPreview));
    dialogs.SetDrawingScrollRange(window::kPreview, ScrollOrientation::Vertical, 0, 400);
    dialogs.SetDrawingScrollPos(window::kPreview, ScrollOrientation::Vertical, 500);
    EXPECT_EQ(dialogs.DrawingScrollPos(window::kPreview, ScrollOrientation::Vertical), 400);
    std::unique_ptr<PageCanvas> canvas = dialogs.BeginRedraw(window::kPreview);
    ASSERT_NE(canvas, nullptr);
    const DeviceInfo d = canvas->Device();
    EXPECT_GT(d.widthPx, 400);
    EXPECT_NEAR(d.widthPx / d.widthMm, d.logPixelsX / 25.4, 0.01);
    canvas->SetColour(255, 0, 0);
    canvas->SetFill(fill::kSolid);
    canvas->DrawFilledBox(0, 0, 50, 50);
    canvas.reset();
    dialogs.EndRedraw(window::kPreview);
    const QImage shown = dialogs.WindowWidget(window::kPreview)->grab().toImage();
    EXPECT_EQ(QColor(shown.pixel(10, 10)), QColor(255, 0, 0));
    EXPECT_EQ(QColor(shown.pixel(200, 200)), QColor(255, 255, 255));
    dialogs.CloseDrawingWindow(window::kPreview);
    EXPECT_FALSE(dialogs.DrawingWindowOpen(window::kPreview));
}

// Uncovering or restoring shows Qt's stored copy without a paint; the preview must still be
// asked to redraw from the latest input. The exposure of the freshly drawn window asks nothing.
TEST(QtDialogs, UncoveredDrawingWindowAsksForARepaint) {
    QtDialogs dialogs;
    dialogs.OpenDrawingWindow({window::kPreview, 10, 10, 540, 748, "Orvalo Planer 1.02"});
    std::unique_ptr<PageCanvas> canvas = dialogs.BeginRedraw(window::kPreview);
    ASSERT_NE(canvas, nullptr);
    canvas.reset();
    dialogs.EndRedraw(window::kPreview);
    auto repaints = [&dialogs] {
        const std::vector<Event> events = Queued(dialogs);
        return std::count_if(events.begin(), events.end(), [](const Event& e) {
            return e.kind == EventKind::Repaint && e.window == window::kPreview;
        });
    };
    EXPECT_EQ(repaints(), 0);

    QWindow* handle = dialogs.WindowWidget(window::kPreview)->windowHandle();
    ASSERT_NE(handle, nullptr);
    ASSERT_TRUE(handle->isExposed());
    const QRect uncovered(0, 0, 200, 100);
    for (int i = 0; i < 2; ++i) {  // several rectangles of one uncovering: one request
        QExposeEvent expose{QRegion(uncovered)};
        QCoreApplication::sendEvent(handle, &expose);
    }
    EXPECT_EQ(repaints(), 1);
    dialogs.CloseDrawingWindow(window::kPreview);
}

// The box of an alert inside a redraw covers the preview and uncovers it when it closes;
// neither asks for another redraw, or a redraw that alerts would start itself again. The
// user's next input makes uncovering count again.
TEST(QtDialogs, AlertInsideARedrawLeavesNoRepaintBehind) {
    QtDialogs dialogs;
    dialogs.OpenDrawingWindow({window::kPreview, 10, 10, 540, 748, "Orvalo Planer 1.02"});
    QWindow* handle = dialogs.WindowWidget(window::kPreview)->windowHandle();
    ASSERT_NE(handle, nullptr);
    auto expose = [handle] {
        QExposeEvent e{QRegion(0, 0, 200, 100)};
        QCoreApplication::sendEvent(handle, &e);
    };
    auto repaints = [&dialogs] {
        const std::vector<Event> events = Queued(dialogs);
        return std::count_if(events.begin(), events.end(),
                             [](const Event& e) { return e.kind == EventKind::Repaint; });
    };
    expose();  // the first exposure of the new window
    std::unique_ptr<PageCanvas> canvas = dialogs.BeginRedraw(window::kPreview);
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        expose();
        box->buttons().front()->click();
    });
    dialogs.Alert(AlertKind::Exclamation, "bilder/fehlt.bmp konnte nicht gefunden werden!", 1,
                  " Ok ");
    expose();  // the closed box uncovers the window
    canvas.reset();
    dialogs.EndRedraw(window::kPreview);
    expose();
    EXPECT_EQ(repaints(), 0);
    Key(dialogs.WindowWidget(window::kPreview), Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    expose();
    EXPECT_EQ(repaints(), 1);
    dialogs.CloseDrawingWindow(window::kPreview);
}

// The band's text shows whole beside its button, on a wide screen and on a 1024 × 768 one at a
// desktop scale of 2 (512 × 384 for the program).
TEST(QtDialogs, SpoolBandShowsItsWholeTextBesideTheButton) {
    const QString text =
        QStringLiteral("Die Daten werden zum Druckermanager geleitet - bitte warten Sie!");
    for (const ScreenSize screen : {ScreenSize{1600, 1000}, ScreenSize{512, 384}}) {
        std::unique_ptr<QWidget> band = ShowSpoolBand(text.toStdString(), screen, [] {});
        QLabel* label = band->findChild<QLabel*>();
        QPushButton* button = band->findChild<QPushButton*>();
        ASSERT_NE(label, nullptr);
        ASSERT_NE(button, nullptr);
        EXPECT_LE(band->geometry().right(), screen.width) << screen.width;
        EXPECT_TRUE(band->rect().contains(label->geometry())) << screen.width;
        EXPECT_FALSE(label->geometry().intersects(button->geometry())) << screen.width;
        const int needed = label->wordWrap() ? label->heightForWidth(label->width())
                                             : label->fontMetrics().height();
        EXPECT_LE(needed, label->height()) << screen.width;
        if (!label->wordWrap()) {
            EXPECT_LE(label->fontMetrics().horizontalAdvance(text), label->width());
        }
    }
}

// While a spool job is open its band offers "Druck abbrechen"; the button and Escape each
// ask once, and the band alone takes input.
TEST(QtDialogs, SpoolWindowCancelsByItsButtonAndByEscape) {
    QtDialogs dialogs;
    EXPECT_FALSE(dialogs.TakePrintCancel());
    dialogs.ShowSpoolWindow(true,
                            "Die Daten werden zum Druckermanager geleitet - bitte warten Sie!");
    QWidget* band = QApplication::activeModalWidget();
    ASSERT_NE(band, nullptr);
    EXPECT_EQ(band->geometry().topLeft(), QPoint(10, 10));
    EXPECT_EQ(band->height(), 70);
    QPushButton* button = nullptr;
    for (QPushButton* b : band->findChildren<QPushButton*>())
        if (b->text() == QStringLiteral("&Druck abbrechen")) button = b;
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(band->geometry().contains(button->mapToGlobal(button->rect().center())));
    EXPECT_FALSE(dialogs.TakePrintCancel());
    button->click();
    EXPECT_TRUE(dialogs.TakePrintCancel());
    EXPECT_FALSE(dialogs.TakePrintCancel());
    Key(button, Qt::Key_Escape);
    EXPECT_TRUE(dialogs.TakePrintCancel());
    // A restart of the spool job keeps the band, with its button where the user aims, and a
    // press made just before it.
    dialogs.ShowSpoolWindow(false, "");
    dialogs.ShowSpoolWindow(true,
                            "Die Daten werden zum Druckermanager geleitet - bitte warten Sie!");
    EXPECT_EQ(QApplication::activeModalWidget(), band);
    button->click();
    dialogs.ShowSpoolWindow(false, "");
    dialogs.ShowSpoolWindow(true,
                            "Die Daten werden zum Druckermanager geleitet - bitte warten Sie!");
    EXPECT_EQ(QApplication::activeModalWidget(), band);
    EXPECT_TRUE(dialogs.TakePrintCancel());
    // At the print's end the band goes once the event loop runs, and the next print starts
    // with no press left over.
    Key(button, Qt::Key_Escape);
    dialogs.ShowSpoolWindow(false, "");
    QCoreApplication::processEvents();
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    dialogs.ShowSpoolWindow(true,
                            "Die Daten werden zum Druckermanager geleitet - bitte warten Sie!");
    EXPECT_FALSE(dialogs.TakePrintCancel());
    dialogs.ShowSpoolWindow(false, "");
    QCoreApplication::processEvents();
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

}  // namespace
}  // namespace orvalo
