#include "shell/qt_file_drop.h"

#include <QAbstractScrollArea>
#include <QDropEvent>
#include <QEvent>
#include <QMimeData>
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

void AcceptFileDrops(QAbstractScrollArea& field,
                     std::function<void(std::vector<std::string>)> onDrop) {
    field.setAcceptDrops(true);
    field.viewport()->setAcceptDrops(true);
    field.viewport()->installEventFilter(new FileDropFilter(&field, std::move(onDrop)));
}

}  // namespace orvalo
