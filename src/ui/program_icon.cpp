// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/program_icon.h"

#include <QtGlobal>

// The resources live in a static library, whose resource object the linker would drop as
// unreferenced; this call references it. It must stand outside any namespace.
static void InitUiResources() {
    Q_INIT_RESOURCE(ui_resources);
}

namespace vdx {

QIcon ProgramIcon() {
    static const bool initialised = (InitUiResources(), true);
    (void)initialised;
    return QIcon(QStringLiteral(":/veldranox/veldranox.png"));
}

}  // namespace vdx
