#include "shell/qt_spool_band.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>

#include "platform_qt/qt_text.h"
#include "windows/alert_buttons.h"

namespace orvalo {

namespace {

constexpr int kSpoolBandTop = 20;
constexpr int kSpoolBandHeight = 30;
constexpr int kSpoolHeight = 70;
constexpr int kSpoolButtonWidth = 130;
constexpr int kSpoolButtonMargin = 10;
constexpr int kScreenMargin = 10;

}  // namespace

std::unique_ptr<QWidget> ShowSpoolBand(std::string_view text, ScreenSize screen,
                                       std::function<void()> onCancel) {
    auto band = std::make_unique<QFrame>(
        nullptr, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    band->setFrameShape(QFrame::Box);
    band->setWindowTitle(ToQString(text));  // not shown, but names the window to the window system
    // While it prints only the band takes input: a click elsewhere would start another command.
    band->setWindowModality(Qt::ApplicationModal);
    band->setGeometry(kScreenMargin, kScreenMargin, screen.width - 2 * kScreenMargin, kSpoolHeight);
    // The text stays centred in the band; the button's room is kept free on both sides. Where
    // that is too narrow for it (a small screen at a desktop scale of 2), it takes all the
    // room left of the button, on two lines if need be.
    const int buttonRoom = kSpoolButtonWidth + 2 * kSpoolButtonMargin;
    auto* label = new QLabel(ToQString(text), band.get());
    label->setAlignment(Qt::AlignCenter);
    const int centredWidth = band->width() - 2 * buttonRoom;
    if (label->fontMetrics().horizontalAdvance(label->text()) <= centredWidth) {
        label->setGeometry(buttonRoom, kSpoolBandTop, centredWidth, kSpoolBandHeight);
    } else {
        label->setWordWrap(true);
        label->setGeometry(kSpoolButtonMargin, kSpoolButtonMargin, band->width() - buttonRoom,
                           kSpoolHeight - 2 * kSpoolButtonMargin);
    }
    // With its letter, as every button has: Alt+D stops the print as Escape does.
    auto* cancel =
        new QPushButton(ToQString(MarkedButtonLabels(kCancelPrintButton).front()), band.get());
    cancel->setGeometry(band->width() - kSpoolButtonWidth - kSpoolButtonMargin, kSpoolBandTop,
                        kSpoolButtonWidth, kSpoolBandHeight);
    QObject::connect(cancel, &QPushButton::clicked, cancel,
                     [onCancel = std::move(onCancel)] { onCancel(); });
    band->show();
    band->activateWindow();  // so that Escape reaches it
    cancel->setFocus();
    return band;
}

}  // namespace orvalo
