// SPDX-License-Identifier: GPL-3.0-or-later
#include "helmi/helmi_inspection.h"

#include <array>
#include <optional>
#include <span>
#include <vector>

#include "core/files.h"
#include "core/paths.h"
#include "core/work_parts.h"
#include "formats/gsas_file.h"
#include "helmi/helmi_assignments.h"
#include "helmi/helmi_vanadium.h"

namespace vdx {

namespace {

// Reads the file at `path` into `file`, with the correction by `vanadium` that the conversion
// would make.
void InspectHelmiFile(const std::string& path, const std::optional<HelmiVanadium>& vanadium,
                      const CommonSettings& common, const HelmiSettings& settings,
                      std::vector<std::uint8_t>& bytes, Spectrum& spectrum,
                      SpectrumFileFigures& file) {
    file.name = FileNameOf(path);
    const PrefixRead read = ReadFilePrefix(
        path, std::span(bytes.data(), HelmiExpectedBytes(common)), FileOrigin::NamedByUser);
    if (!read.opened) return;
    file.path = path;
    file.opened = true;
    file.sizeMatches = read.sizeMatches;
    file.size = read.size;
    DecodeHelmiSpectrum(bytes, spectrum);
    AddCountFigures(spectrum, file);
    file.clampedChannels = CorrectAsConversion(spectrum, vanadium, settings).channels;
    file.unreadableChannels = CountGsasUnreadable(spectrum);
}

}  // namespace

SampleInspection InspectHelmiFiles(const std::vector<std::string>& paths,
                                   const CommonSettings& common, const HelmiSettings& settings) {
    SampleInspection inspection;
    inspection.title = "HELMI files";
    inspection.readAs = "HELMI spectra (signed 32-bit, little-endian)";
    inspection.columnLabels.emplace_back();
    inspection.fileBytes = HelmiExpectedBytes(common);
    for (const std::string& path : paths) inspection.rowLabels.push_back(FileNameOf(path));
    inspection.files.resize(paths.size());

    // The vanadium of each letter that the files have, read once before them. A file without
    // a data-file letter is converted as an "a" file.
    std::vector<std::size_t> letterOf(paths.size());
    std::array<std::optional<HelmiVanadium>, HelmiFileLetterTotal> vanadiumOf;
    std::array<bool, HelmiFileLetterTotal> read{};
    for (std::size_t i = 0; i < paths.size(); ++i) {
        const auto letter = static_cast<std::size_t>(FileLetterIndex(paths[i]).value_or(0));
        letterOf[i] = letter;
        if (!read[letter]) vanadiumOf[letter] = ReadLetterVanadium(common, settings, letter);
        read[letter] = true;
    }

    // On several threads, as the conversion reads them: on a network share the round trips
    // of the opens overlap.
    struct Buffers {
        std::vector<std::uint8_t> bytes;
        Spectrum spectrum;
    };
    (void)WorkThroughItems<Buffers>(
        paths.size(),
        [&] {
            return Buffers{std::vector<std::uint8_t>(HelmiBufferBytes(common), 0),
                           Spectrum(HelmiChannels(common), 0)};
        },
        [&](Buffers& own, std::size_t i) {
            InspectHelmiFile(paths[i], vanadiumOf[letterOf[i]], common, settings, own.bytes,
                             own.spectrum, inspection.files[i]);
        });
    return inspection;
}

}  // namespace vdx
