// SPDX-License-Identifier: GPL-3.0-or-later
#include <windows.h>

#include <algorithm>
#include <bit>
#include <cstdint>

#include "core/processors.h"

// Windows: the processors of the process's affinity mask, which covers its processor group;
// a process that may run in several groups has no single mask, and is given the active
// processors of all groups. Job objects that cap the CPU rate are not counted.

namespace vdx {

std::size_t UsableProcessors() {
    DWORD_PTR process = 0;
    DWORD_PTR system = 0;
    USHORT groups = 0;
    GetProcessGroupAffinity(GetCurrentProcess(), &groups, nullptr);  // asks for the count only
    if (groups <= 1 && GetProcessAffinityMask(GetCurrentProcess(), &process, &system) != 0 &&
        process != 0) {
        return static_cast<std::size_t>(std::popcount(static_cast<std::uint64_t>(process)));
    }
    return std::max<std::size_t>(GetActiveProcessorCount(ALL_PROCESSOR_GROUPS), 1);
}

}  // namespace vdx
