// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <string>
#include <string_view>
#include <vector>

// The logic speaks 8-bit text, UTF-8 on every system (file names as the logic hands them to
// the file system); Qt speaks QString. These functions are the only crossing.

namespace vdx {

QString ToQString(std::string_view text);
std::string ToStdString(const QString& text);
// The lines as one text, `separator` between them.
QString JoinedText(const std::vector<std::string>& lines, const QString& separator);

// A path from Qt's dialogs, which write "/" on every system, as the system writes it ("\" on
// Windows), so that the protocol shows the folders as the user knows them.
std::string ToStdPath(const QString& path);

}  // namespace vdx
