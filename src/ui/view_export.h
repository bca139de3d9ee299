// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QSize>
#include <functional>
#include <string>
#include <string_view>

#include "ui/program_state.h"
#include "ui/ui_host.h"

class QPainter;

// Saving what a view shows: as a PNG or SVG picture of its drawing, or as text for other
// programs. The dialogs open in the folder the last export went to, and every failure is
// told in a warning box.

namespace vdx {

// Draws the picture into a painter on a canvas of the given size.
using Drawing = std::function<void(QPainter& painter, QSize size)>;

// Writes `drawing` at `size` to `path`: SVG when the name ends in ".svg" (any case), JPEG for
// ".jpg" and ".jpeg", PNG otherwise. Returns false when the file could not be written.
[[nodiscard]] bool SaveDrawing(const std::string& path, QSize size, const Drawing& drawing);

// Asks where to save the picture (PNG, JPEG or SVG, `suggestedName` in the last export folder or
// else in `fallbackFolder`) and saves it there. Returns the path written, empty when the user
// cancelled or the writing failed.
std::string ExportPicture(UiHost& host, ProgramState& state, std::string_view title,
                          const std::string& suggestedName, const std::string& fallbackFolder,
                          QSize size, const Drawing& drawing);

// The same for a text file (`filter` such as "Text files (*.txt)").
std::string ExportText(UiHost& host, ProgramState& state, std::string_view title,
                       std::string_view filter, const std::string& suggestedName,
                       const std::string& fallbackFolder, std::string_view text);

}  // namespace vdx
