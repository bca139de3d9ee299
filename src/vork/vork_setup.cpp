// SPDX-License-Identifier: GPL-3.0-or-later
#include "vork/vork_setup.h"

#include <utility>

#include "core/files.h"
#include "core/numbers.h"

namespace vdx {

// Carries values between the stored settings and the set-up dialog, and holds monitor counts back
// until they are applied. LoadVorkSetup fills the choices from the settings;
// ReadMonitorFileForSetup collects counts in a VorkMonitorReading, whose listing
// FinishMonitorListing completes and keeps; ApplyVorkSetup then writes choices and counts into the
// settings. MonitorListingInForce shows the kept listing again only while the settings still hold
// the counts of that reading.
VorkSetupChoices LoadVorkSetup(const CommonSettings& common, const VorkSettings& settings) {
    VorkSetupChoices choices;
    choices.singleFile = !settings.multipleFiles;
    choices.preparedSpectra = settings.preparedSpectra;
    choices.firstLetter = settings.firstDetector;
    choices.lastLetter = settings.lastDetector;
    choices.firstPositionBox = settings.firstPosition;
    choices.lastPositionBox = settings.lastPosition;
    choices.makeProtocolFile = common.makeProtocolFile;
    choices.makeScriptFile = common.makeScriptFile;
    choices.singleBank = settings.singleBank;
    choices.normalizeMonitorsToMean = settings.normalizeMonitorsToMean;
    choices.normalizeSpectra = settings.normalizeSpectra;
    choices.vanadiumSpectrum = settings.vanadiumSpectrum;
    choices.multiplier = settings.multiplier;
    choices.fixZeroes = settings.fixZeroes;
    choices.vanadiumShift = settings.vanadiumShift;
    return choices;
}

Result<void> ReadMonitorFileForSetup(VorkMonitorReading& reading, const std::string& path,
                                     TextView& listing, PositionsRead* positionsRead) {
    // The reading works on a copy, so that a file that fails, also by a number that does not
    // convert, leaves the pending counts and their file name as the last good reading left
    // them: Apply never pairs one file's name with another's counts.
    VorkProtocolReaderState attempt = reading.reader;
    Result<void> read = ReadVorkProtocolFile(attempt, path, &listing, positionsRead);
    if (read) {
        // Only a complete reading replaces the pending state. Clearing the failed file's name also
        // drops the notice of an earlier failure.
        reading.reader = std::move(attempt);
        reading.pendingMonitorsRead = true;
        reading.failedFile.clear();
        return read;
    }
    // pendingMonitorsRead is left alone: after an earlier good reading it stays true, and that
    // reading can still be applied.
    reading.failedFile = path;
    if (read.failure().kind != FailureKind::NotANumber) {
        AppendReadFailure(listing, ProtocolFileReadFailure);
    }
    return read;
}

void AppendCountsInForce(const VorkMonitorReading& reading, TextView& listing) {
    // The notice needs both an earlier good reading and a later failed one. Without the first
    // there are no counts to name, and without the second the listing already belongs to the
    // counts.
    if (!reading.pendingMonitorsRead || reading.failedFile.empty()) return;
    listing.push_back("The latest reading, of " + reading.failedFile +
                      ", failed: Apply takes the monitor counts of " +
                      reading.reader.pendingProtocolFileName + ", read before it");
}

void AppendMonitorCoverage(TextView& listing, const PositionsRead& given) {
    int count = 0;
    for (bool position : given) count += position ? 1 : 0;
    if (count == PositionCount) return;
    listing.push_back("WARNING: monitor counts for " + IntegerText(count) + " of the " +
                      IntegerText(PositionCount) +
                      " positions; the others keep the counts they had (1 unless read from an "
                      "earlier file)");
}

void FinishMonitorListing(VorkMonitorReading& reading, TextView& listing,
                          const PositionsRead& given) {
    // lastFound belongs to the last good reading, so call this only after a successful one;
    // otherwise the notes and the kept listing would describe different files.
    for (std::string& note : MonitorCountNotes(reading.reader.lastFound)) {
        listing.push_back(std::move(note));
    }
    AppendMonitorCoverage(listing, given);
    // Kept after the notes and the coverage warning are added, so that MonitorListingInForce gives
    // them back too.
    reading.listing = listing;
}

MonitorCountsPlot PlotOfPendingCounts(const VorkMonitorReading& reading) {
    MonitorCountsPlot plot;
    plot.counts = reading.reader.pendingMonitorCounts.counts;
    for (int p = 0; p < PositionCount; ++p) {
        const std::vector<std::int32_t>& found =
            reading.reader.lastFound[static_cast<std::size_t>(p)];
        // Flags positions with no count, with several, or with a single zero: {}, {5, 7} and {0}
        // are flagged, {5} is not. The size test must come first, as back() on an empty vector is
        // undefined.
        if (found.size() != 1 || found.back() == 0) plot.flagged.push_back(p);
    }
    return plot;
}

TextView MonitorListingInForce(const VorkMonitorReading& reading, const VorkSettings& vork) {
    // A later reading, applied or not, replaces the listing; counts in force that came from
    // another reading (the command line's, or an older one) have no listing here.
    if (!vork.monitorsRead || !reading.pendingMonitorsRead ||
        vork.protocolFileName != reading.reader.pendingProtocolFileName ||
        vork.monitorCounts.counts != reading.reader.pendingMonitorCounts.counts) {
        return {};
    }
    // The failure notice goes onto a copy, so repeated calls do not pile it up in the kept
    // listing.
    TextView listing = reading.listing;
    AppendCountsInForce(reading, listing);
    return listing;
}

void ApplyVorkSetup(CommonSettings& common, VorkSettings& settings, const VorkSetupChoices& choices,
                    const VorkMonitorReading& reading) {
    settings.multipleFiles = !choices.singleFile;
    settings.preparedSpectra = choices.preparedSpectra;
    // VorkDetectorRange compares with capital letters exactly; a lower-case "c" would fall back to
    // A or S there.
    settings.firstDetector = UpperAscii(choices.firstLetter);
    settings.lastDetector = UpperAscii(choices.lastLetter);
    // Boxes of 10 and 3 give the range 3 to 10; equal boxes give a range of one position. The
    // conversion's loops rely on first not exceeding last.
    if (choices.firstPositionBox < choices.lastPositionBox) {
        settings.firstPosition = choices.firstPositionBox;
        settings.lastPosition = choices.lastPositionBox;
    } else {
        settings.firstPosition = choices.lastPositionBox;
        settings.lastPosition = choices.firstPositionBox;
    }
    common.makeProtocolFile = choices.makeProtocolFile;
    common.makeScriptFile = choices.makeScriptFile;
    settings.singleBank = choices.singleBank;
    settings.monitorsRead = reading.pendingMonitorsRead;
    settings.normalizeMonitorsToMean = choices.normalizeMonitorsToMean;
    // Without a good reading the counts and file names in the settings stay as they are. With one,
    // they are copied together, so the name matches the counts.
    if (settings.monitorsRead) {
        settings.monitorCounts = reading.reader.pendingMonitorCounts;
        settings.protocolFileName = reading.reader.pendingProtocolFileName;
        settings.failedMonitorFile = reading.failedFile;
    }
    settings.normalizeSpectra = choices.normalizeSpectra;
    // With normalisation off, the vanadium values already in the settings are kept, and
    // LoadVorkSetup shows those the next time.
    if (choices.normalizeSpectra) {
        settings.vanadiumSpectrum = choices.vanadiumSpectrum;
        settings.multiplier = choices.multiplier;
        settings.fixZeroes = choices.fixZeroes;
        settings.vanadiumShift = choices.vanadiumShift;
    }
}

}  // namespace vdx
