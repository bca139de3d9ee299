// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

// A lack of memory on demand, for the test program that links allocation_failure.cpp: it
// replaces the global operator new, which then fails (throws std::bad_alloc, or returns null
// for the nothrow forms) at a chosen allocation, on any thread.

namespace vdx::memory {

enum class FailureMode {
    Once,        // the chosen allocation fails, the ones after it succeed
    FromThenOn,  // the chosen allocation and every one after it fail
};

// Arms the failure: allocation `number` from now (1 is the next one) fails as `mode` says.
void FailAllocation(std::int64_t number, FailureMode mode);

// Disarms it; returns how many allocations were made while it was armed, and whether one
// of them failed.
struct ArmedAllocations {
    std::int64_t made = 0;
    bool failed = false;
};
ArmedAllocations StopFailingAllocations();

}  // namespace vdx::memory
