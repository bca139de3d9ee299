// SPDX-License-Identifier: GPL-3.0-or-later
#include "vork/vork_options_setup.h"

#include <string>

#include "core/numbers.h"
#include "core/read_failure.h"
#include "vork/byte_order_hint.h"
#include "vork/sample_inspection.h"
#include "vork/spectrum_file.h"
#include "vork/vork_setup.h"

namespace vdx {

namespace {

// Reads the monitor counts as the set-up dialog's "Read monitor coefficients" does, marking
// the positions the file gives and saying the notes of its counts.
Result<void> ReadMonitorFile(VorkMonitorReading& reading, const std::string& path,
                             PositionsRead& positions, const SetupMessages& notes) {
    TextView listing;
    Result<void> read = ReadMonitorFileForSetup(reading, path, listing, &positions);
    if (!read) return read;
    // Repeated and zero counts; the positions without one are told with the run's range.
    for (const std::string& note : MonitorCountNotes(reading.reader.lastFound)) {
        Say(notes) << path << ": " << note << '\n';
    }
    return read;
}

}  // namespace

Result<void> ApplyVorkOptions(CommonSettings& common, VorkSettings& vork,
                              const VorkOptions& options, const SetupMessages& notes) {
    VorkMonitorReading monitors;
    PositionsRead positions{};
    if (options.monitorFile) {
        Result<void> read = ReadMonitorFile(monitors, *options.monitorFile, positions, notes);
        if (!read) return read;
    }
    ApplyVorkSetup(common, vork, options.choices, monitors);
    // The counts go into the script of a whole sample; a single file has no monitor column.
    if (options.monitorFile && vork.multipleFiles) {
        SayMissingMonitorCounts(notes, "the monitor file " + *options.monitorFile, positions,
                                vork.firstPosition, vork.lastPosition);
    }
    return {};
}

void SayByteOrderLook(const SetupMessages& notes, const std::string& dataFile,
                      const CommonSettings& common, const VorkSettings& vork) {
    const ByteOrderTally look = LookAtVorkByteOrder(dataFile, common, vork);
    if (JudgeByteOrder(look) != ByteOrderVerdict::LooksSwapped) return;
    const VorkByteOrder chosen = ByteOrderOf(vork);
    std::string finding = SwappedByteOrderFinding(chosen);
    finding[0] = 't';  // "The spectra ...", within a line
    Say(notes) << notes.warning << finding << " (" << look.flaggedAsChosen << " of " << look.files
               << " files looked at have counts above 32767); converting as asked"
               << (chosen == VorkByteOrder::Original ? ", give " : ", leave out ")
               << SpelledFlag(notes.spelling, "prepared") << " to read them as such\n";
}

void SayMissingMonitorCounts(const SetupMessages& messages, std::string_view what,
                             const PositionsRead& found, int first, int last) {
    int given = 0;
    for (int p = first; p <= last; ++p) given += found[static_cast<std::size_t>(p)];
    const int positions = last - first + 1;
    if (given == positions) return;
    std::ostream& out = Say(messages);
    out << what << " gives monitor counts for " << given << " of the " << positions
        << (positions == 1 ? " position " : " positions ") << TwoDigits(first);
    if (last != first) out << " to " << TwoDigits(last);
    out << "; " << (given == 0 ? "every position counts" : "the others count") << " as 1\n";
}

}  // namespace vdx
