// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "sum/sum_inputs.h"
#include "sum/summation.h"

// The protocol a summation leaves beside its files, so that a summed set says what it holds
// long after the run: the inputs and choices, then every output file with the samples that
// fed it and the input files that were missing for it.

namespace vdx {

// The protocol's lines, without line ends.
std::vector<std::string> SumProtocolLines(const SumInputs& inputs,
                                          const std::array<SumFileKind, SumSampleCount>& kinds,
                                          const std::array<std::int32_t, SumSampleCount>& rotations,
                                          const SumResult& result);

// Writes SumProtocolLines as SumProtocolFileName in the output folder, each line ended by CR
// LF as the conversion protocol's are; notes in `result` whether it stands there whole.
void WriteSumProtocol(const SumInputs& inputs, const std::array<SumFileKind, SumSampleCount>& kinds,
                      const std::array<std::int32_t, SumSampleCount>& rotations, SumResult& result);

}  // namespace vdx
