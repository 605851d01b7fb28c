#include "document/text_file.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QString>

#include "document/file_charset.h"

namespace orvalo {

FileResult ReadTextLines(const std::string& path, std::vector<std::string>& lines) {
    lines.clear();
    const QString name = QString::fromStdString(path);
    const QFileInfo info(name);
    if (!info.exists()) return FileResult::Missing;
    if (info.isDir()) return FileResult::Failed;
    QFile file(name);
    if (!file.open(QIODevice::ReadOnly)) return FileResult::Failed;
    const QByteArray raw = file.readAll();
    if (file.error() != QFileDevice::NoError) return FileResult::Failed;

    const std::string text =
        DecodeFileBytes(std::string_view(raw.constData(), static_cast<std::size_t>(raw.size())));
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        const bool lastLine = end == std::string::npos;
        if (lastLine) end = text.size();
        std::size_t length = end - start;
        if (length > 0 && text[end - 1] == '\r') --length;
        lines.push_back(text.substr(start, length));
        start = lastLine ? text.size() : end + 1;
    }
    return FileResult::Ok;
}

FileResult WriteTextLines(const std::string& path, const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) {
        text += line;
        text += "\r\n";
    }
    const EncodedText encoded = EncodeFileText(text);

    QSaveFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::WriteOnly)) return FileResult::Failed;
    const auto size = static_cast<qint64>(encoded.bytes.size());
    if (file.write(encoded.bytes.data(), size) != size) {
        file.cancelWriting();
        return FileResult::Failed;
    }
    return file.commit() ? FileResult::Ok : FileResult::Failed;
}

std::string SingleLine(std::string_view text) {
    std::string line;
    line.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r' || c == '\n') {
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
            line += ' ';
        } else {
            line += c;
        }
    }
    return line;
}

}  // namespace orvalo
