// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/paths.h"
#include "formats/gsas_file.h"
#include "formats/maud_script.h"
#include "vork/spectrum_file.h"
#include "vork/vork_conversion.h"
#include "vork/vork_geometry.h"

namespace vdx {

// Converts one chosen VORK spectrum file into a GSAS data file and a MAUD script with at most one
// row. The path is split once, the spectrum is read into buffers, normalised there in place as the
// settings ask, and then written, so reading, normalising and writing must keep this order. The
// result of the write decides whether the script gets its row.
void ConvertVorkSingle(Run& run, const CommonSettings& common, const VorkSettings& vork) {
    run.progress.Start(1);
    run.protocol.Append("File conversion start...");

    const std::string& chosen = run.chosenFile();
    const std::string sample = BaseNameOf(chosen);
    const std::string extension = ExtensionOf(chosen);
    const std::string shownName = sample + "." + extension;
    VorkSpectrumBuffers buffers(common);
    // A file that cannot be opened counts as one of 0 bytes: the size error, then zeros.
    ReadVorkSpectrum(run, shownName, FolderOf(chosen), FileNameOf(chosen), FileOrigin::NamedByUser,
                     ByteOrderOf(vork), MissingFilePolicy::ReadAsEmpty, buffers);
    NormaliseVorkSpectrum(run, buffers.spectrum, vork);

    const std::string dataName = sample + "_" + OutputExtensionOf(chosen) + ".gda";
    const int detector = VorkDetectorOfExtension(extension);
    // A negative detector index falls back to bank 1, the number index 0 also gets; otherwise
    // banks count from one, so index 18 gives bank 19.
    const int bank = detector < 0 ? 1 : detector + 1;
    GsasDataFile data = CreateGsasDataFile(run, dataName);
    const bool written = WriteGsasDataFile(
        run, data, buffers.dataText, VorkDataTitle(shownName, vork), bank, buffers.spectrum,
        VorkBankLineBlanks, common.channelCount, common.channelWidth);

    // The script lists only a data file that stands whole.
    MaudScript script = CreateMaudScript(run, sample, MonitorColumn::Without);
    ChiPhi angles = VorkChiPhiFromExtension(extension);
    if (written) AddMaudScriptRow(script, dataName, angles.chi, angles.phi);
    // The script is closed even when the write failed; it then has no row.
    CloseMaudScript(run, script);
    run.progress.Step();
}

}  // namespace vdx
