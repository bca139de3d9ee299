// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string_view>

class QWidget;

namespace vdx {

// The standard error box: a critical message with an OK button, titled after the program.
// With no owner it is placed over the active window, if there is one.
void ShowErrorBox(std::string_view text, QWidget* owner = nullptr);

// The window that a dialog opened now should belong to: the active modal dialog, else the
// active window (nothing when the program has no window yet).
QWidget* DialogOwner();

}  // namespace vdx
