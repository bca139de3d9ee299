// SPDX-License-Identifier: GPL-3.0-or-later
#include <fcntl.h>
#include <sched.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <string_view>
#include <thread>

#include "core/processors.h"

// POSIX: the CPU set of sched_getaffinity (Linux) and the quota of the cgroup v2 that the
// process's cgroup namespace shows at /sys/fs/cgroup.

namespace vdx {

namespace {

std::size_t ProcessorsOfCpuSet() {
#if defined(__linux__)
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof(set), &set) == 0) {
        const int count = CPU_COUNT(&set);
        if (count > 0) return static_cast<std::size_t>(count);
    }
#endif
    return std::max(1u, std::thread::hardware_concurrency());
}

std::optional<std::size_t> ProcessorsOfCgroup() {
    // A file of the kernel's, which never waits; opened so that nothing under that name
    // could make the run wait either. No file: no cgroup v2, and no quota.
    const int file = open("/sys/fs/cgroup/cpu.max", O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (file < 0) return std::nullopt;
    std::array<char, 64> text{};
    const ssize_t got = read(file, text.data(), text.size());
    close(file);
    if (got <= 0) return std::nullopt;
    return ProcessorsOfCpuQuota(std::string_view(text.data(), static_cast<std::size_t>(got)));
}

}  // namespace

std::size_t UsableProcessors() {
    std::size_t processors = ProcessorsOfCpuSet();
    if (const std::optional<std::size_t> quota = ProcessorsOfCgroup()) {
        processors = std::min(processors, *quota);
    }
    return std::max<std::size_t>(processors, 1);
}

}  // namespace vdx
