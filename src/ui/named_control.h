// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <utility>

// Every control carries its layout name as its object name, so that tests and the windows'
// own code find it by that name, and shows its hint as its tooltip; a screen reader reads the
// hint as the control's description.

namespace vdx {

template <typename Widget, typename... Args>
Widget* NamedControl(const char* name, const char* hint, Args&&... args) {
    auto* widget = new Widget(std::forward<Args>(args)...);
    widget->setObjectName(QString::fromLatin1(name));
    if (hint != nullptr) {
        widget->setToolTip(QString::fromLatin1(hint));
        widget->setAccessibleDescription(QString::fromLatin1(hint));
    }
    return widget;
}

}  // namespace vdx
