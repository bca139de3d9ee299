// SPDX-License-Identifier: GPL-3.0-or-later
#include "helmi/helmi_vanadium.h"

#include <algorithm>
#include <span>
#include <vector>

#include "core/files.h"

namespace vdx {

// Finds, reads and applies the spectrum that a letter's data is divided by. ReadLetterVanadium
// takes the letter's path from here and has ReadVanadiumFile check, decode and prepare the file;
// CorrectAsConversion then takes the result, where an empty one means no normalisation. The
// pointer returned here refers to a string inside the settings, so it must not be used after they
// change or go away.
const std::string* UsableVanadiumFile(const HelmiSettings& settings, std::size_t letter) {
    if (!settings.normalizeSpectra) return nullptr;
    const std::int32_t index = settings.vanadiumOf[letter];
    if (index < 0 || index >= HelmiFileLetterTotal) return nullptr;
    const std::string& path = settings.vanadiumFiles[static_cast<std::size_t>(index)];
    return path.empty() ? nullptr : &path;
}

std::size_t HelmiChannels(const CommonSettings& settings) {
    // A negative count becomes 0 before the cast; cast directly, -1 would turn into a huge size.
    return static_cast<std::size_t>(std::max(settings.channelCount, 0));
}

std::size_t HelmiExpectedBytes(const CommonSettings& settings) {
    return HelmiChannels(settings) *
           static_cast<std::size_t>(std::max(settings.bytesPerChannel, 0));
}

std::size_t HelmiBufferBytes(const CommonSettings& settings) {
    // With 1000 channels of 2 bytes the file holds 2000 bytes, but decoding at 4 bytes per channel
    // takes 4000, so the larger figure is used.
    return std::max(HelmiExpectedBytes(settings),
                    HelmiChannels(settings) * static_cast<std::size_t>(HelmiBytesPerValue));
}

Result<HelmiVanadium> ReadVanadiumFile(const CommonSettings& settings, const std::string& path) {
    std::vector<std::uint8_t> bytes(HelmiBufferBytes(settings), 0);
    // The read is offered just the expected part of the buffer; any room beyond it keeps its
    // zeros.
    const PrefixRead read = ReadFilePrefix(
        path, std::span(bytes.data(), HelmiExpectedBytes(settings)), FileOrigin::NamedByUser);
    if (!read.opened) {
        return Failure{FailureKind::CannotOpen, "Could not access vanadium spectrum " + path};
    }
    if (!read.sizeMatches) {
        return Failure{FailureKind::Refused,
                       RefusedVanadiumText(path, read.size, HelmiExpectedBytes(settings))};
    }
    HelmiVanadium vanadium;
    vanadium.path = path;
    vanadium.values.assign(HelmiChannels(settings), 0);
    // Decoding comes first, since the preparation works on the decoded counts and returns the
    // maximum kept with them.
    DecodeHelmiSpectrum(bytes, vanadium.values);
    vanadium.maxIntensity = PrepareHelmiVanadium(vanadium.values);
    return vanadium;
}

std::optional<HelmiVanadium> ReadLetterVanadium(const CommonSettings& settings,
                                                const HelmiSettings& helmi, std::size_t letter) {
    const std::string* path = UsableVanadiumFile(helmi, letter);
    if (path == nullptr) return std::nullopt;
    Result<HelmiVanadium> read = ReadVanadiumFile(settings, *path);
    if (!read) return std::nullopt;
    return std::move(*read);
}

std::string RefusedVanadiumText(const std::string& path, std::uint64_t size,
                                std::size_t expectedBytes) {
    return "Vanadium spectrum " + path + " holds " + std::to_string(size) + " bytes, not the " +
           std::to_string(expectedBytes) + " bytes of one spectrum: it is not used";
}

ClampTally CorrectAsConversion(Spectrum& spectrum, const std::optional<HelmiVanadium>& vanadium,
                               const HelmiSettings& settings) {
    HelmiNormalization normalization;
    if (vanadium) {
        // The values are borrowed by pointer, so `vanadium` must stay alive until the correction
        // returns.
        normalization.vanadium = &vanadium->values;
        normalization.maxIntensity = vanadium->maxIntensity;
        normalization.multiplier = settings.multiplier;
    }
    return CorrectHelmiSpectrum(spectrum, normalization, settings.fixNegative);
}

}  // namespace vdx
