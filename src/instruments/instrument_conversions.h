// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/run.h"

// The conversions of the instruments this program knows, as the table a conversion run
// dispatches to. The run itself stands below the instruments and cannot name them; this is
// the one place that links them in, for the desktop program and the command-line tool alike.

namespace vdx {

// VORK multiple and single files, and HELMI.
const RunConversions& InstrumentConversions();

}  // namespace vdx
