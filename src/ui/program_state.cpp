#include "ui/program_state.h"

#include "core/parameter_summary.h"

namespace vdx {

void SelectDiffractometer(ProgramState& state, DiffractometerKind kind) {
    switch (ApplyDiffractometerSelection(state.settings, kind)) {
        case FileSelectionMode::OneFile:
            state.runMemory.severalDataFiles = false;
            break;
        case FileSelectionMode::SeveralFiles:
            state.runMemory.severalDataFiles = true;
            break;
        case FileSelectionMode::Unchanged:
            break;
    }
}

void RebuildSummary(ProgramState& state) {
    state.summary = BuildParameterSummary(state.settings, CaptionOf(state.settings.diffractometer),
                                          state.vanadiumCaption);
}

}  // namespace vdx
