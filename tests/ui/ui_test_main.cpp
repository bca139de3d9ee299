// SPDX-License-Identifier: GPL-3.0-or-later
// The widget tests need one application object for the whole process. They always run on
// the offscreen platform: no display is needed and no window appears.

#include <gtest/gtest.h>
#include <QApplication>

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("VELDRANOX"));
    QApplication::setQuitOnLastWindowClosed(false);
    return RUN_ALL_TESTS();
}
