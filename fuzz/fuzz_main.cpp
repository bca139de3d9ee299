// SPDX-License-Identifier: GPL-3.0-or-later
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "fuzz_entries.h"

// The libFuzzer entry of one target; CMake builds this file once per target and names the
// target in VELDRANOX_FUZZ_TARGET.

namespace {

using Entry = int (*)(const std::uint8_t*, std::size_t);

Entry EntryOf(std::string_view name) {
    for (const vdx::fuzz::FuzzTarget& target : vdx::fuzz::FuzzTargets) {
        if (target.name == name) return target.entry;
    }
    std::fprintf(stderr, "no fuzz entry is named %s\n", VELDRANOX_FUZZ_TARGET);
    std::abort();
}

const Entry TheEntry = EntryOf(VELDRANOX_FUZZ_TARGET);

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return TheEntry(data, size);
}
