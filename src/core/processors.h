// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

// How many processors a run may keep busy: those of the process's CPU set (a batch system or
// `taskset` confines a job to some of the machine's), within the CPU time its control group
// grants (a container's quota). A run that starts a thread for each of the machine's cores in
// a job given two of them only makes its threads wait for each other.

namespace vdx {

// The processors this process may run on, within its control group's CPU quota; at least 1.
// Each system has its own file for it (processors_posix.cpp, processors_windows.cpp).
std::size_t UsableProcessors();

// The whole processors that a control group's "cpu.max" text grants: "200000 100000" (quota
// and period in microseconds) grants 2, "150000 100000" grants 2 as well (a share of a
// processor still wants a thread), "max 100000" sets no limit and gives nothing, as does text
// that is not such a line.
std::optional<std::size_t> ProcessorsOfCpuQuota(std::string_view cpuMax);

}  // namespace vdx
