// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/pipe_signal.h"

namespace vdx::cli {

// A write into a closed pipe fails without a signal: the stream reports it as any failure.
PipeSignalHeld::PipeSignalHeld() = default;
PipeSignalHeld::~PipeSignalHeld() = default;

}  // namespace vdx::cli
