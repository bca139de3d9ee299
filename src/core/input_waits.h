// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <atomic>

// Waits on input that may never come: opening a FIFO that no program writes yet, reading a
// pipe, a terminal or a device that gives nothing. A signal handler that asks a run to stop
// after the files in progress looks here: while a thread of the program waits so, no file is
// in progress that could end, and the program must end at once instead.

namespace vdx {

// How many threads wait on input now. Lock-free, so that a signal handler may read it.
inline std::atomic<int> inputWaits{0};
static_assert(std::atomic<int>::is_always_lock_free,
              "a signal handler may only touch lock-free atomics");

// Counts the calling thread as waiting on input while it lives, when `mayWait`.
class InputWait {
  public:
    explicit InputWait(bool mayWait) : counted_(mayWait) {
        if (counted_) inputWaits.fetch_add(1, std::memory_order_relaxed);
    }
    ~InputWait() {
        if (counted_) inputWaits.fetch_sub(1, std::memory_order_relaxed);
    }
    InputWait(const InputWait&) = delete;
    InputWait& operator=(const InputWait&) = delete;

  private:
    bool counted_;
};

// Whether a thread of the program waits on input now. Safe in a signal handler.
inline bool WaitingOnInput() noexcept {
    return inputWaits.load(std::memory_order_relaxed) > 0;
}

}  // namespace vdx
