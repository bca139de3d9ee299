// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QSize>

class QWidget;

// The windows have client areas of the sizes their layouts were drawn for: fixed, or the
// smallest and starting size of a window that can be enlarged. Fonts differ
// between desktops, so a layout may need more room than the area offers; the font of the
// window is then made smaller, half a point at a time, until everything fits, so that no
// caption is ever cut off or overlaps its neighbour.

namespace vdx {

// Fixes `contents` (a window's client area with a layout) at `size`, shrinking its font as
// far as needed for the layout's minimum size to fit. Returns the point size in use.
double FixClientSize(QWidget& contents, QSize size);

// The same for a window the user may enlarge: `size` becomes the smallest size of `contents`
// and the size it starts with.
double MinimumClientSize(QWidget& contents, QSize size);

// Whether the layout of `contents` fits into its current size.
bool LayoutFits(const QWidget& contents);

// A window never starts larger than its screen (a laptop at 125 % scaling has room for less
// than the layouts were drawn for): the first time `window` is shown, its size, and the
// smallest size of its client area, are lowered as far as needed to fit the screen's
// available area with its frame. Where the screen has room, nothing changes.
void FitToScreenWhenShown(QWidget& window);

// The room a window's client size has on its screen: the available area less its frame.
QSize RoomOnScreen(const QWidget& window);

// Lowers the size of `window` (and the smallest size of its client area: the central widget of
// a main window, else the window itself) to fit `room`; a window that fits is left as it is.
void FitIntoRoom(QWidget& window, QSize room);

}  // namespace vdx
