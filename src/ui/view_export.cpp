// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/view_export.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPalette>
#include <QSvgGenerator>

#include "core/files.h"
#include "core/paths.h"
#include "ui/qt_text.h"

namespace vdx {

namespace {

// Asks where to save a picture or a text, writes it there and returns the path, or an empty string
// when the user cancelled or the write failed. Both exports share one path question, which keeps
// the last chosen folder in the program state, and only a failed write brings up a warning. The
// ending of the chosen path, not the filter picked in the dialog, decides a picture's format.
constexpr std::string_view PictureFilter =
    "PNG image (*.png);;JPEG image (*.jpg *.jpeg);;SVG image (*.svg)";

std::optional<std::string> AskForPath(UiHost& host, ProgramState& state, std::string_view title,
                                      std::string_view filter, const std::string& suggestedName,
                                      const std::string& fallbackFolder) {
    // May refer to the remembered folder itself, so it has to be used before that is overwritten
    // below.
    const std::string& folder = state.exportFolder.empty() ? fallbackFolder : state.exportFolder;
    std::optional<std::string> path =
        host.ChooseSaveFile(title, filter, JoinPath(folder, suggestedName));
    // Remembered before anything is written, so the folder stays even if the write fails;
    // cancelling keeps the old one.
    if (path) state.exportFolder = FolderOf(*path);
    return path;
}

}  // namespace

bool SaveDrawing(const std::string& path, QSize size, const Drawing& drawing) {
    if (LowerAscii(path).ends_with(".svg")) {
        QSvgGenerator svg;
        svg.setFileName(ToQString(path));
        svg.setSize(size);
        svg.setResolution(96);  // a pixel of the screen is 1/96 inch in a document
        // Matches the view box to the size, so one drawing unit is one pixel: a drawing 960 wide
        // comes out 10 inches wide.
        svg.setViewBox(QRect(QPoint(0, 0), size));
        svg.setTitle(QStringLiteral("VELDRANOX"));
        QPainter painter;
        if (!painter.begin(&svg)) return false;
        drawing(painter, size);
        return painter.end();
    }
    // Twice the screen's pixels, so that the picture stays sharp in a document; on the
    // window's background, so that a dark theme's light text stays readable.
    const std::string lower = LowerAscii(path);
    // Any other ending, or none, gives a PNG under the path as it was typed.
    const bool jpeg = lower.ends_with(".jpg") || lower.ends_with(".jpeg");
    QImage image(size * 2, jpeg ? QImage::Format_RGB32 : QImage::Format_ARGB32_Premultiplied);
    // The drawing keeps its own coordinates: at a size of 400 by 300 the image has 800 by 600
    // pixels, and the point (400, 300) is still its far corner.
    image.setDevicePixelRatio(2);
    image.fill(QGuiApplication::palette().color(QPalette::Window));
    {
        // The inner block ends the painter before the image is saved.
        QPainter painter(&image);
        drawing(painter, size);
    }
    // The format is named outright because Qt would otherwise go by the path's ending, which may
    // be missing or unknown.
    return jpeg ? image.save(ToQString(path), "JPG", 95) : image.save(ToQString(path), "PNG");
}

std::string ExportPicture(UiHost& host, ProgramState& state, std::string_view title,
                          const std::string& suggestedName, const std::string& fallbackFolder,
                          QSize size, const Drawing& drawing) {
    std::optional<std::string> path =
        AskForPath(host, state, title, PictureFilter, suggestedName, fallbackFolder);
    if (!path) return {};
    if (!SaveDrawing(*path, size, drawing)) {
        host.ShowWarning("The picture could not be written:\n" + *path);
        return {};
    }
    return *path;
}

std::string ExportText(UiHost& host, ProgramState& state, std::string_view title,
                       std::string_view filter, const std::string& suggestedName,
                       const std::string& fallbackFolder, std::string_view text) {
    std::optional<std::string> path =
        AskForPath(host, state, title, filter, suggestedName, fallbackFolder);
    if (!path) return {};
    if (!WriteWholeFile(*path, text).complete) {
        host.ShowWarning("The text file could not be written:\n" + *path);
        return {};
    }
    return *path;
}

}  // namespace vdx
