// SPDX-License-Identifier: GPL-3.0-or-later
#include "helmi/helmi_inspection.h"

#include <array>
#include <optional>
#include <span>

#include "core/files.h"
#include "core/paths.h"
#include "formats/gsas_file.h"
#include "helmi/helmi_assignments.h"
#include "helmi/helmi_vanadium.h"

namespace vdx {

SampleInspection InspectHelmiFiles(const std::vector<std::string>& paths,
                                   const ConversionSettings& settings) {
    SampleInspection inspection;
    inspection.title = "HELMI files";
    inspection.readAs = "HELMI spectra (signed 32-bit, little-endian)";
    inspection.columnLabels.emplace_back();
    const std::size_t expected = HelmiExpectedBytes(settings);
    inspection.fileBytes = expected;
    std::vector<std::uint8_t> bytes(HelmiBufferBytes(settings), 0);
    Spectrum spectrum(HelmiChannels(settings), 0);
    // Each letter's vanadium is read once, when its first file comes.
    std::array<std::optional<std::optional<HelmiVanadium>>, HelmiFileLetterTotal> vanadiumOf;

    for (const std::string& path : paths) {
        inspection.rowLabels.push_back(FileNameOf(path));
        SpectrumFileFigures& file = inspection.files.emplace_back();
        file.name = FileNameOf(path);
        const PrefixRead read =
            ReadFilePrefix(path, std::span(bytes.data(), expected), FileOrigin::NamedByUser);
        if (!read.opened) continue;
        file.path = path;
        file.opened = true;
        file.sizeMatches = read.sizeMatches;
        file.size = read.size;
        DecodeHelmiSpectrum(bytes, spectrum);
        AddCountFigures(spectrum, file);

        // A file without a data-file letter is converted as an "a" file.
        const auto letter = static_cast<std::size_t>(FileLetterIndex(path).value_or(0));
        auto& vanadium = vanadiumOf[letter];
        if (!vanadium) vanadium = ReadLetterVanadium(settings, letter);
        file.clampedChannels = CorrectAsConversion(spectrum, *vanadium, settings).channels;
        file.unreadableChannels = CountGsasUnreadable(spectrum);
    }
    return inspection;
}

}  // namespace vdx
