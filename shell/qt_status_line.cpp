#include "shell/qt_status_line.h"

#include <QFontMetrics>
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
        const QString shown = ShortenedStatusText(fontMetrics(), text(), room.width());
        // The tooltip follows the text: whole where the line had to shorten it.
        const QString tip = shown == text() ? QString() : text();
        if (toolTip() != tip) setToolTip(tip);
        style()->drawItemText(&painter, room, static_cast<int>(alignment()), palette(), isEnabled(),
                              shown, foregroundRole());
    }
};

}  // namespace

QString ShortenedStatusText(const QFontMetrics& metrics, const QString& text, int width) {
    if (metrics.horizontalAdvance(text) <= width) return text;
    // A path's last part is what tells one PDF from another: the folders give way first.
    const qsizetype slash = text.lastIndexOf(QLatin1Char('/'));
    if (slash > 0) {
        const QString name = text.mid(slash);
        const int room = width - metrics.horizontalAdvance(name);
        const QString head = metrics.elidedText(text.left(slash), Qt::ElideRight, room);
        if (room > 0 && !head.isEmpty()) return head + name;
    }
    return metrics.elidedText(text, Qt::ElideMiddle, width);
}

QWidget* MakeStatusLine(const QString& text, QWidget* parent) {
    return new StatusLine(text, parent);
}

}  // namespace orvalo
