// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/run.h"
#include "instruments/conversion_settings.h"

// The instruments this program knows, as the one table that the run, the main window's
// selector and the parameter summary look them up in. The run itself stands below the
// instruments and cannot name them; this is the one place that links them in, for the desktop
// program, the command-line tool and the Python module alike.

namespace vdx {

// How the run's data-file dialog selects files after a change of diffractometer.
enum class FileSelectionMode { OneFile, SeveralFiles, Unchanged };

struct InstrumentEntry {
    DiffractometerKind kind;
    // The channel layout its selection sets; none keeps the previous one.
    std::optional<ChannelLayout> layout;
    FileSelectionMode selection;
    // Converts the run's chosen files; null converts nothing. The HELMI conversion may clear
    // vanadium assignments in `settings`.
    void (*convert)(Run& run, ConversionSettings& settings);
    // After every run, also one whose dialogs were cancelled; null: nothing.
    void (*finish)(Protocol& protocol, RunHost& host);
    // Its lines of the parameter summary; null: none.
    void (*summary)(std::vector<std::string>& lines, const ConversionSettings& settings,
                    std::string_view vanadiumCaption);
    // The files its set-up names for a run besides the chosen ones (RunSteps::namedInputs);
    // null: none.
    void (*namedInputs)(std::vector<std::string>& paths, const ConversionSettings& settings);
};

// Every diffractometer of the selector, in its order.
std::span<const InstrumentEntry> Instruments();
const InstrumentEntry& InstrumentOf(DiffractometerKind kind);

// Selects the diffractometer and its channel layout; GenericTest keeps the previous layout.
// Returns how the data-file dialog selects files from now on.
FileSelectionMode ApplyDiffractometerSelection(ConversionSettings& settings,
                                               DiffractometerKind kind);

// Selects a diffractometer as the main window's selector does: its channel layout goes into
// the settings and its selection mode into the run's data-file dialog. GenericTest keeps the
// layout and the mode of the previous selection.
void SelectDiffractometer(ConversionSettings& settings, RunMemory& memory, DiffractometerKind kind);

// The whole run (ConversionRun) for the diffractometer selected in `settings`.
RunOutcome RunSelectedInstrument(ConversionSettings& settings, RunMemory& memory,
                                 const std::vector<std::string>& summary, RunHost& host);

// The parameter summary of the settings for the selected diffractometer, shown under
// `diffractometerCaption`; `vanadiumCaption` is the text of the VORK set-up dialog's vanadium
// selector, used only while VORK normalisation is on.
std::vector<std::string> BuildParameterSummary(const ConversionSettings& settings,
                                               std::string_view diffractometerCaption,
                                               std::string_view vanadiumCaption);

}  // namespace vdx
