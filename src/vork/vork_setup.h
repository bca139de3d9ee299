// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/read_failure.h"
#include "core/settings.h"
#include "vork/protocol_file.h"
#include "vork/vork_settings.h"

// The data side of the VORK set-up dialog: what it shows when it opens, what its "Read monitor
// coefficients" leaves pending, and what "Apply and close" writes back. The dialog window and
// the command-line tool both go through these, so they cannot drift apart.

namespace vdx {

// The dialog's values as plain data; the dialog only maps its controls onto this record.
struct VorkSetupChoices {
    bool singleFile = false;       // "Single file" checked
    bool preparedSpectra = false;  // "VORK 'prepared' spectra" checked
    std::string firstLetter;       // as typed, any case
    std::string lastLetter;
    std::int32_t firstPositionBox = 0;  // the two position boxes (PositionRange), either order
    std::int32_t lastPositionBox = 71;
    bool makeProtocolFile = true;
    bool makeScriptFile = true;
    bool singleBank = false;
    bool normalizeMonitorsToMean = false;
    bool normalizeSpectra = false;
    VanadiumChoice vanadiumSpectrum = VanadiumChoice::Vanadium2004Smoothed;
    std::int32_t multiplier = 1;  // MultiplierRange
    bool fixZeroes = false;
    std::int32_t vanadiumShift = 0;  // VanadiumShiftRange
};

// The monitor counts read with the dialog's button, waiting for an Apply. One record lives as
// long as the program: it outlives every dialog, also one that was discarded.
struct VorkMonitorReading {
    // The counts and the file name of the last successful reading; the sum tool reads its
    // monitor files apart from them.
    VorkProtocolReaderState reader;
    // A reading with the button has succeeded; never reset, so every later Apply takes the
    // pending counts over.
    bool pendingMonitorsRead = false;
    // The monitor list of the last successful reading in the dialog, with its warnings, shown
    // again when the dialog reopens while its counts are in force.
    TextView listing;
    // The file of the latest reading when it failed; empty when it succeeded.
    std::string failedFile;
};

// The values a newly opened dialog shows.
VorkSetupChoices LoadVorkSetup(const CommonSettings& common, const VorkSettings& vork);

// "Read monitor coefficients": reads the VORK protocol file at `path` into the pending counts,
// `listing` showing what was read. On success the counts and the file name are pending for
// Apply; positions the file does not give keep their pending counts. On failure the pending
// counts and file name stay as they were, and the listing ends with "Protocol file read
// ERROR!!!" and "Check this file!" (after what the reader listed, or after the earlier listing
// when the file cannot be opened), the failure's message; but for a count that is not a
// number (NotANumber), whose message the dialog shows apart, the listing ends where the
// reader stopped.
// With `positionsRead`, the positions the file gave a count for are marked there.
Result<void> ReadMonitorFileForSetup(VorkMonitorReading& reading, const std::string& path,
                                     TextView& listing, PositionsRead* positionsRead = nullptr);

// After a failed reading in the dialog, while the counts of an earlier one are pending: the
// line saying that the latest reading failed and which file's counts Apply takes. Nothing
// when no reading has succeeded or the latest did.
void AppendCountsInForce(const VorkMonitorReading& reading, TextView& listing);

// After a successful reading in the dialog: a warning line when the file gave a count for
// fewer than all positions (any text file reads "successfully" and gives none), telling what
// the positions without a count keep. Nothing when every position was given.
void AppendMonitorCoverage(TextView& listing, const PositionsRead& given);

// After a successful reading in the dialog: appends the warnings of the file's counts
// (MonitorCountNotes, then AppendMonitorCoverage) and keeps the listing in `reading`.
void FinishMonitorListing(VorkMonitorReading& reading, TextView& listing,
                          const PositionsRead& given);

// The dialog's plot of the monitor counts against sample position: the pending count of every
// position (what Apply takes), and the positions the latest good file flagged: given more than
// once, given as 0, or not given (they keep an earlier count, 1 unless one was read).
struct MonitorCountsPlot {
    std::array<std::int32_t, PositionCount> counts{};
    std::vector<int> flagged;  // positions, ascending
};
MonitorCountsPlot PlotOfPendingCounts(const VorkMonitorReading& reading);

// The monitor list a newly opened dialog shows: the kept listing when the settings' counts are
// the ones it lists (with AppendCountsInForce after a failed later reading), else nothing.
TextView MonitorListingInForce(const VorkMonitorReading& reading, const VorkSettings& vork);

// "Apply and close": copies the choices into the settings, ordering the positions and
// upper-casing the letters; takes the pending monitor counts over once a monitor file has been
// read, with the file of a failed later reading (failedMonitorFile); the vanadium choice,
// multiplier, fix-zeroes and shift only while normalisation is chosen. Disabled controls count all
// the same. The caller rebuilds the summary.
void ApplyVorkSetup(CommonSettings& common, VorkSettings& vork, const VorkSetupChoices& choices,
                    const VorkMonitorReading& reading);

}  // namespace vdx
