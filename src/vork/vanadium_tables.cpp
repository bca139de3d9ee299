// SPDX-License-Identifier: GPL-3.0-or-later
#include "vork/vanadium_tables.h"

namespace vdx {

// Constant data generated at build time from the spectra's reference values
// (tools/vanadium, written to generated/vanadium_table_data.cpp).
extern const BuiltInVanadiumSpectrum Vanadium1999SmoothedSpectrum;
extern const BuiltInVanadiumSpectrum Vanadium2004SmoothedSpectrum;

const BuiltInVanadiumSpectrum& VanadiumSpectrumFor(VanadiumChoice choice) {
    switch (choice) {
        case VanadiumChoice::Vanadium1999Smoothed:
            return Vanadium1999SmoothedSpectrum;
        case VanadiumChoice::Vanadium2004Smoothed:
            break;
    }
    return Vanadium2004SmoothedSpectrum;
}

}  // namespace vdx
