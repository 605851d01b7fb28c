#include <gtest/gtest.h>

#include <QLabel>
#include <QPlainTextEdit>
#include <QTextCursor>

#include "platform_qt/qt_text.h"
#include "shell/qt_dialogs.h"
#include "shell/qt_file_drop.h"
#include "shell/qt_status_line.h"
#include "windows/main_window.h"
#include "windows/printer_settings_window.h"

namespace orvalo {
namespace {

namespace ps = printer_settings;

// A path too long for the status field is shortened in its middle, so the start of the text
// and the file's name stay readable; the whole text is its tooltip and what the program reads.
TEST(StatusLine, ALongTextIsShortenedInTheMiddleAndWholeInItsTooltip) {
    QtDialogs dialogs;
    dialogs.OpenWindow(PrinterSettingsWindowSpec(1024, 768));
    dialogs.ShowWindow(ps::kWindowNumber);
    auto* status = qobject_cast<QLabel*>(dialogs.ControlWidget(ps::kWindowNumber, ps::kStatus));
    ASSERT_NE(status, nullptr);
    const std::string whole =
        "Gedruckt in /home/anna/Dokumente/Kalender/2027/familie2027-wandkalender.pdf";
    dialogs.Fields(ps::kWindowNumber)->SetText(ps::kStatus, whole);
    status->grab();  // paints it
    EXPECT_EQ(dialogs.Fields(ps::kWindowNumber)->Text(ps::kStatus), whole);
    EXPECT_EQ(ToStdString(status->toolTip()), whole);
    EXPECT_GT(status->fontMetrics().horizontalAdvance(ToQString(whole)),
              status->contentsRect().width());

    // The folders give way and the file's name stays whole, so one PDF is told from another.
    const int width = status->contentsRect().width();
    const QString shown = ShortenedStatusText(status->fontMetrics(), ToQString(whole), width);
    EXPECT_TRUE(shown.endsWith(QStringLiteral("/familie2027-wandkalender.pdf")))
        << ToStdString(shown);
    EXPECT_TRUE(shown.contains(QChar(0x2026))) << ToStdString(shown);
    EXPECT_LE(status->fontMetrics().horizontalAdvance(shown), width);
    // A name too long to stand alone is shortened in its middle like any text.
    const QString longName = QStringLiteral("Gedruckt in /tmp/") + QString(200, QLatin1Char('x')) +
                             QStringLiteral(".pdf");
    const QString cut = ShortenedStatusText(status->fontMetrics(), longName, width);
    EXPECT_TRUE(cut.startsWith(QStringLiteral("Gedruckt"))) << ToStdString(cut);
    EXPECT_TRUE(cut.endsWith(QStringLiteral("x.pdf"))) << ToStdString(cut);
    EXPECT_LE(status->fontMetrics().horizontalAdvance(cut), width);

    // A text that fits needs no tooltip.
    dialogs.Fields(ps::kWindowNumber)->SetText(ps::kStatus, "3 Seiten gedruckt");
    status->grab();
    EXPECT_TRUE(status->toolTip().isEmpty());
}

// A drop replaces only what changed, as one step of the field's undo history: one undo gives
// the text typed before it back, and the field shows the first line the drop changed.
TEST(StatusLine, ADropIsOneUndoStepAndItsFirstLineIsShown) {
    QtDialogs dialogs;
    dialogs.OpenWindow(MainWindowSpec({1024, 768}));
    dialogs.ShowWindow(window::kMain);
    auto* field = qobject_cast<QPlainTextEdit*>(
        dialogs.ControlWidget(window::kMain, main_window::kDayInfoField));
    ASSERT_NE(field, nullptr);
    std::string typed;
    for (int day = 1; day <= 20; ++day) typed += std::to_string(day) + ".1 Tag\r\n";
    typed += "3.5 Zahnarzt";
    field->setPlainText(ToQString(typed).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    field->moveCursor(QTextCursor::Start);
    const std::string dropped = "1.1 Tag; Neujahr\r\n" + typed.substr(typed.find("\r\n") + 2) +
                                "\r\n24.12. Heiligabend\r\n31.12. Silvester";
    dialogs.ReplaceFieldText(window::kMain, main_window::kDayInfoField, dropped, 0);
    EXPECT_EQ(dialogs.Fields(window::kMain)->Text(main_window::kDayInfoField), dropped);
    EXPECT_EQ(field->textCursor().blockNumber(), 0);

    dialogs.ReplaceFieldText(window::kMain, main_window::kDayInfoField,
                             dropped + "\r\n1.6. Kindertag", 23);
    EXPECT_EQ(field->textCursor().blockNumber(), 23);
    field->undo();
    EXPECT_EQ(dialogs.Fields(window::kMain)->Text(main_window::kDayInfoField), dropped);
    field->undo();
    EXPECT_EQ(dialogs.Fields(window::kMain)->Text(main_window::kDayInfoField), typed);
}

}  // namespace
}  // namespace orvalo
