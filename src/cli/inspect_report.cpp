// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/inspect_report.h"

#include <algorithm>

#include "cli/json_writer.h"
#include "notice/program_notice.h"
#include "vork/byte_order_hint.h"

namespace vdx::cli {

namespace {

// Renders one inspection as a text map or as a JSON document. Both forms take each file's state
// from StateOf and the totals from CountStates, so they agree on what was found. The byte-order
// parts depend on the report's optional order and on whether the check was made. The array below
// fixes the sequence in which the states are listed, in the legend as well as in the JSON summary.
constexpr SpectrumFileState AllStates[] = {
    SpectrumFileState::Present,    SpectrumFileState::Missing,    SpectrumFileState::WrongSize,
    SpectrumFileState::HighCounts, SpectrumFileState::Unreadable,
};

std::vector<std::string> ByteOrderLines(const InspectionReport& report) {
    // Without a chosen order or a check made there are no lines, and the callers need no test of
    // their own.
    if (!report.order || !report.inspection.byteOrderChecked) return {};
    return ByteOrderCheckLines(report.inspection.byteOrder, *report.order);
}

void AppendLine(std::string& text, std::string_view line) {
    text += line;
    text += '\n';
}

// Two lines over the columns of a grid: the tens of each position where they change, then
// the units ("0         1", "0123456789012").
void AppendRuler(std::string& text, const SampleInspection& inspection, std::size_t indent) {
    std::string tens(indent, ' ');
    std::string units(indent, ' ');
    for (std::size_t c = 0; c < inspection.Columns(); ++c) {
        const std::string& label = inspection.columnLabels[c];
        const bool twoDigits = label.size() == 2;
        // Label "10" puts '1' in the tens and '0' in the units, label "11" a blank and '1'. A
        // label that is not two characters long leaves its column blank in both lines, so the
        // positions below stay aligned.
        tens += twoDigits && label[1] == '0' ? label[0] : ' ';
        units += twoDigits ? label[1] : ' ';
    }
    // Cuts the trailing blanks. On a line of blanks only, the search returns npos, which plus 1
    // wraps to 0, and the whole line is emptied.
    tens.erase(tens.find_last_not_of(' ') + 1);
    AppendLine(text, tens);
    AppendLine(text, units);
}

// These names also serve as member names in the JSON document, so changing one changes the output
// that scripts read.
std::string OrderName(VorkByteOrder order) {
    return order == VorkByteOrder::Original ? "original" : "prepared";
}

}  // namespace

char StateMark(SpectrumFileState state) {
    // There is no default case, so that a compiler can warn when a new state lacks its mark; the
    // '?' after the switch is for values outside the enumeration. The help text of inspect repeats
    // these marks.
    switch (state) {
        case SpectrumFileState::Present:
            return '#';
        case SpectrumFileState::Missing:
            return '.';
        case SpectrumFileState::WrongSize:
            return 's';
        case SpectrumFileState::HighCounts:
            return '!';
        case SpectrumFileState::Unreadable:
            return 'g';
    }
    return '?';
}

std::string InspectionText(const InspectionReport& report) {
    const SampleInspection& inspection = report.inspection;
    std::string text = inspection.title;
    if (!inspection.folder.empty()) text += " in " + inspection.folder;
    text += ", read as " + inspection.readAs + ":\n";
    // Several columns make a grid with a ruler; otherwise each file gets a line of its own, with
    // its row label behind the mark.
    if (inspection.Columns() > 1) {
        std::size_t width = 0;
        for (const std::string& label : inspection.rowLabels) width = std::max(width, label.size());
        // Two blanks before the label and two after the longest one: with labels up to 3
        // characters the marks start at column 7, counted from 0. Ruler and rows must use the same
        // indent to line up.
        const std::size_t indent = width + 4;
        AppendRuler(text, inspection, indent);
        for (std::size_t r = 0; r < inspection.rowLabels.size(); ++r) {
            std::string line = "  " + inspection.rowLabels[r];
            // Pads shorter labels to the common indent.
            line.resize(indent, ' ');
            for (std::size_t c = 0; c < inspection.Columns(); ++c) {
                line += StateMark(StateOf(inspection.At(r, c)));
            }
            AppendLine(text, line);
        }
    } else {
        for (std::size_t r = 0; r < inspection.files.size(); ++r) {
            AppendLine(text, std::string("  ") + StateMark(StateOf(inspection.files[r])) + "  " +
                                 inspection.rowLabels[r]);
        }
    }
    std::string legend = "Legend:";
    for (SpectrumFileState state : AllStates) {
        // The first state follows "Legend:" after a blank, the others after a comma.
        legend += std::string(state == AllStates[0] ? " " : ", ") + StateMark(state) + " " +
                  StateCaption(state);
    }
    AppendLine(text, legend);
    AppendLine(text, StateSummaryLine(CountStates(inspection)));
    for (const std::string& line : ByteOrderLines(report)) AppendLine(text, line);
    return text;
}

std::string InspectionJson(const InspectionReport& report) {
    const SampleInspection& inspection = report.inspection;
    std::string text;
    // The writer appends to `text`, so the string must outlive it. Each Begin below needs its End,
    // and each Key exactly one value after it.
    JsonWriter json(text);
    json.BeginObject();
    json.Member("version", std::string(ProgramVersion));
    json.Member("instrument", report.instrument);
    json.Member("title", inspection.title);
    json.Member("readAs", inspection.readAs);
    // The member is absent, not null, when the instrument has no byte order.
    if (report.order) json.Member("byteOrder", OrderName(*report.order));
    json.Member("folder", inspection.folder);
    json.Key("rows");
    json.BeginArray();
    for (const std::string& label : inspection.rowLabels) json.String(label);
    json.EndArray();
    json.Key("columns");
    json.BeginArray();
    for (const std::string& label : inspection.columnLabels) json.String(label);
    json.EndArray();

    json.Key("files");
    json.BeginArray(JsonWriter::Layout::OnePerLine);
    for (std::size_t i = 0; i < inspection.files.size(); ++i) {
        const SpectrumFileFigures& file = inspection.files[i];
        json.BeginObject();
        json.Member("name", file.name);
        // The files lie row by row: with 20 columns, index 45 is row 45 / 20 = 2 and column 45 %
        // 20 = 5. The division needs at least one column whenever there are files.
        json.Member("row", inspection.rowLabels[i / inspection.Columns()]);
        json.Member("column", inspection.columnLabels[i % inspection.Columns()]);
        json.Member("state", StateName(StateOf(file)));
        // A file that was not opened has no figures, so its object ends after the state; readers
        // of the document must expect the other members to be absent.
        if (file.opened) {
            json.Member("path", file.path);
            json.Member("size", static_cast<std::int64_t>(file.size));
            json.Member("totalCounts", file.totalCounts);
            json.Member("minimum", file.minimum);
            json.Member("maximum", file.maximum);
            // A negative count means that there is no figure to give, and the member is left out;
            // a count of 0 is written.
            if (report.order && file.highAsChosen >= 0) {
                json.Key("channelsAbove32767");
                json.BeginObject();
                // The members are named after the byte orders, not after their role: read as
                // original, "original" holds the chosen order's count and "prepared" the other's.
                // The top-level "byteOrder" tells which was chosen.
                json.Member(OrderName(*report.order), file.highAsChosen);
                json.Member(OrderName(OtherByteOrder(*report.order)), file.highAsOther);
                json.EndObject();
            }
            json.Member("clampedChannels", file.clampedChannels);
            json.Member("gsasUnreadableValues", file.unreadableChannels);
        }
        json.EndObject();
    }
    json.EndArray();

    const StateCounts counts = CountStates(inspection);
    json.Key("summary");
    json.BeginObject();
    json.Member("files", counts.files);
    // States that no file is in are written too, so the summary has the same members in each
    // document.
    for (SpectrumFileState state : AllStates) json.Member(StateName(state), counts.Of(state));
    json.EndObject();

    // The same condition as in ByteOrderLines; if the two differed, this object could be written
    // with an empty "text".
    if (report.order && inspection.byteOrderChecked) {
        const ByteOrderTally& tally = inspection.byteOrder;
        json.Key("byteOrderCheck");
        json.BeginObject();
        json.Member("filesRead", tally.files);
        json.Key("filesWithCountsAbove32767");
        json.BeginObject();
        json.Member(OrderName(*report.order), tally.flaggedAsChosen);
        json.Member(OrderName(OtherByteOrder(*report.order)), tally.flaggedAsOther);
        json.EndObject();
        json.Member("verdict", ByteOrderVerdictName(JudgeByteOrder(tally)));
        json.Key("text");
        json.BeginArray();
        for (const std::string& line : ByteOrderLines(report)) json.String(line);
        json.EndArray();
        json.EndObject();
    }
    json.EndObject();
    // Ends the document with a full line, as the text form does.
    text += '\n';
    return text;
}

}  // namespace vdx::cli
