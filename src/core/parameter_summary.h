// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "core/settings.h"

// The pieces of the parameter summary that every instrument shares. The summary is the text
// listing of the current settings shown in the main window's parameter list and copied into
// every protocol file; each instrument adds its own lines between the opening and the closing
// ones.

namespace vdx {

// "    YES" or "    NO".
std::string SummaryYesNo(bool flag);

// The pieces joined into one line.
std::string SummaryLine(std::initializer_list<std::string_view> pieces);

// "Current diffractometer is:", its caption and its channel layout.
void AppendSummaryOpening(std::vector<std::string>& lines, const CommonSettings& settings,
                          std::string_view diffractometerCaption);

// Whether the protocol file and the MAUD script file are made.
void AppendSummaryClosing(std::vector<std::string>& lines, const CommonSettings& settings);

}  // namespace vdx
