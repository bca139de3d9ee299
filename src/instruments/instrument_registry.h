// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/run.h"
#include "helmi/helmi_conversion.h"
#include "instruments/conversion_settings.h"

// The instruments this program knows, as the one table that the run, the main window's
// selector and the parameter summary look them up in. The run itself stands below the
// instruments and cannot name them; this is the one place that links them in, for the desktop
// program, the command-line tool and the Python module alike.

namespace vdx {

// How the run's data-file dialog selects files after a change of diffractometer.
enum class FileSelectionMode { OneFile, SeveralFiles, Unchanged };

// What a run found that the settings must learn (HelmiRunChanges). The run only notes it:
// windows read the settings while it works.
struct SettingsChanges {
    HelmiRunChanges helmi;

    bool empty() const { return helmi.unassignedVanadiumLetters.empty(); }
};

void ApplySettingsChanges(ConversionSettings& settings, const SettingsChanges& changes);

struct InstrumentEntry {
    DiffractometerKind kind;
    // The channel layout its selection sets; none keeps the previous one.
    std::optional<ChannelLayout> layout;
    FileSelectionMode selection;
    // Converts the run's chosen files, reading `settings` only; null converts nothing.
    void (*convert)(Run& run, const ConversionSettings& settings, SettingsChanges& changes);
    // After every run, also one whose dialogs were cancelled; null: nothing.
    void (*finish)(Protocol& protocol, RunHost& host);
    // Its lines of the parameter summary; null: none.
    void (*summary)(std::vector<std::string>& lines, const ConversionSettings& settings,
                    std::string_view vanadiumCaption);
    // The files its set-up names for a run besides the chosen ones (RunSteps::namedInputs);
    // null: none.
    void (*namedInputs)(std::vector<std::string>& paths, const ConversionSettings& settings);
    // A look at a few of the chosen files before the run writes anything
    // (RunSteps::lookBeforeWriting). When they look like files of another type than `settings`
    // say, it sets `other` to the settings of that type and `question` to what the user is
    // asked, and returns true. Null: no look.
    bool (*lookBeforeWriting)(const std::vector<std::string>& chosen,
                              const ConversionSettings& settings, ConversionSettings& other,
                              TypeQuestion& question);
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

// The whole run (ConversionRun) for the diffractometer selected in `settings`, which it only
// reads (other threads may read them meanwhile); what they must learn goes into `changes`, for
// the caller to apply where the settings live once the run has ended. A run the user chose to
// convert as another type (RunHost::ChooseType) works with a copy of the settings of that
// type, whose summary shows `vanadiumCaption` as `summary` does (empty: the caption of the
// settings' vanadium choice).
RunOutcome RunSelectedInstrument(const ConversionSettings& settings, RunMemory& memory,
                                 const std::vector<std::string>& summary, RunHost& host,
                                 SettingsChanges& changes, std::string_view vanadiumCaption = {});
// The same on the thread that owns `settings`, which learn the changes right after the run.
RunOutcome RunSelectedInstrument(ConversionSettings& settings, RunMemory& memory,
                                 const std::vector<std::string>& summary, RunHost& host);

// Selects `kind` as the main window's selector does and runs the conversion whose data files
// and output folder `host` gives, with the parameter summary of the settings for the protocol
// file: what the command line and the Python module do once the set-up steps are done.
RunOutcome RunConversionOf(DiffractometerKind kind, ConversionSettings& settings, RunMemory& memory,
                           RunHost& host);

// The parameter summary of the settings for the selected diffractometer, shown under
// `diffractometerCaption`; `vanadiumCaption` is the text of the VORK set-up dialog's vanadium
// selector, used only while VORK normalisation is on.
std::vector<std::string> BuildParameterSummary(const ConversionSettings& settings,
                                               std::string_view diffractometerCaption,
                                               std::string_view vanadiumCaption);

}  // namespace vdx
