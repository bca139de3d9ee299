// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

namespace vdx {

// The text of the About box, its lines separated by CR LF.
std::string AboutText();

}  // namespace vdx
