// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <atomic>

// A request to stop long work early: the user pressed Cancel, or the command-line tool was
// interrupted. The host sets it from any thread, or from a signal handler; the work looks at it
// between files, finishes the files in progress and leaves the rest alone.

namespace vdx {

class Cancellation {
  public:
    // Safe in a signal handler: a lock-free atomic store and nothing else.
    void Request() noexcept { requested_.store(true, std::memory_order_relaxed); }
    // Withdraws an earlier request, before new work starts.
    void Reset() noexcept { requested_.store(false, std::memory_order_relaxed); }
    bool Requested() const noexcept { return requested_.load(std::memory_order_relaxed); }

  private:
    static_assert(std::atomic<bool>::is_always_lock_free,
                  "a signal handler may only touch lock-free atomics");
    std::atomic<bool> requested_{false};
};

// Whether `cancellation` (which may be absent) has been requested.
inline bool CancelRequested(const Cancellation* cancellation) {
    return cancellation != nullptr && cancellation->Requested();
}

}  // namespace vdx
