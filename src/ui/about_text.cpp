// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/about_text.h"

#include <cstddef>
#include <iterator>

namespace vdx {

// Joins a fixed table of lines into one string; the loop takes its length from the table, so lines
// can be added or removed there alone.
std::string AboutText() {
    static constexpr const char* Lines[] = {
        "VELDRANOX ver. 0.20120727",
        "A data conversion software for the MAUD program",
        "",
        "VELDRANOX development team",
        "Time-of-flight neutron diffraction data reduction",
        "E-mail: veldranox@example.org",
        "",
        "See help file for the details",
    };
    std::string text;
    for (std::size_t i = 0; i < std::size(Lines); ++i) {
        // Goes before every line but the first, so the text does not end in CR LF.
        if (i > 0) text += "\r\n";
        text += Lines[i];
    }
    return text;
}

}  // namespace vdx
