// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string_view>

#include "vork/vork_settings.h"

// Where a VORK spectrum was measured on the pole figure: the sample orientation (chi, phi in
// degrees) of each detector at each sample position, and the detector that a file's extension
// names. The detectors' angles are the fixed tables VorkDetectorChi and VorkDetectorPhiOffset.

namespace vdx {

struct ChiPhi {
    double chi = 0.0;
    double phi = 0.0;
};

// The orientation of detector d (0..18) at sample position p (0..71): chi of the detector,
// phi = 5p + the detector's phi offset, reduced below 360.
ChiPhi VorkChiPhi(int detector, int position);

// The orientation for a single file from its extension: "[a-s][0-7][0-9]" gives the detector
// and position (phi not reduced, in single precision); anything else gives 0, 0.
ChiPhi VorkChiPhiFromExtension(std::string_view extension);

// The detector indices of the settings' range, in order: what a conversion of the whole sample
// and the pole figures cover. A letter that is not a detector's counts as A at the start and
// as S at the end.
struct DetectorRange {
    int first = 0;
    int last = VorkDetectorCount - 1;
};
DetectorRange VorkDetectorRange(const VorkSettings& settings);

// The detector index 0..18 of an extension of exactly three characters whose first is a
// letter A..S in either case (the mask "[a-s]??"), or -1.
int VorkDetectorOfExtension(std::string_view extension);

}  // namespace vdx
