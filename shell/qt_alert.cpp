#include "shell/qt_alert.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <string>
#include <vector>

#include "platform_qt/qt_text.h"
#include "windows/alert_buttons.h"

namespace orvalo {

int RunAlert(AlertKind kind, std::string_view text, int defaultButton, std::string_view buttons) {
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
    // Each with a key of its own, so Alt and its letter answer the box.
    for (const std::string& label : MarkedButtonLabels(buttons))
        added.push_back(box.addButton(ToQString(label), QMessageBox::AcceptRole));
    const auto count = static_cast<int>(added.size());
    if (defaultButton >= 1 && defaultButton <= count)
        box.setDefaultButton(added[static_cast<size_t>(defaultButton - 1)]);
    // Without an escape button the box ignores Escape and its close button.
    const int cancelling = CancellingButton(buttons);
    if (cancelling >= 1 && cancelling <= count)
        box.setEscapeButton(added[static_cast<size_t>(cancelling - 1)]);
    // Modal until one of the buttons is pressed.
    QAbstractButton* pressed = nullptr;
    while (pressed == nullptr) {
        box.exec();
        pressed = box.clickedButton();
    }
    // The uncovering by the closed box arrives while the caller still mutes exposures.
    box.hide();
    QGuiApplication::sync();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    for (size_t i = 0; i < added.size(); ++i)
        if (added[i] == pressed) return static_cast<int>(i) + 1;
    return defaultButton;
}

}  // namespace orvalo
