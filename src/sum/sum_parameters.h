// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "core/parameter_table.h"
#include "sum/sum_inputs.h"

// The parameters of a summation, one row each: what the command line's sum command takes,
// the help and the manual. Each names a sample N (1, 2 or 3) in "N=VALUE" or "N".

namespace vdx {

using PerSample = std::array<std::optional<std::string>, SumSampleCount>;

struct SumOptions {
    PerSample dataFiles;
    PerSample monitorFiles;
    PerSample coefficientsFiles;
    std::array<bool, SumSampleCount> prepared{};
    std::array<std::optional<std::int32_t>, SumSampleCount> rotations;
    std::string name{DefaultSumOutputName};
    PartialSums partialSums = PartialSums::Keep;
};

std::span<const Parameter<SumOptions>> SumParameters();

}  // namespace vdx
