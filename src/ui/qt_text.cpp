// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/qt_text.h"

#include <QByteArray>
#include <QDir>
#include <QStringList>

namespace vdx {

// UTF-8 rather than the "local 8-bit" encoding: the same on Linux, where Qt takes the locale's
// encoding to be UTF-8, while on Windows that encoding is the ANSI code page, which holds few
// of the characters a file name may have.
QString ToQString(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QString JoinedText(const std::vector<std::string>& lines, const QString& separator) {
    QStringList list;
    list.reserve(static_cast<qsizetype>(lines.size()));
    for (const std::string& line : lines) list.append(ToQString(line));
    return list.join(separator);
}

std::string ToStdString(const QString& text) {
    QByteArray bytes = text.toUtf8();
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

std::string ToStdPath(const QString& path) {
    return ToStdString(QDir::toNativeSeparators(path));
}

}  // namespace vdx
