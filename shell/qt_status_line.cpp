#include "shell/qt_status_line.h"

#include <QLabel>
#include <QPaintEvent>
#include <QPainter>
#include <QStyle>

namespace orvalo {

namespace {

class StatusLine final : public QLabel {
  public:
    StatusLine(const QString& text, QWidget* parent) : QLabel(text, parent) {
        setTextFormat(Qt::PlainText);
        setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        setWordWrap(false);
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        const QRect room = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
        const QString shown = fontMetrics().elidedText(text(), Qt::ElideMiddle, room.width());
        // The tooltip follows the text: whole where the line had to shorten it.
        const QString tip = shown == text() ? QString() : text();
        if (toolTip() != tip) setToolTip(tip);
        style()->drawItemText(&painter, room, static_cast<int>(alignment()), palette(), isEnabled(),
                              shown, foregroundRole());
    }
};

}  // namespace

QWidget* MakeStatusLine(const QString& text, QWidget* parent) {
    return new StatusLine(text, parent);
}

}  // namespace orvalo
