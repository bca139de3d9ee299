// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <vector>

#include "knots.h"

// The properties a built table must have before it goes into the program; the generator
// refuses to write tables that miss one, so rounding or a changed knot cannot slip through.

namespace vdx::tablegen {

// One line per violated property, empty when the table is sound.
std::vector<std::string> TableProblems(const VanadiumReference& reference,
                                       const std::vector<double>& values);

}  // namespace vdx::tablegen
