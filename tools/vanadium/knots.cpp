// SPDX-License-Identifier: GPL-3.0-or-later
#include "knots.h"

namespace vdx::tablegen {

// Both spectra have the same outline along the time-of-flight axis: the tail of the reactor
// pulse's fast and epithermal neutrons at short times, a valley, the hump of the thermal
// (Maxwellian) incident spectrum with the main peak, a long decay towards long wavelengths,
// and a rise over the last few hundred channels where the fast neutrons of the next pulse
// arrive. The reference values fix that outline; the shaping knots place the valley bottom
// between two reference channels and, for 2004, draw the fall from the burst maximum through
// the crossing of the peak level between channels 188 and 189.

const std::vector<VanadiumReference>& VanadiumReferences() {
    static const std::vector<VanadiumReference> references = {
        {
            .recordName = "Vanadium1999SmoothedSpectrum",
            .peak = 1716.26657,
            .peakChannel = 545,
            .leadingRunEnd = 169,
            .leadingRunValue = 703.0,
            .knots =
                {
                    {170, 703.13583},
                    {286, 349.71835},  // shaping: valley bottom
                    {300, 355.96121},
                    {500, 1657.01029},
                    {545, 1716.26657},
                    {1000, 559.954},
                    {1500, 105.15631},
                    {2000, 40.09112},
                    {2500, 15.53353},
                    {2854, 8.0007},
                    {3000, 16.64454},
                    {3099, 44.26675},
                },
            .smallestChannel = 2854,
            .largestChannel = 545,
            .peakLargestFrom = FirstChannel,
        },
        {
            .recordName = "Vanadium2004SmoothedSpectrum",
            .peak = 890.12469,
            .peakChannel = 563,
            .leadingRunEnd = 44,
            .leadingRunValue = 4033.0,
            .knots =
                {
                    {45, 4032.99698},
                    {82, 4087.43905},
                    // shaping: the fall from the burst maximum, its steepness growing evenly
                    {100, 3897.50388},
                    {120, 3306.38109},
                    {140, 2493.99299},
                    {160, 1672.6825},
                    {170, 1330.44298},
                    // shaping: the last channel above the peak level and the first below it
                    {188, 899.73642},
                    {189, 880.61907},
                    // shaping: the fall levelling out into the valley
                    {220, 460.27735},
                    {250, 262.1448},
                    {280, 183.48573},
                    {300, 163.66901},
                    {314, 160.11946},  // shaping: valley bottom
                    {500, 838.93958},
                    {563, 890.12469},
                    {1000, 323.55901},
                    {1500, 78.53393},
                    {2000, 28.59751},
                    {2500, 10.44551},
                    {2726, 7.05301},
                    {3000, 32.74091},
                    {3099, 41.75803},
                },
            .smallestChannel = 2726,
            .largestChannel = 82,
            .peakLargestFrom = 189,
        },
    };
    return references;
}

}  // namespace vdx::tablegen
