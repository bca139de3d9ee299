// SPDX-License-Identifier: GPL-3.0-or-later
#include "instruments/instrument_conversions.h"

#include "helmi/helmi_conversion.h"
#include "vork/vork_conversion.h"

namespace vdx {

const RunConversions& InstrumentConversions() {
    // The VORK conversions only read the settings; the table's entries may change them.
    static constexpr RunConversions Conversions{
        .vorkMultipleFiles =
            [](Run& run, ConversionSettings& settings) { ConvertVorkMultiple(run, settings); },
        .vorkSingleFile = [](Run& run,
                             ConversionSettings& settings) { ConvertVorkSingle(run, settings); },
        .helmi = &ConvertHelmi,
    };
    return Conversions;
}

}  // namespace vdx
