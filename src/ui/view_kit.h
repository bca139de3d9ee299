// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QString>
#include <string>
#include <vector>

class QCheckBox;
class QLabel;
class QPalette;
class QPushButton;
class QWidget;

// What the windows that show data (the sample view, the spectrum plot, the pole figure) share:
// the frame of a window of its own, the labels of their heading, figures and descriptions, the
// check box of a logarithmic scale, the buttons that save a picture and close, and the lines
// of the logic joined into one text.

namespace vdx {

// Whether the desktop's theme is a dark one, which the charts follow.
bool DarkPalette(const QPalette& palette);

// Names and titles `window`, a resizable window of its own above its parent, destroyed when
// it is closed (also by Escape and Ctrl+W), and starting no larger than its screen.
void SetUpViewWindow(QWidget& window, const char* name, const QString& title);

// Places `window`, not yet shown, beside `anchor` (right of it, else left of it, where the
// screen has the room) and within the available area of the screen `anchor` is on, its first
// size fitted to that area: a view opened from a window leaves that window in sight.
void PlaceBeside(QWidget& window, const QWidget& anchor);

// A bold line that says what the window shows; it can be selected and copied.
QLabel* ViewHeading(const char* name, const QString& text);
// Text that wraps at the window's width.
QLabel* WrappedLabel(const char* name, const QString& text = {});
// Text that can be selected and copied (a file's or a point's figures).
QLabel* SelectableLabel(const char* name);

QCheckBox* LogScaleBox(const char* name, const char* hint, const char* caption);
QPushButton* SaveImageButton(const char* name, const char* hint);
// "Close", which closes `window`.
QPushButton* CloseButton(const char* name, QWidget& window);

// A screen reader names `figure` (a map or a figure of cells) `name` and reads the text of
// `description`, which describes its current cell, as its value, told again whenever the
// figure emits `changed` (after the window's own handler has described the new cell).
void ReadDescriptionAsValue(QWidget& figure, QLabel& description, const QString& name);
void AnnounceValue(QWidget& figure);
template <typename Figure, typename Signal>
void ReadCurrentCell(Figure& figure, Signal changed, QLabel& description, const QString& name) {
    ReadDescriptionAsValue(figure, description, name);
    QObject::connect(&figure, changed, &figure, [&figure] { AnnounceValue(figure); });
}

}  // namespace vdx
