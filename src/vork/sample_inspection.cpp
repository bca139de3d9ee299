// SPDX-License-Identifier: GPL-3.0-or-later
#include "vork/sample_inspection.h"

#include "core/files.h"
#include "core/paths.h"
#include "formats/gsas_file.h"
#include "vork/byte_order_hint.h"
#include "vork/normalisation.h"
#include "vork/spectrum_file.h"

namespace vdx {

namespace {

struct Inspector {
    const ConversionSettings& settings;
    VorkByteOrder order = ByteOrderOf(settings);
    VorkSpectrumBuffers buffers{settings};
    InputFinder finder;
    SampleInspection inspection;

    explicit Inspector(const ConversionSettings& chosen) : settings(chosen) {
        inspection.readAs = VorkSpectraCaption(order);
        inspection.fileBytes = buffers.bytes.size();
        inspection.byteOrderChecked = true;
    }

    // Reads `name` in `folder` as the conversion does (ignoring letter case when no file has
    // exactly that name) and adds its figures.
    void Inspect(std::string_view folder, std::string_view name) {
        SpectrumFileFigures& file = inspection.files.emplace_back();
        file.name = name;
        const PrefixRead read =
            finder.ReadPrefix(folder, name, buffers.bytes, FileOrigin::FoundByName);
        if (!read.opened) return;
        file.path = JoinPath(folder, read.foundName.empty() ? name : read.foundName);
        file.opened = true;
        file.sizeMatches = read.sizeMatches;
        file.size = read.size;
        Spectrum& spectrum = buffers.spectrum;
        const std::size_t high = DecodeVorkSpectrum(buffers.bytes, order, spectrum);
        const std::size_t highAsOther =
            CountHighCounts(buffers.bytes, spectrum.size(), OtherByteOrder(order));
        file.highAsChosen = static_cast<std::int64_t>(high);
        file.highAsOther = static_cast<std::int64_t>(highAsOther);
        inspection.byteOrder.Add(high, highAsOther);
        AddCountFigures(spectrum, file);
        if (settings.normalizeSpectra) {
            // What the data file would hold; the raw counts are all GSAS readers can read.
            file.clampedChannels = CorrectVorkSpectrum(spectrum, settings).channels;
            file.unreadableChannels = CountGsasUnreadable(spectrum);
        }
    }
};

}  // namespace

SampleInspection InspectVorkSample(const std::string& dataFile,
                                   const ConversionSettings& settings) {
    Inspector inspector(settings);
    SampleInspection& inspection = inspector.inspection;
    const std::string sample = BaseNameOf(dataFile);
    inspection.title = "Sample " + sample;
    inspection.folder = FolderOf(dataFile);
    for (std::string_view letter : VorkDetectorLetters) inspection.rowLabels.emplace_back(letter);
    for (int p = 0; p < PositionCount; ++p) inspection.columnLabels.push_back(TwoDigits(p));
    inspection.files.reserve(VorkDetectorCount * PositionCount);
    for (int d = 0; d < VorkDetectorCount; ++d) {
        for (int p = 0; p < PositionCount; ++p) {
            inspector.Inspect(inspection.folder, VorkSpectrumFileName(sample, d, p));
        }
    }
    return std::move(inspection);
}

SampleInspection InspectVorkFile(const std::string& path, const ConversionSettings& settings) {
    Inspector inspector(settings);
    SampleInspection& inspection = inspector.inspection;
    inspection.title = FileNameOf(path);
    inspection.rowLabels.push_back(FileNameOf(path));
    inspection.columnLabels.emplace_back();
    inspector.Inspect(FolderOf(path), FileNameOf(path));
    return std::move(inspection);
}

}  // namespace vdx
