// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <exception>
#if defined(__GLIBCXX__)
#include <cxxabi.h>
#endif

// Work whose failure is kept and rethrown later (once the other threads of a run are joined)
// catches every exception but one: a thread that the system ends (pthread_exit or
// pthread_cancel; the Python interpreter ends its daemon threads so when it exits) unwinds with
// an exception that no handler may keep, or the program aborts ("exception not rethrown").

namespace vdx {

// Runs `work`; returns the exception that escaped it, or null when none did. The unwinding of a
// thread that the system ends passes through.
template <typename Work>
std::exception_ptr CaughtFailure(Work&& work) {
    try {
        work();
#if defined(__GLIBCXX__)
    } catch (abi::__forced_unwind&) {
        throw;
#endif
    } catch (...) {
        return std::current_exception();
    }
    return nullptr;
}

}  // namespace vdx
