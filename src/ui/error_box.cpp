// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/error_box.h"

#include <QApplication>
#include <QMessageBox>

#include "ui/qt_text.h"

namespace vdx {

// Shows errors in a modal box that blocks until answered. Without a given owner, an open modal
// dialog is preferred to the active window as parent; with neither, the box has none.
QWidget* DialogOwner() {
    if (QWidget* modal = QApplication::activeModalWidget()) return modal;
    return QApplication::activeWindow();
}

void ShowErrorBox(std::string_view text, QWidget* owner) {
    QMessageBox::critical(owner ? owner : DialogOwner(), QStringLiteral("VELDRANOX"),
                          ToQString(text));
}

}  // namespace vdx
