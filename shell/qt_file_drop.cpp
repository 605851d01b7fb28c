#include "shell/qt_file_drop.h"

#include <QAbstractScrollArea>
#include <QDropEvent>
#include <QEvent>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextCursor>
#include <QUrl>

#include "platform_qt/qt_text.h"

namespace orvalo {

namespace {

std::vector<std::string> LocalFiles(const QMimeData* mime) {
    std::vector<std::string> files;
    if (mime == nullptr || !mime->hasUrls()) return files;
    for (const QUrl& url : mime->urls())
        if (url.isLocalFile()) files.push_back(ToStdString(url.toLocalFile()));
    return files;
}

// On the viewport, where a scroll area receives its drops.
class FileDropFilter final : public QObject {
  public:
    FileDropFilter(QObject* parent, std::function<void(std::vector<std::string>)> onDrop)
        : QObject(parent), onDrop_(std::move(onDrop)) {}

    bool eventFilter(QObject*, QEvent* event) override {
        const QEvent::Type type = event->type();
        if (type != QEvent::DragEnter && type != QEvent::DragMove && type != QEvent::Drop)
            return false;
        auto* drop = static_cast<QDropEvent*>(event);
        std::vector<std::string> files = LocalFiles(drop->mimeData());
        if (files.empty()) return false;
        drop->acceptProposedAction();
        if (type == QEvent::Drop && onDrop_) onDrop_(std::move(files));
        return true;
    }

  private:
    std::function<void(std::vector<std::string>)> onDrop_;
};

}  // namespace

void ReplaceUndoably(QPlainTextEdit& field, const QString& wanted, int showLine) {
    QString text = wanted;
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    const QString old = field.toPlainText();
    // Only what differs is replaced, so the undo step holds the drop and nothing else.
    qsizetype head = 0;
    const qsizetype shorter = std::min(old.size(), text.size());
    while (head < shorter && old[head] == text[head]) ++head;
    qsizetype tail = 0;
    while (tail < shorter - head && old[old.size() - 1 - tail] == text[text.size() - 1 - tail])
        ++tail;
    if (head != old.size() || head != text.size()) {
        QTextCursor edit(field.document());
        edit.beginEditBlock();
        edit.setPosition(static_cast<int>(head));
        edit.setPosition(static_cast<int>(old.size() - tail), QTextCursor::KeepAnchor);
        edit.insertText(text.mid(head, text.size() - head - tail));
        edit.endEditBlock();
    }
    const QTextBlock line = field.document()->findBlockByNumber(std::max(showLine, 0));
    if (line.isValid()) {
        QTextCursor at(line);
        field.setTextCursor(at);
        field.ensureCursorVisible();
    }
}

void AcceptFileDrops(QAbstractScrollArea& field,
                     std::function<void(std::vector<std::string>)> onDrop) {
    field.setAcceptDrops(true);
    field.viewport()->setAcceptDrops(true);
    field.viewport()->installEventFilter(new FileDropFilter(&field, std::move(onDrop)));
}

}  // namespace orvalo
