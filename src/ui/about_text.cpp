// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/about_text.h"

#include <cstddef>
#include <iterator>

#include "notice/program_notice.h"

namespace vdx {

// Sets the program's version, home page and bug address, taken from constants defined elsewhere,
// into a fixed list of lines and joins the list into one string.
std::string AboutText() {
    const std::string version = "VELDRANOX ver. " + std::string(ProgramVersion);
    const std::string homePage = "Home page: " + std::string(ProgramHomePage);
    const std::string bugs = "Bug reports: " + std::string(ProgramBugAddress);
    const std::string lines[] = {
        version,
        "A data conversion software for the MAUD program",
        "",
        "VELDRANOX development team",
        "Time-of-flight neutron diffraction data reduction",
        "E-mail: veldranox@example.org",
        homePage,
        bugs,
        "",
        "See help file for the details",
    };
    // Taking the first entry before the loop puts a break only between entries, so the text ends
    // without one; an empty entry shows as a blank line.
    std::string text = lines[0];
    for (std::size_t i = 1; i < std::size(lines); ++i) text += "\r\n" + lines[i];
    return text;
}

}  // namespace vdx
