#pragma once

// The one place where texts cross between the program, which keeps them as UTF-8 in
// std::string, and Qt. Only the files that talk to Qt include it.

#include <QString>
#include <string>
#include <string_view>

namespace orvalo {

inline QString ToQString(std::string_view utf8) {
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

inline std::string ToStdString(const QString& text) { return text.toStdString(); }

}  // namespace orvalo
