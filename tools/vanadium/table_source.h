// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <vector>

#include "knots.h"

// The C++ source that puts the built tables into the program as constant records.

namespace vdx::tablegen {

struct BuiltTable {
    const VanadiumReference* reference;
    std::vector<double> values;  // TableSize entries from FirstChannel on
};

// The shortest decimal text that reads back as exactly `value`, always with a decimal point
// ("703.0", "8.0007"), so the compiler sees the very double the generator built.
std::string ExactDecimalText(double value);

// A source file defining one BuiltInVanadiumSpectrum record per table, in namespace vdx.
std::string VanadiumTableSource(const std::vector<BuiltTable>& tables);

}  // namespace vdx::tablegen
