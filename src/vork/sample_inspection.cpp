// SPDX-License-Identifier: GPL-3.0-or-later
#include "vork/sample_inspection.h"

#include <vector>

#include "core/files.h"
#include "core/paths.h"
#include "core/work_parts.h"
#include "formats/gsas_file.h"
#include "vork/byte_order_hint.h"
#include "vork/normalisation.h"
#include "vork/spectrum_file.h"

namespace vdx {

namespace {

// Reads spectrum files as the conversion does and takes their figures; one per thread.
struct Inspector {
    // Held by reference, so the settings passed in must outlive the inspector.
    const VorkSettings& settings;
    VorkByteOrder order;
    VorkSpectrumBuffers buffers;
    InputFinder finder;
    ByteOrderTally byteOrder;

    Inspector(const CommonSettings& common, const VorkSettings& vork)
        : settings(vork), order(ByteOrderOf(vork)), buffers(common) {}

    // Reads `name` in `folder` (ignoring letter case when no file has exactly that name) into
    // `file`.
    void Inspect(std::string_view folder, std::string_view name, SpectrumFileFigures& file) {
        // Set before the read so that a file that cannot be opened still shows its name; its other
        // figures then stay as they were and the tally is not touched.
        file.name = name;
        const PrefixRead read =
            finder.ReadPrefix(folder, name, buffers.bytes, FileOrigin::FoundByName);
        if (!read.opened) return;
        // When the file was found under another spelling, the path carries the name on the disk,
        // not the one asked for.
        file.path = JoinPath(folder, read.foundName.empty() ? name : read.foundName);
        file.opened = true;
        file.sizeMatches = read.sizeMatches;
        file.size = read.size;
        Spectrum& spectrum = buffers.spectrum;
        const std::size_t high = DecodeVorkSpectrum(buffers.bytes, order, spectrum);
        // Counted from the undecoded bytes, so the second byte order needs no second spectrum and
        // leaves the decoded one as it is.
        const std::size_t highAsOther =
            CountHighCounts(buffers.bytes, spectrum.size(), OtherByteOrder(order));
        file.highAsChosen = static_cast<std::int64_t>(high);
        file.highAsOther = static_cast<std::int64_t>(highAsOther);
        byteOrder.Add(high, highAsOther);
        // Takes the figures of the raw counts, so it has to run before the correction below works
        // on the same spectrum.
        AddCountFigures(spectrum, file);
        if (settings.normalizeSpectra) {
            // What the data file would hold; the raw counts are all GSAS readers can read.
            file.clampedChannels = CorrectVorkSpectrum(spectrum, settings).channels;
            file.unreadableChannels = CountGsasUnreadable(spectrum);
        }
    }
};

SampleInspection EmptyInspection(const CommonSettings& common, const VorkSettings& vork) {
    SampleInspection inspection;
    inspection.readAs = VorkSpectraCaption(ByteOrderOf(vork));
    inspection.fileBytes = VorkSpectrumBytes(common);
    inspection.byteOrderChecked = true;
    return inspection;
}

}  // namespace

// Only the inspector's tally is wanted here; the figures of each file are dropped. A file that
// cannot be opened adds nothing, so the tally may cover fewer files than asked for.
ByteOrderTally LookAtVorkByteOrder(const std::string& dataFile, const CommonSettings& common,
                                   const VorkSettings& vork, int files) {
    Inspector inspector(common, vork);
    const std::string folder = FolderOf(dataFile);
    if (!vork.multipleFiles) {
        // The single-file conversion reads the one file, whatever its name.
        SpectrumFileFigures figures;
        inspector.Inspect(folder, FileNameOf(dataFile), figures);
        return inspector.byteOrder;
    }
    const std::string sample = BaseNameOf(dataFile);
    constexpr int Cells = VorkDetectorCount * PositionCount;
    // Cells a prime stride apart meet every detector and many positions.
    for (int i = 0; i < files; ++i) {
        // 115 shares no factor with the 19 x 72 = 1368 cells, so no cell repeats within the first
        // 1368 steps. Step 1 gives cell 115, detector 1 and position 43 (B43); step 11 gives cell
        // 1265, R41; step 12 wraps from 1380 to cell 12, A12.
        const int cell = (i * 115) % Cells;
        SpectrumFileFigures figures;
        inspector.Inspect(folder,
                          VorkSpectrumFileName(sample, cell / PositionCount, cell % PositionCount),
                          figures);
    }
    return inspector.byteOrder;
}

// Cells are stored row by row, index = detector x 72 + position, the layout DetectorOfCell and
// PositionOfCell undo. Each file's figures go straight into its cell, while the byte-order tallies
// are gathered per inspector and joined at the end.
SampleInspection InspectVorkSample(const std::string& dataFile, const CommonSettings& common,
                                   const VorkSettings& vork) {
    SampleInspection inspection = EmptyInspection(common, vork);
    const std::string sample = BaseNameOf(dataFile);
    inspection.title = "Sample " + sample;
    inspection.folder = FolderOf(dataFile);
    for (std::string_view letter : VorkDetectorLetters) inspection.rowLabels.emplace_back(letter);
    for (int p = 0; p < PositionCount; ++p) inspection.columnLabels.push_back(TwoDigits(p));
    // The files are read by several threads, as a conversion reads them: on a network share
    // the round trips of the opens then overlap.
    constexpr std::size_t Files = VorkDetectorCount * PositionCount;
    // Sized before the threads start: each item then writes its own element, and the vector never
    // reallocates under the references handed to Inspect.
    inspection.files.resize(Files);
    const std::vector<Inspector> inspectors = WorkThroughItems<Inspector>(
        Files, [&] { return Inspector(common, vork); },
        [&](Inspector& inspector, std::size_t i) {
            const int detector = static_cast<int>(i) / PositionCount;
            const int position = static_cast<int>(i) % PositionCount;
            inspector.Inspect(inspection.folder, VorkSpectrumFileName(sample, detector, position),
                              inspection.files[i]);
        });
    // Summed after the work is done, so the threads need no shared tally while they read.
    for (const Inspector& inspector : inspectors) inspection.byteOrder += inspector.byteOrder;
    return inspection;
}

// Builds a map of one cell: one row, one column with an empty label, and one entry in `files`,
// which Inspect fills in place through the reference emplace_back returns.
SampleInspection InspectVorkFile(const std::string& path, const CommonSettings& common,
                                 const VorkSettings& vork) {
    SampleInspection inspection = EmptyInspection(common, vork);
    inspection.title = FileNameOf(path);
    inspection.rowLabels.push_back(FileNameOf(path));
    inspection.columnLabels.emplace_back();
    Inspector inspector(common, vork);
    inspector.Inspect(FolderOf(path), FileNameOf(path), inspection.files.emplace_back());
    inspection.byteOrder = inspector.byteOrder;
    return inspection;
}

}  // namespace vdx
