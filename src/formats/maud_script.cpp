#include "formats/maud_script.h"

#include "core/numbers.h"
#include "core/paths.h"

namespace vdx {

namespace {

constexpr std::string_view HeaderWithoutMonitor =
    "loop_\r\n"
    "_riet_meas_datafile_name\r\n"
    "_pd_meas_orientation_chi\r\n"
    "_pd_meas_orientation_phi\r\n";
constexpr std::string_view MonitorTag = "_pd_meas_counts_monitor\r\n";

void AppendRowStart(std::string& text, std::string_view dataFileName, double chi, double phi) {
    text += "  ";
    text += dataFileName;
    text += ' ';
    AppendFixed(text, chi, 2);
    text += ' ';
    AppendFixed(text, phi, 2);
}

}  // namespace

std::string MaudScriptFileName(std::string_view sampleName) {
    return std::string(sampleName) + "_MAUD_script.cif";
}

MaudScript CreateMaudScript(Run& run, std::string_view sampleName, MonitorColumn monitorColumn) {
    MaudScript script;
    script.monitorColumn = monitorColumn;
    script.name = MaudScriptFileName(sampleName);
    script.created = script.file.Create(JoinPath(run.outputFolder, script.name));
    if (!script.created) {
        ReportError(run, {ErrorMark, "Could not create a MAUD script file!"});
        return script;
    }
    script.text = HeaderWithoutMonitor;
    if (monitorColumn == MonitorColumn::With) script.text += MonitorTag;
    return script;
}

void AddMaudScriptRow(MaudScript& script, std::string_view dataFileName, double chi, double phi) {
    if (!script.created) return;
    AppendRowStart(script.text, dataFileName, chi, phi);
    script.text += "\r\n";
}

void AddMaudScriptRow(MaudScript& script, std::string_view dataFileName, double chi, double phi,
                      float monitorCoefficient) {
    if (!script.created) return;
    AppendRowStart(script.text, dataFileName, chi, phi);
    script.text += ' ';
    AppendFixed(script.text, monitorCoefficient, 8);
    script.text += "\r\n";
}

void AddMaudScriptRow(MaudScript& script, std::string_view dataFileName, double chi, double phi,
                      std::int32_t monitorCount) {
    if (!script.created) return;
    AppendRowStart(script.text, dataFileName, chi, phi);
    script.text += ' ';
    AppendInteger(script.text, monitorCount);
    script.text += "\r\n";
}

void CloseMaudScript(Run& run, MaudScript& script) {
    if (!script.created) return;
    std::size_t written = script.file.Write(script.text);
    if (!script.file.Close() || written != script.text.size()) {
        ReportError(run,
                    {ErrorMark, "Could not write the whole MAUD script file (" +
                                    IntegerText(static_cast<std::int64_t>(written)) + " of " +
                                    IntegerText(static_cast<std::int64_t>(script.text.size())) +
                                    " bytes written)!"});
    } else {
        run.writtenFiles.push_back(script.name);
    }
    script.created = false;
}

}  // namespace vdx
