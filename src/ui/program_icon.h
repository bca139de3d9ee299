// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QIcon>

namespace vdx {

// The program's icon, from the resources built into the windows' library.
QIcon ProgramIcon();

}  // namespace vdx
