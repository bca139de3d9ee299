// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFileIconProvider>
#include <QMimeDatabase>

// The icons and type names of the file dialogs, told from a file's name and kind alone. Qt's
// own provider reads the start of every file listed to tell its type, as no name pattern
// matches the instruments' extensions (.A00 ... .S71): on a slow network share a folder of
// thousands of spectra then takes minutes to show, and a pipe in it stalls the dialog.

namespace vdx {

class NameOnlyIconProvider final : public QFileIconProvider {
  public:
    QIcon icon(IconType type) const override { return QFileIconProvider::icon(type); }
    QIcon icon(const QFileInfo& info) const override;
    QString type(const QFileInfo& info) const override;

  private:
    QMimeDatabase types_;
};

// The one provider every file dialog of the program uses; it lives as long as the program.
NameOnlyIconProvider& FileDialogIconProvider();

}  // namespace vdx
