// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "core/settings.h"
#include "helmi/helmi_settings.h"
#include "vork/vork_settings.h"

// The program's whole record of conversion parameters: the common part and each instrument's
// own part, and which diffractometer the main window has selected.

namespace vdx {

// The entries of the main window's diffractometer selector, in list order.
enum class DiffractometerKind : std::int32_t {
    VorkBefore2011 = 0,
    VorkAfter2011 = 1,
    Helmi = 2,
    GenericTest = 3,
};
inline constexpr int DiffractometerKindCount = 4;

inline constexpr std::array<std::string_view, DiffractometerKindCount> DiffractometerCaptions = {
    "VORK diffractometer (before 2011)",
    "VORK diffractometer (after 2011)",
    "HELMI diffractometer (after 2011)",
    "Generic diffractometer (TEST!!!)",
};

inline std::string_view CaptionOf(DiffractometerKind kind) {
    return DiffractometerCaptions[static_cast<std::size_t>(kind)];
}

// One record lives as long as the program; the windows get it by reference.
struct ConversionSettings : CommonSettings {
    DiffractometerKind diffractometer = DiffractometerKind::VorkBefore2011;
    VorkSettings vork;
    HelmiSettings helmi;
};

}  // namespace vdx
