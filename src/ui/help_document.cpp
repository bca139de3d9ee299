// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/help_document.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include "ui/qt_text.h"

namespace vdx {

// Tries two places in order, the program's folder and then VELDRANOX_HELP_FROM_BIN taken from
// there. The first regular file wins, so a folder of that name is passed over.
std::string HelpDocumentPath() {
    const QDir programFolder(QCoreApplication::applicationDirPath());
    const QString name = QString::fromLatin1(HelpDocumentName);
    const QString candidates[] = {
        programFolder.filePath(name),
        programFolder.filePath(QStringLiteral(VELDRANOX_HELP_FROM_BIN "/") + name),
    };
    for (const QString& candidate : candidates) {
        QFileInfo info(candidate);
        if (info.isFile()) return ToStdPath(QDir::cleanPath(info.absoluteFilePath()));
    }
    return {};
}

}  // namespace vdx
