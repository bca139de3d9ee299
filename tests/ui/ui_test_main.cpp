// SPDX-License-Identifier: GPL-3.0-or-later
// The widget tests need one application object for the whole process. They always run on
// the offscreen platform: no display is needed and no window appears. It has two screens: a
// large one, where every window has its layout's size, and at its right one with the room of
// a 1366 x 768 laptop screen at 125 % scaling, on which tests place the windows that must fit.

#include <gtest/gtest.h>
#include <QApplication>
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    QTemporaryDir folder;
    const QString config = QDir(folder.path()).filePath(QStringLiteral("screens.json"));
    QFile file(config);
    if (!file.open(QIODevice::WriteOnly)) return 1;
    file.write(R"({"screens": [
        {"name": "Large", "x": 0, "y": 0, "width": 1920, "height": 1200, "logicalDpi": 96},
        {"name": "Laptop", "x": 1920, "y": 0, "width": 1093, "height": 614, "logicalDpi": 96}
    ]})");
    file.close();
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + QFile::encodeName(config));
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("VELDRANOX"));
    QApplication::setQuitOnLastWindowClosed(false);
    return RUN_ALL_TESTS();
}
