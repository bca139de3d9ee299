// SPDX-License-Identifier: GPL-3.0-or-later
#include "helmi/helmi_vanadium.h"

#include <algorithm>
#include <span>
#include <vector>

#include "core/files.h"

namespace vdx {

// Finds, loads and applies the vanadium spectrum of a data-file letter. UsableVanadiumFile picks
// the path, ReadLetterVanadium decodes and prepares the values, and CorrectAsConversion passes
// them on for the division. An empty optional means no division, but the lift to non-negative
// values still follows its own setting.
const std::string* UsableVanadiumFile(const ConversionSettings& settings, std::size_t letter) {
    if (!settings.helmiNormalize) return nullptr;
    // The letter must be a valid index into this table. It leads to a file slot, so several
    // letters can share one vanadium file.
    const std::int32_t index = settings.helmiVanadiumOf[letter];
    if (index < 0 || index >= HelmiFileLetterTotal) return nullptr;
    const std::string& path = settings.helmiVanadiumFiles[static_cast<std::size_t>(index)];
    return path.empty() ? nullptr : &path;
}

std::size_t HelmiChannels(const ConversionSettings& settings) {
    // A negative count would become a huge size in the cast, so it is raised to 0 first.
    return static_cast<std::size_t>(std::max(settings.channelCount, 0));
}

std::size_t HelmiExpectedBytes(const ConversionSettings& settings) {
    return HelmiChannels(settings) *
           static_cast<std::size_t>(std::max(settings.bytesPerChannel, 0));
}

std::size_t HelmiBufferBytes(const ConversionSettings& settings) {
    // The decoder takes 4 bytes per channel whatever the settings say: 3900 channels of 2 bytes
    // are 7800 bytes to read but need a buffer of 15600.
    return std::max(HelmiExpectedBytes(settings),
                    HelmiChannels(settings) * static_cast<std::size_t>(HelmiBytesPerValue));
}

std::optional<HelmiVanadium> ReadLetterVanadium(const ConversionSettings& settings,
                                                std::size_t letter) {
    const std::string* path = UsableVanadiumFile(settings, letter);
    if (path == nullptr) return std::nullopt;
    std::vector<std::uint8_t> bytes(HelmiBufferBytes(settings), 0);
    const PrefixRead read = ReadFilePrefix(
        *path, std::span(bytes.data(), HelmiExpectedBytes(settings)), FileOrigin::NamedByUser);
    if (!read.opened) return std::nullopt;
    HelmiVanadium vanadium;
    vanadium.path = *path;
    vanadium.values.assign(HelmiChannels(settings), 0);
    DecodeHelmiSpectrum(bytes, vanadium.values);
    // Must follow the decoding: it turns zeros into 1, so that no channel is divided by 0.
    vanadium.maxIntensity = PrepareHelmiVanadium(vanadium.values);
    return vanadium;
}

ClampTally CorrectAsConversion(Spectrum& spectrum, const std::optional<HelmiVanadium>& vanadium,
                               const ConversionSettings& settings) {
    HelmiNormalization normalization;
    if (vanadium) {
        // Only borrowed, so the vanadium must outlive the call below.
        normalization.vanadium = &vanadium->values;
        normalization.maxIntensity = vanadium->maxIntensity;
        normalization.multiplier = settings.helmiMultiplier;
    }
    return CorrectHelmiSpectrum(spectrum, normalization, settings.helmiFixNegative);
}

}  // namespace vdx
