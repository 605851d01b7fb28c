// orvalo_drag_source FILE...: a small window, always on top, that starts a drag of the given
// files as text/uri-list when the mouse is pressed in it, as a file manager would. It offers
// only copying. On standard output it says "accepted" as soon as the window under the pointer
// would take the files, then how the drag ended ("copied" or "refused"), and "finished" once
// the target has fetched the files and said so; then it quits. Tests drive it with xdotool against
// the real program on a virtual display.

#include <QApplication>
#include <QDrag>
#include <QList>
#include <QMimeData>
#include <QMouseEvent>
#include <QTimer>
#include <QUrl>
#include <QWidget>
#include <cstdio>

namespace {

class DragSource final : public QWidget {
  public:
    explicit DragSource(QList<QUrl> urls) : urls_(std::move(urls)) {
        setWindowTitle(QStringLiteral("Ziehquelle"));
        setWindowFlag(Qt::WindowStaysOnTopHint);
        setFixedSize(120, 80);
    }

  protected:
    void mousePressEvent(QMouseEvent* event) override {
        if (event->button() != Qt::LeftButton || dragging_) return;
        dragging_ = true;
        auto* mime = new QMimeData;
        mime->setUrls(urls_);
        // The platform owns the drag and keeps it until the target says it has the data:
        // the files must still be served after exec() returns, so the window stays until then.
        auto* drag = new QDrag(this);
        drag->setMimeData(mime);
        QObject::connect(drag, &QDrag::actionChanged, [](Qt::DropAction action) {
            if (action == Qt::CopyAction) Say("accepted");
        });
        QObject::connect(drag, &QObject::destroyed, [] {
            Say("finished");
            QApplication::quit();
        });
        if (drag->exec(Qt::CopyAction) != Qt::CopyAction) {
            Say("refused");
            QApplication::quit();
            return;
        }
        Say("copied");
        // A target that never answers does not keep the source for ever.
        QTimer::singleShot(30000, [] {
            Say("unfinished");
            QApplication::quit();
        });
    }

  private:
    static void Say(const char* what) {
        std::printf("%s\n", what);
        std::fflush(stdout);
    }

    QList<QUrl> urls_;
    bool dragging_ = false;
};

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QList<QUrl> urls;
    for (int i = 1; i < argc; ++i)
        urls.push_back(QUrl::fromLocalFile(QString::fromLocal8Bit(argv[i])));
    if (urls.isEmpty()) {
        std::fprintf(stderr, "usage: orvalo_drag_source FILE...\n");
        return 2;
    }
    DragSource source(std::move(urls));
    source.show();
    return QApplication::exec();
}
