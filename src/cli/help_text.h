// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

// The help texts of veldranox-cli: the whole tool's (--help) and each command's
// (vork --help, helmi --help, sum --help), made of the same sections so they cannot drift
// apart.

namespace vdx::cli {

// The help of the whole tool.
std::string ToolHelp();

// The help of one command ("vork", "helmi", "sum", "inspect" or "polefigure"; the tool's help
// for any other).
std::string CommandHelp(std::string_view command);

}  // namespace vdx::cli
