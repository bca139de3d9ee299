// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QApplication>

// The application object of the desktop program. An exception that escapes an event handler
// is shown in the standard error box (a lack of memory in words of the program's own) and the
// program goes on with its next event.

namespace vdx {

class GuardedApplication final : public QApplication {
    Q_OBJECT

  public:
    GuardedApplication(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;
};

}  // namespace vdx
