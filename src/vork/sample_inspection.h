// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

#include "core/settings.h"
#include "core/spectrum_inspection.h"
#include "vork/vork_settings.h"

// A look at VORK spectrum files as the conversion would read them, without converting: the
// figures of the sample map and of `veldranox-cli inspect`.

namespace vdx {

// Every file of the sample that `dataFile` (any one of its files) names: 19 detector rows A..S
// by 72 position columns 00..71, whatever the settings' ranges, read in the settings' byte
// order and normalised as the settings say to find the values the conversion would clamp or
// GSAS readers would misread. Files are found ignoring letter case, as the conversion finds
// them. Reads the files, writes nothing.
SampleInspection InspectVorkSample(const std::string& dataFile, const CommonSettings& common,
                                   const VorkSettings& vork);

// A look at the byte order before a run writes anything: up to `files` spectrum files of the
// sample of `dataFile`, spread over its detectors and positions, read in both orders; in the
// single-file mode the one file the run converts. Cheap enough to do before every run;
// JudgeByteOrder gives the verdict.
ByteOrderTally LookAtVorkByteOrder(const std::string& dataFile, const CommonSettings& common,
                                   const VorkSettings& vork, int files = 12);

// The one file of the single-file conversion, whatever its name: one row labelled with it.
SampleInspection InspectVorkFile(const std::string& path, const CommonSettings& common,
                                 const VorkSettings& vork);

// The detector and position of a cell of a sample inspection.
inline int DetectorOfCell(std::size_t index) {
    return static_cast<int>(index) / PositionCount;
}
inline int PositionOfCell(std::size_t index) {
    return static_cast<int>(index) % PositionCount;
}

}  // namespace vdx
