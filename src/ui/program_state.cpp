// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/program_state.h"

#include "instruments/instrument_registry.h"

namespace vdx {

// Reads the settings and vanadiumCaption as they stand, so change both before calling; the old
// summary is replaced.
void RebuildSummary(ProgramState& state) {
    state.summary = BuildParameterSummary(state.settings, CaptionOf(state.settings.diffractometer),
                                          state.vanadiumCaption);
}

}  // namespace vdx
