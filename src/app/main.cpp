// SPDX-License-Identifier: GPL-3.0-or-later
// The desktop program: the application object, the program state that outlives every window,
// the Qt host and the main window. Closing the main window ends the program.

#include <exception>

#include "app/command_line.h"
#include "core/platform_files.h"
#include "ui/error_box.h"
#include "ui/guarded_application.h"
#include "ui/main_window.h"
#include "ui/program_icon.h"
#include "ui/program_state.h"
#include "ui/qt_ui_host.h"

int main(int argc, char** argv) {
    vdx::platform::PrepareSignalsForFileFaults();
    if (auto status = vdx::AnswerOnTerminal(argc, argv)) return *status;
    vdx::GuardedApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("VELDRANOX"));
    QGuiApplication::setDesktopFileName(QStringLiteral("org.example.veldranox"));
    QApplication::setWindowIcon(vdx::ProgramIcon());
    if (auto status = vdx::RefuseUnknownArguments()) return *status;
    try {
        vdx::ProgramState state;
        vdx::QtUiHost host;
        vdx::TForm1 window(state, host);
        window.show();
        return QApplication::exec();
    } catch (const std::exception& error) {
        vdx::ShowErrorBox(error.what());
        return 1;
    }
}
