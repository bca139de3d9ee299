// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/name_only_icon_provider.h"

#include <QFileInfo>
#include <QMimeType>

namespace vdx {

QIcon NameOnlyIconProvider::icon(const QFileInfo& info) const {
    if (info.isDir()) return QFileIconProvider::icon(Folder);
    return QFileIconProvider::icon(File);
}

QString NameOnlyIconProvider::type(const QFileInfo& info) const {
    if (info.isDir()) return QStringLiteral("Folder");
    const QMimeType byName = types_.mimeTypeForFile(info.fileName(), QMimeDatabase::MatchExtension);
    if (!byName.isDefault()) return byName.comment();
    return info.suffix().isEmpty() ? QStringLiteral("File")
                                   : info.suffix() + QStringLiteral(" file");
}

NameOnlyIconProvider& FileDialogIconProvider() {
    static NameOnlyIconProvider provider;
    return provider;
}

}  // namespace vdx
