// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "core/read_failure.h"
#include "vork/vork_settings.h"

// The reader of the VORK instrument's protocol file, which records the monitor counts of the
// sample positions as "<count> $<position>" markers in free text.

namespace vdx {

// Every count the last file gave each position, in file order. A position given twice (a
// measurement interrupted and repeated), not at all, or with 0 is worth telling the user: the
// stored count is the last one given.
using MonitorCountsFound = std::array<std::vector<std::int32_t>, PositionCount>;

// Shared by every caller of the reader for the whole program run: the VORK set-up dialog and
// the sum tool both read through it.
struct VorkProtocolReaderState {
    MonitorTable pendingMonitorCounts;    // counts found by the readings so far
    std::string pendingProtocolFileName;  // the last file the reader opened
    MonitorCountsFound lastFound;         // emptied when a file is opened
};

// What a count of 0 leads to, after "WARNING: position 01 has a monitor count of 0".
inline constexpr std::string_view ZeroMonitorCountEffect =
    ", which gives its files the monitor coefficient 0 in the MAUD script: MAUD scales their "
    "calculated intensity to 0";

// One line for every position of `found` given more than once (saying which count is used) and
// for every position whose count used is 0; none when no position was given twice or as 0.
std::vector<std::string> MonitorCountNotes(const MonitorCountsFound& found);

// The positions for which a reading stored a count: the pending counts alone cannot tell a
// count the file gave from one left by an earlier reading.
using PositionsRead = std::array<bool, PositionCount>;

// Reads the monitor counts of `bytes` (the whole file) into `state`; see the .cpp for the
// marker rules. With `listing`, every marker found is appended as two lines; with
// `positionsRead`, every position stored is marked (nothing is unmarked).
// Fails (Malformed, with the ProtocolFileReadFailure lines) when a marker has too little text
// before it, and (NotANumber, "'x' is not a valid integer value") when a count or position is
// not a decimal integer; what was stored before stays.
Result<void> ScanVorkProtocol(VorkProtocolReaderState& state, std::string_view bytes,
                              std::vector<std::string>* listing,
                              PositionsRead* positionsRead = nullptr);

// Opens and reads `path`, then scans it. Fails (CannotOpen) and changes nothing when the file
// cannot be opened, and (TooLarge) when it is larger than WholeFileLimit. With `listing`, the
// listing starts with the file's name, size and bytes read.
Result<void> ReadVorkProtocolFile(VorkProtocolReaderState& state, const std::string& path,
                                  std::vector<std::string>* listing,
                                  PositionsRead* positionsRead = nullptr);

}  // namespace vdx
