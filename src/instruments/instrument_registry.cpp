// SPDX-License-Identifier: GPL-3.0-or-later
#include "instruments/instrument_registry.h"

#include <array>
#include <utility>

#include "core/parameter_summary.h"
#include "helmi/helmi_conversion.h"
#include "helmi/helmi_summary.h"
#include "vork/byte_order_hint.h"
#include "vork/sample_inspection.h"
#include "vork/vork_conversion.h"
#include "vork/vork_summary.h"

namespace vdx {

namespace {

// Ties each diffractometer to its functions through one constant table and drives a run from the
// row of the selected one. Selecting an instrument sets its layout and dialog mode;
// RunSelectedInstrument then turns the row's non-null functions into the steps that ConversionRun
// works through. The settings stay constant during the run: findings collect in a SettingsChanges
// and are applied afterwards. RunConversionOf shows the needed order: select, build the summary,
// run.
void ConvertVork(Run& run, const ConversionSettings& settings, SettingsChanges&) {
    if (settings.vork.multipleFiles) {
        ConvertVorkMultiple(run, settings, settings.vork);
    } else {
        ConvertVorkSingle(run, settings, settings.vork);
    }
}

// Hands over just the HELMI part of the changes, where the run notes its findings, because
// `settings` cannot be written here.
void ConvertHelmiFiles(Run& run, const ConversionSettings& settings, SettingsChanges& changes) {
    ConvertHelmi(run, settings, settings.helmi, changes.helmi);
}

// Stands in the table as a real convert function, so the run has a conversion step that leaves
// this line in the protocol and converts nothing.
void ConvertNotYet(Run& run, const ConversionSettings&, SettingsChanges&) {
    run.protocol.Append("Sorry, this is not yet implemented!");
}

// The test entry browses for a folder and names it, after the run or its cancelled dialogs.
void FinishTestEntry(Protocol& protocol, RunHost& host) {
    // A cancelled folder dialog gives no value and so no message; the protocol line below is
    // written either way.
    if (auto folder = host.BrowseForFolder(TestFolderCaption)) {
        host.ShowMessage("Path is " + *folder);
    }
    protocol.Append("This option is for test purposes only!");
}

void VorkSummary(std::vector<std::string>& lines, const ConversionSettings& settings,
                 std::string_view vanadiumCaption) {
    AppendVorkSummary(lines, settings.vork, vanadiumCaption);
}

// The vanadium caption is left unnamed because HELMI has no use for it; the parameter stays so
// that the function fits the table's signature.
void HelmiSummary(std::vector<std::string>& lines, const ConversionSettings& settings,
                  std::string_view) {
    AppendHelmiSummary(lines, settings.helmi);
}

// Judges by the first chosen file alone, so `chosen` must not be empty. On false, `other` and
// `question` are left untouched.
bool LookAtVorkFiles(const std::vector<std::string>& chosen, const ConversionSettings& settings,
                     ConversionSettings& other, TypeQuestion& question) {
    const ByteOrderTally look = LookAtVorkByteOrder(chosen.front(), settings, settings.vork);
    if (JudgeByteOrder(look) != ByteOrderVerdict::LooksSwapped) return false;
    const VorkByteOrder order = ByteOrderOf(settings.vork);
    // The whole record is copied first and then just the byte order is switched, so the run as the
    // other type keeps every other setting.
    other = settings;
    SetByteOrder(other.vork, OtherByteOrder(order));
    question = {ConvertAsThatTypeQuestion(order), ConvertAsOtherTypeChoice(order)};
    return true;
}

void VorkInputs(std::vector<std::string>& paths, const ConversionSettings& settings) {
    if (settings.vork.monitorsRead) paths.push_back(settings.vork.protocolFileName);
}

void HelmiInputs(std::vector<std::string>& paths, const ConversionSettings& settings) {
    if (settings.helmi.scriptRead) paths.push_back(settings.helmi.scriptFileName);
    // Each non-empty vanadium path is named, whether or not a letter points to it and even while
    // normalisation is off.
    for (const std::string& path : settings.helmi.vanadiumFiles) {
        if (!path.empty()) paths.push_back(path);
    }
}

// InstrumentOf uses the enumerator's value as the index, so the rows must stand in the order of
// DiffractometerKind: Helmi is 2 and must be the third row. Nothing here compares a row's `kind`
// with its place.
constexpr std::array<InstrumentEntry, DiffractometerKindCount> Registry = {{
    {DiffractometerKind::VorkBefore2011, VorkChannelLayout, FileSelectionMode::OneFile,
     &ConvertVork, nullptr, &VorkSummary, &VorkInputs, &LookAtVorkFiles},
    {DiffractometerKind::VorkAfter2011, VorkChannelLayout, FileSelectionMode::OneFile,
     &ConvertNotYet, nullptr, nullptr, nullptr, nullptr},
    {DiffractometerKind::Helmi, HelmiChannelLayout, FileSelectionMode::SeveralFiles,
     &ConvertHelmiFiles, nullptr, &HelmiSummary, &HelmiInputs, nullptr},
    {DiffractometerKind::GenericTest, std::nullopt, FileSelectionMode::Unchanged, nullptr,
     &FinishTestEntry, nullptr, nullptr, nullptr},
}};

// The run as the type the chosen files look like, when they look like another type than
// `settings` say: it converts with `other`, which must outlive it.
std::optional<OtherTypeRun> LookBeforeWriting(const InstrumentEntry& instrument,
                                              const std::vector<std::string>& chosen,
                                              const ConversionSettings& settings,
                                              ConversionSettings& other, SettingsChanges& changes,
                                              std::string_view vanadiumCaption) {
    OtherTypeRun run;
    if (!instrument.lookBeforeWriting(chosen, settings, other, run.question)) return std::nullopt;
    // `other` and `changes` are captured by reference and must still exist when the run calls
    // this, while the function pointer is copied. Changes found by a run as the other type thus
    // reach the same record as those of an ordinary run.
    run.convert = [&other, &changes, convert = instrument.convert](Run& r) {
        convert(r, other, changes);
    };
    // The summary is built anew from `other`, since the caller's lines describe the settings
    // before the switch of type.
    run.summary = BuildParameterSummary(
        other, CaptionOf(other.diffractometer),
        vanadiumCaption.empty() ? CaptionOf(other.vork.vanadiumSpectrum) : vanadiumCaption);
    return run;
}

}  // namespace

std::span<const InstrumentEntry> Instruments() {
    return Registry;
}

const InstrumentEntry& InstrumentOf(DiffractometerKind kind) {
    // The index is not checked, so `kind` must be one of the enumerators.
    return Registry[static_cast<std::size_t>(kind)];
}

FileSelectionMode ApplyDiffractometerSelection(ConversionSettings& settings,
                                               DiffractometerKind kind) {
    const InstrumentEntry& instrument = InstrumentOf(kind);
    settings.diffractometer = kind;
    // A row without a layout, as for GenericTest, leaves the channel layout of the previous
    // selection in place.
    if (instrument.layout) settings.SetLayout(*instrument.layout);
    return instrument.selection;
}

void SelectDiffractometer(ConversionSettings& settings, RunMemory& memory,
                          DiffractometerKind kind) {
    switch (ApplyDiffractometerSelection(settings, kind)) {
        case FileSelectionMode::OneFile:
            memory.severalDataFiles = false;
            break;
        case FileSelectionMode::SeveralFiles:
            memory.severalDataFiles = true;
            break;
        case FileSelectionMode::Unchanged:
            break;
    }
}

void ApplySettingsChanges(ConversionSettings& settings, const SettingsChanges& changes) {
    ApplyHelmiRunChanges(settings.helmi, changes.helmi);
}

RunOutcome RunSelectedInstrument(const ConversionSettings& settings, RunMemory& memory,
                                 const std::vector<std::string>& summary, RunHost& host,
                                 SettingsChanges& changes, std::string_view vanadiumCaption) {
    const InstrumentEntry& instrument = InstrumentOf(settings.diffractometer);
    RunSteps steps;
    // The settings of the other type live as long as the run that may convert with them.
    ConversionSettings otherSettings;
    // Both functions are needed: the look offers a run as another type, and that run calls the
    // same convert function with other settings.
    if (instrument.lookBeforeWriting != nullptr && instrument.convert != nullptr) {
        // Captures locals by reference, which holds because ConversionRun is called, and returns,
        // before this function ends.
        steps.lookBeforeWriting = [&](const std::vector<std::string>& chosen) {
            return LookBeforeWriting(instrument, chosen, settings, otherSettings, changes,
                                     vanadiumCaption);
        };
    }
    if (instrument.convert != nullptr) {
        steps.convert = [&settings, &changes, convert = instrument.convert](Run& run) {
            convert(run, settings, changes);
        };
    }
    if (instrument.finish != nullptr) steps.finish = instrument.finish;
    if (instrument.namedInputs != nullptr) instrument.namedInputs(steps.namedInputs, settings);
    // The reason is chosen by kind and not by a null convert, because the VORK entry after 2011
    // does have a convert function.
    if (settings.diffractometer == DiffractometerKind::VorkAfter2011) {
        steps.nothingConverted =
            "the files of the VORK diffractometer after 2011 cannot be "
            "converted yet.";
    } else if (settings.diffractometer == DiffractometerKind::GenericTest) {
        steps.nothingConverted =
            "the generic diffractometer is an entry for tests and converts "
            "no files.";
    }
    return ConversionRun(steps, settings, memory, summary, host);
}

RunOutcome RunSelectedInstrument(ConversionSettings& settings, RunMemory& memory,
                                 const std::vector<std::string>& summary, RunHost& host) {
    SettingsChanges changes;
    // The fifth argument selects the overload that takes constant settings, so this call does not
    // recurse.
    RunOutcome outcome =
        RunSelectedInstrument(std::as_const(settings), memory, summary, host, changes);
    // Applied once the run has returned, so nobody sees the settings change while it works; if the
    // run throws, they stay as they were.
    ApplySettingsChanges(settings, changes);
    return outcome;
}

std::vector<std::string> BuildParameterSummary(const ConversionSettings& settings,
                                               std::string_view diffractometerCaption,
                                               std::string_view vanadiumCaption) {
    std::vector<std::string> lines;
    AppendSummaryOpening(lines, settings, diffractometerCaption);
    // The opening and closing lines are written for every instrument; one without a summary
    // function, such as GenericTest, has nothing between them.
    if (const auto summary = InstrumentOf(settings.diffractometer).summary) {
        summary(lines, settings, vanadiumCaption);
    }
    AppendSummaryClosing(lines, settings);
    return lines;
}

RunOutcome RunConversionOf(DiffractometerKind kind, ConversionSettings& settings, RunMemory& memory,
                           RunHost& host) {
    // Must come before the summary, which looks up the instrument in `settings` and would
    // otherwise describe the previous selection.
    SelectDiffractometer(settings, memory, kind);
    const std::vector<std::string> summary = BuildParameterSummary(
        settings, CaptionOf(settings.diffractometer), CaptionOf(settings.vork.vanadiumSpectrum));
    return RunSelectedInstrument(settings, memory, summary, host);
}

}  // namespace vdx
