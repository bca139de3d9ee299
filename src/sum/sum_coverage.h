// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/spectrum_inspection.h"
#include "sum/sum_inputs.h"
#include "sum/summation.h"
#include "vork/pole_coverage.h"

// A look at the samples of the VORK sum tool before summing: each taking-part sample's files
// in the byte order chosen for it, and where the summed spectra will lie on the pole figure
// once each sample is turned by its rotation.

namespace vdx {

// Samples 1..3; nothing for a sample without a data file.
using SumSampleInspections = std::array<std::optional<SampleInspection>, SumSampleCount>;

// Inspects sample 1..3 when it has a data file: all its 19 x 72 files, read in `kind` as the
// summation reads them.
std::optional<SampleInspection> InspectSumSample(const SumInputs& inputs, int sample,
                                                 SumFileKind kind);

// The same for every sample.
SumSampleInspections InspectSumSamples(const SumInputs& inputs,
                                       const std::array<SumFileKind, SumSampleCount>& kinds);

// The lines the "Check input!" listing adds for a sample: an empty line, a heading and the
// byte-order check of its files read in `kind`. None for a sample without a data file.
std::vector<std::string> SumSampleByteOrderLines(const std::optional<SampleInspection>& sample,
                                                 SumFileKind kind);

// The samples (1..3) whose files look read in the wrong byte order.
std::vector<int> SamplesLookingSwapped(const SumSampleInspections& samples);

// The question before summing when some samples look read in the wrong byte order: a line
// per such sample, then "Sum up all the same?". Empty when none does.
std::string SumUpAnywayQuestion(const SumSampleInspections& samples,
                                const std::array<SumFileKind, SumSampleCount>& kinds);

// The pole figure of the sum: one point per detector and output position, made of the files
// the rotated samples give it, its total the sum of their counts corrected as the summation
// corrects them (before channels are clamped to 32767). A point no sample has a file for is
// missing; one that some samples lack shows how many files it has. Its state is the worst of
// its files'.
PoleFigureCoverage SumCoverage(const SumInputs& inputs, const SumSampleInspections& samples,
                               const std::array<std::int32_t, SumSampleCount>& rotations,
                               std::string_view nameText);

}  // namespace vdx
