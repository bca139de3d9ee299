// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/guarded_application.h"

#include <exception>
#include <new>

#include "ui/error_box.h"

namespace vdx {

// Event deliveries pass through notify, whose catch clauses run from the narrowest type to the
// catch-all: bad_alloc is itself a std::exception and would otherwise show only its what() text.
GuardedApplication::GuardedApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool GuardedApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::bad_alloc&) {
        ShowErrorBox("Out of memory while carrying out the last action: it was stopped.");
    } catch (const std::exception& error) {
        ShowErrorBox(error.what());
    } catch (...) {
        ShowErrorBox("An unknown error occurred.");
    }
    // Reached only after an exception: the event counts as not handled.
    return false;
}

}  // namespace vdx
