// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <vector>

#include "knots.h"

// Draws a smoothed vanadium table from its reference: the leading constant run, the
// shape-preserving curve through the knots, and the repeated last value.

namespace vdx::tablegen {

// Tables hold numbers with five decimals, the precision of the reference values.
double RoundToTableDecimals(double value);

// TableSize values; entry k belongs to channel k + FirstChannel.
std::vector<double> BuildVanadiumTable(const VanadiumReference& reference);

}  // namespace vdx::tablegen
