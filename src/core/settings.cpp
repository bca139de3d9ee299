// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/settings.h"

namespace vdx {

// Switches the settings to an instrument's channel layout and returns how the file dialog should
// then select files.
FileSelectionMode ApplyDiffractometerSelection(ConversionSettings& settings,
                                               DiffractometerKind kind) {
    settings.diffractometer = kind;
    switch (kind) {
        case DiffractometerKind::VorkBefore2011:
        case DiffractometerKind::VorkAfter2011:
            settings.channelCount = 3100;
            settings.bytesPerChannel = 2;
            settings.channelWidth = 64;
            return FileSelectionMode::OneFile;
        case DiffractometerKind::Helmi:
            settings.channelCount = 3900;
            settings.bytesPerChannel = 4;
            settings.channelWidth = 2;
            return FileSelectionMode::SeveralFiles;
        case DiffractometerKind::GenericTest:
            // Only the kind has changed here: after Helmi the layout stays at 3900 channels of 4
            // bytes, and the dialog keeps its selection mode.
            break;
    }
    return FileSelectionMode::Unchanged;
}

}  // namespace vdx
