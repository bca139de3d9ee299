// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <vector>

#include "sum/sum_inputs.h"

// The "Check input!" listing of one sum sample: what the summation would use, as stored in the
// sample's selections. It reads no file and changes nothing.

namespace vdx {

// The lines for sample 1..3, in order, without an empty line at the end: the data file, the
// monitor counts by position with their file and the detector coefficients by letter with
// their file, each replaced by one line when no file was chosen. Coefficients are written in
// the general floating-point form with the user's `decimalSeparator`.
std::vector<std::string> ListSampleInput(const SumInputs& inputs, int sample,
                                         char decimalSeparator);

}  // namespace vdx
