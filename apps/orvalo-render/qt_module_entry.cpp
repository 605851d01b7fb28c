// orvalo-render's Qt module: Qt's image readers and the preview painted into a PNG image.

#include <QBuffer>
#include <QByteArray>
#include <QGuiApplication>
#include <QImage>
#include <QThreadPool>
#include <cstdlib>

#include "platform_qt/qt_picture_decoder.h"
#include "qt_module.h"
#include "render_qt/preview_image.h"

namespace orvalo {

namespace {

PictureDecoder* Decoder() {
    // Never destroyed: decodes may run until the process ends.
    static QtPictureDecoder* const decoder = new QtPictureDecoder;
    return decoder;
}

QGuiApplication* application = nullptr;

// Only the preview image paints with Qt's fonts, which want a GUI application: it gets the
// offscreen platform, whatever platform the session names, and no desktop theme.
void MakeGuiApplication() {
    if (application != nullptr) return;
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    ::unsetenv("QT_QPA_PLATFORMTHEME");
    static int argc = 1;
    static char name[] = "orvalo-render";
    static char* argv[] = {name, nullptr};
    application = new QGuiApplication(argc, argv);
}

bool PreviewPng(Document& doc, JobServices& services, const HeadlessPreview& preview,
                std::string& png, std::string& why) {
    MakeGuiApplication();
    QImage image = PreviewImage();
    PreviewOntoImage(doc, image, services, *Decoder(), preview);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, "PNG")) {
        why = "das Bild lässt sich nicht kodieren";
        return false;
    }
    png.assign(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    return true;
}

void End() {
    QThreadPool::globalInstance()->waitForDone();
    delete application;
    application = nullptr;
}

}  // namespace

extern "C" __attribute__((visibility("default"))) const QtModule* orvalo_render_qt_module() {
    static const QtModule module{kThisBuild, &Decoder, &PreviewPng, &End};
    return &module;
}

}  // namespace orvalo
