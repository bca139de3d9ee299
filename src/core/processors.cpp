// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/processors.h"

#include <charconv>
#include <cstdint>
#include <system_error>

namespace vdx {

namespace {

// Reads a decimal number at the start of `text` and drops it from there.
std::optional<std::uint64_t> TakeNumber(std::string_view& text) {
    std::uint64_t value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end == text.data()) return std::nullopt;
    text.remove_prefix(static_cast<std::size_t>(end - text.data()));
    return value;
}

}  // namespace

std::optional<std::size_t> ProcessorsOfCpuQuota(std::string_view cpuMax) {
    while (!cpuMax.empty() && (cpuMax.back() == '\n' || cpuMax.back() == ' ')) {
        cpuMax.remove_suffix(1);
    }
    const std::optional<std::uint64_t> quota = TakeNumber(cpuMax);  // "max": no number
    if (!quota || !cpuMax.starts_with(' ')) return std::nullopt;
    cpuMax.remove_prefix(1);
    const std::optional<std::uint64_t> period = TakeNumber(cpuMax);
    if (!period || *period == 0 || *quota == 0 || !cpuMax.empty()) return std::nullopt;
    return static_cast<std::size_t>(*quota / *period + (*quota % *period != 0 ? 1 : 0));
}

}  // namespace vdx
