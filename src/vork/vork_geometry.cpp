// SPDX-License-Identifier: GPL-3.0-or-later
#include "vork/vork_geometry.h"

#include <cstddef>
#include <string>
#include <utility>

#include "core/files.h"
#include "vork/vork_settings.h"

namespace vdx {

namespace {

// Turns a detector and sample position, or a file extension, into the chi and phi angles of a
// spectrum, and the detector letters of the settings into an index range. The angle tables are
// indexed by detector number, A being 0. VorkChiPhiFromExtension lets VorkDetectorOfExtension
// check the length and letter, then checks the two digits itself.
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

}  // namespace

ChiPhi VorkChiPhi(int detector, int position) {
    auto d = static_cast<std::size_t>(detector);
    ChiPhi angles;
    angles.chi = VorkDetectorChi[d];
    angles.phi = 5.0 * position + static_cast<double>(VorkDetectorPhiOffset[d]);
    // One subtraction is enough: the largest sum, detector A at position 71, is 355 + 360 = 715,
    // which becomes 355.
    if (angles.phi >= 360.0) angles.phi -= 360.0;
    return angles;
}

int VorkDetectorOfExtension(std::string_view extension) {
    if (extension.size() != 3) return -1;
    char letter = UpperAscii(extension.substr(0, 1)).front();
    if (letter < 'A' || letter > 'S') return -1;
    return letter - 'A';
}

ChiPhi VorkChiPhiFromExtension(std::string_view extension) {
    int detector = VorkDetectorOfExtension(extension);
    // The detector test comes first because a valid detector means exactly three characters, which
    // keeps the indexing below within the extension.
    if (detector < 0 || extension[1] < '0' || extension[1] > '7' || !IsDigit(extension[2])) {
        return {};
    }
    auto d = static_cast<std::size_t>(detector);
    int tens = extension[1] - '0';
    int units = extension[2] - '0';
    ChiPhi angles;
    angles.chi = VorkDetectorChi[d];
    // B71 gives 5 + (350 + 336.4), about 691.4.
    angles.phi = static_cast<float>(5.0 * units +
                                    (50.0 * tens + static_cast<double>(VorkDetectorPhiOffset[d])));
    return angles;
}

DetectorRange VorkDetectorRange(const VorkSettings& settings) {
    auto index = [](const std::string& letter, int fallback) {
        for (int d = 0; d < VorkDetectorCount; ++d) {
            if (VorkDetectorLetters[static_cast<std::size_t>(d)] == letter) return d;
        }
        return fallback;
    };
    DetectorRange range{index(settings.firstDetector, 0),
                        index(settings.lastDetector, VorkDetectorCount - 1)};
    if (range.last < range.first) std::swap(range.first, range.last);
    return range;
}

}  // namespace vdx
