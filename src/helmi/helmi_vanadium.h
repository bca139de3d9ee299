// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "core/result.h"
#include "core/settings.h"
#include "core/spectrum.h"
#include "helmi/helmi_settings.h"
#include "helmi/helmi_spectrum.h"

// The vanadium spectrum of a HELMI data-file letter: which file the files of the letter are
// divided by, the spectrum read from it, and the correction by it, the same for a conversion
// run and for a look at the data. (A run that cannot open the file takes the assignment away;
// a look changes no setting.)

namespace vdx {

// The vanadium file that the files of letter index `letter` are divided by: none while
// normalisation is off or the letter has no vanadium file.
const std::string* UsableVanadiumFile(const HelmiSettings& settings, std::size_t letter);

struct HelmiVanadium {
    std::string path;
    Spectrum values;                // prepared for division: no channel holds 0
    std::int32_t maxIntensity = 0;  // M
};

// Reads the vanadium spectrum at `path`. Fails (CannotOpen, "Could not access vanadium
// spectrum <path>") when it cannot be opened, and (Refused, RefusedVanadiumText) when it is
// not one spectrum's size: a file of any other size is not a vanadium spectrum, and dividing
// by it would give counts that look plausible and mean nothing.
Result<HelmiVanadium> ReadVanadiumFile(const CommonSettings& common, const std::string& path);

// The vanadium of letter index `letter`: nothing when its files are not normalised or its
// vanadium file cannot be opened or is refused.
std::optional<HelmiVanadium> ReadLetterVanadium(const CommonSettings& common,
                                                const HelmiSettings& helmi, std::size_t letter);

// Why a vanadium file is refused, in one line: "Vanadium spectrum <path> holds <size> bytes,
// not the <expected> bytes of one spectrum: it is not used".
std::string RefusedVanadiumText(const std::string& path, std::uint64_t size,
                                std::size_t expectedBytes);

// The correction of a data spectrum of the letter as the conversion makes it, with `vanadium`
// (or without normalisation) and the settings' lift to non-negative values.
ClampTally CorrectAsConversion(Spectrum& spectrum, const std::optional<HelmiVanadium>& vanadium,
                               const HelmiSettings& settings);

// The channels of one HELMI spectrum, the bytes its file holds, and the room to decode it:
// decoding always takes four bytes per channel, whatever the file is expected to hold.
std::size_t HelmiChannels(const CommonSettings& settings);
std::size_t HelmiExpectedBytes(const CommonSettings& settings);
std::size_t HelmiBufferBytes(const CommonSettings& settings);

}  // namespace vdx
