#pragma once

#include <QIcon>

namespace vdx {

// The program's icon, from the resources built into the windows' library.
QIcon ProgramIcon();

}  // namespace vdx
