// SPDX-License-Identifier: GPL-3.0-or-later
#include "formats/maud_script.h"

#include "core/numbers.h"
#include "core/paths.h"

namespace vdx {

namespace {

// Builds a MAUD script in memory and writes it to disk in one go. CreateMaudScript opens the
// output and sets the header, each AddMaudScriptRow appends one line to `text`, and
// CloseMaudScript writes that text and reports what went wrong. The `created` flag ties them
// together: while it is false, adding rows and closing do nothing, so callers need not test for a
// failed creation. The tags stand in the order in which the rows give their values.
constexpr std::string_view HeaderWithoutMonitor =
    "loop_\r\n"
    "_riet_meas_datafile_name\r\n"
    "_pd_meas_orientation_chi\r\n"
    "_pd_meas_orientation_phi\r\n";
// Added after the other tags, because the rows put the monitor value last.
constexpr std::string_view MonitorTag = "_pd_meas_counts_monitor\r\n";

// `start` is lower case.
bool StartsWithIgnoringCase(std::string_view text, std::string_view start) {
    if (text.size() < start.size()) return false;
    for (std::size_t i = 0; i < start.size(); ++i) {
        const char c = text[i];
        if ((c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c) != start[i]) return false;
    }
    return true;
}

// The name as a protocol line can show it: a line break or other control character is "?".
std::string ShownInProtocol(std::string_view name) {
    std::string shown(name);
    for (char& c : shown) {
        // Without the cast, bytes from 0x80 up would be negative where char is signed, and each
        // byte of a UTF-8 letter would turn into "?".
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
    }
    return shown;
}

// Appends name and angles but no line end, so that the caller can add a monitor value first:
// "a.gda" with chi 45 and phi 7.5 gives "  a.gda 45.00 7.50".
void AppendRowStart(MaudScript& script, std::string_view dataFileName, double chi, double phi) {
    ++script.rows;
    // Only the first unreadable name is kept. `rows` is already raised at this point, so the first
    // row is recorded as 1 and 0 can mean none.
    if (script.unreadable.row == 0) {
        if (std::string_view reason = MaudUnreadableReason(dataFileName); !reason.empty()) {
            script.unreadable = {script.rows, std::string(dataFileName), reason};
        }
    }
    std::string& text = script.text;
    text += "  ";
    text += dataFileName;
    text += ' ';
    AppendFixed(text, chi, 2);
    text += ' ';
    AppendFixed(text, phi, 2);
}

}  // namespace

// The first matching test decides the reason, so a name with both a blank and a line break is
// reported for the line break. The reasons are string literals, which is why UnreadableMaudRow may
// keep a view of one.
std::string_view MaudUnreadableReason(std::string_view dataFileName) {
    if (dataFileName.find_first_of("\r\n") != std::string_view::npos) {
        return "holds a line break, which ends the row";
    }
    if (dataFileName.find_first_of(" \t,'") != std::string_view::npos) {
        return "holds a blank, tab, comma or apostrophe, at which the row is split";
    }
    if (dataFileName.starts_with('#')) return "begins with #, which begins a comment";
    if (StartsWithIgnoringCase(dataFileName, "data_")) return "begins with data_, a reserved word";
    if (StartsWithIgnoringCase(dataFileName, "loop_")) return "begins with loop_, a reserved word";
    if (dataFileName.starts_with('_')) return "begins with _, which begins a tag";
    return {};
}

std::string MaudScriptFileName(std::string_view sampleName) {
    return std::string(sampleName) + "_MAUD_script.cif";
}

MaudScript CreateMaudScript(Run& run, std::string_view sampleName, MonitorColumn monitorColumn) {
    MaudScript script;
    script.name = MaudScriptFileName(sampleName);
    // Asked before the output is created; the script returned here has `created` still false, so
    // its rows are dropped.
    if (ReportReplacedInput(run, "MAUD script file", script.name)) return script;
    script.created = script.file.Create(JoinPath(run.outputFolder, script.name));
    if (!script.created) {
        const std::string& limit = script.file.OpenFileLimit();
        ReportError(run, {ErrorMark, limit.empty()
                                         ? std::string("Could not create a MAUD script file!")
                                         : "Could not create a MAUD script file: " + limit + "!"});
        run.StopAtOpenFileLimit(!limit.empty());
        return script;
    }
    script.text = HeaderWithoutMonitor;
    if (monitorColumn == MonitorColumn::With) script.text += MonitorTag;
    return script;
}

void AddMaudScriptRow(MaudScript& script, std::string_view dataFileName, double chi, double phi) {
    if (!script.created) return;
    AppendRowStart(script, dataFileName, chi, phi);
    script.text += "\r\n";
}

// The type of the last argument picks the overload: a float 0.5 is written as "0.50000000", an
// std::int32_t as a whole number. A double would be ambiguous between the two. Rows with a monitor
// value belong to a script created with MonitorColumn::With, as nothing here checks that the row
// matches the header.
void AddMaudScriptRow(MaudScript& script, std::string_view dataFileName, double chi, double phi,
                      float monitorCoefficient) {
    if (!script.created) return;
    AppendRowStart(script, dataFileName, chi, phi);
    script.text += ' ';
    AppendFixed(script.text, monitorCoefficient, 8);
    script.text += "\r\n";
}

void AddMaudScriptRow(MaudScript& script, std::string_view dataFileName, double chi, double phi,
                      std::int32_t monitorCount) {
    if (!script.created) return;
    AppendRowStart(script, dataFileName, chi, phi);
    script.text += ' ';
    AppendInteger(script.text, monitorCount);
    script.text += "\r\n";
}

void CloseMaudScript(Run& run, MaudScript& script) {
    if (!script.created) return;
    if (const UnreadableMaudRow& row = script.unreadable; row.row > 0) {
        ReportError(
            run, {ErrorMark, "MAUD cannot import row " + IntegerText(row.row) +
                                 " of the MAUD script file: the data file name " +
                                 ShownInProtocol(row.name) + " " + std::string(row.reason) + "!"});
    }
    std::size_t written = script.file.Write(script.text);
    // Listed before it is put in place: a lack of memory cannot leave a file in place unlisted.
    run.writtenFiles.push_back(script.name);
    // Close stands first in the condition so that it runs after a short write too; either failure
    // takes the name just listed off again.
    if (!script.file.Close() || written != script.text.size()) {
        run.writtenFiles.pop_back();
        const std::string& placing = script.file.PlacingFailure();
        ReportError(
            run, {ErrorMark, script.file.FolderInTheWay()
                                 ? std::string("Could not write the MAUD script file: a folder of "
                                               "that name stands in the output folder!")
                             : written == script.text.size() && !placing.empty()
                                 ? "Could not put the MAUD script file in place: " + placing + "!"
                                 : "Could not write the whole MAUD script file (" +
                                       IntegerText(static_cast<std::int64_t>(written)) + " of " +
                                       IntegerText(static_cast<std::int64_t>(script.text.size())) +
                                       " bytes written)!"});
    }
    // Makes a second close, or a row added after this, do nothing.
    script.created = false;
}

}  // namespace vdx
