// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/command_reference.h"

#include <set>

#include "cli/cli_options.h"
#include "cli/command_line.h"
#include "cli/command_requests.h"

namespace vdx::cli {

namespace {

// Writes the option lists of the manual page and of the bash completion from the same tables that
// the command line is parsed with. The completion goes through CommandOptionRows, which binds the
// tables to short-lived requests in an OptionSet and keeps only the pointers to the row
// descriptions, taken here. The manual reads the tables directly, so that options shared by
// commands are described once, and turns each row into roff with Tag and Description. The pointers
// outlive the OptionSet and the requests, so the tables themselves must last longer than both.
std::vector<const ParameterInfo*> RowsOf(const OptionSet& options) {
    std::vector<const ParameterInfo*> rows;
    for (const OptionSet::Bound& row : options.rows()) rows.push_back(row.info);
    return rows;
}

// Roff text: backslashes and hyphens escaped, and no line that roff would take for a request.
std::string Roff(std::string_view text) {
    std::string out;
    for (char c : text) {
        if (c == '\\') {
            out += "\\e";
        } else if (c == '-') {
            out += "\\-";
        } else {
            out += c;
        }
    }
    // A dot or an apostrophe at the start of a line begins a roff request. The zero-width \& in
    // front makes ".A00" print as text.
    if (!out.empty() && (out[0] == '.' || out[0] == '\'')) out.insert(0, "\\&");
    return out;
}

// ".TP" and the option's tag line: bold names, the value in italics.
std::string Tag(const ParameterInfo& info) {
    std::string tag = ".TP\n";
    const std::string name = Roff(OptionName(info));
    const std::string value = Roff(info.valueName);
    if (info.shortName != 0) {
        // .BR alternates bold and roman: the short name is bold, the comma roman, the long name
        // bold, and the value belongs to the roman part, hence its own switch to italics and back.
        // The quotes keep the spaces within one argument.
        tag += ".BR " + Roff(std::string("-") + info.shortName) + " \", \" " + name;
        if (!value.empty()) tag += " \" \\fI" + value + "\\fR\"";
    } else if (!value.empty()) {
        // .BI alternates bold and italic, so the value needs no font switch here.
        tag += ".BI " + name + " \" " + value + "\"";
    } else {
        tag += ".B " + name;
    }
    return tag + "\n";
}

// Each piece ends with a newline, because the requests that follow, here or in the next Tag, count
// only at the start of a line. The separate " ." after a name sets the full stop in roman, right
// behind the bold name.
std::string Description(const ParameterInfo& info) {
    std::string text = Roff(info.manual) + "\n";
    if (!info.needs.empty()) text += "Needs\n.BR " + Roff("--" + std::string(info.needs)) + " .\n";
    if (!info.excludes.empty()) {
        text += "Has no effect with\n.BR " + Roff("--" + std::string(info.excludes)) + " .\n";
    }
    if (info.repeatable) text += "Repeatable.\n";
    return text;
}

// Title and intro go in unescaped: they must be roff already, and an intro that is not empty must
// end with a newline, or the first .TP would be joined to its text.
std::string Subsection(std::string_view title, std::string_view intro,
                       const std::vector<const ParameterInfo*>& rows) {
    std::string text = ".SS " + std::string(title) + "\n" + std::string(intro);
    for (const ParameterInfo* info : rows) text += Tag(*info) + Description(*info);
    return text;
}

// Leaves out the help row, which would otherwise come back in several subsections. RowsOf keeps
// it, so the completion still offers it.
template <class Values>
std::vector<const ParameterInfo*> TableRows(std::span<const Parameter<Values>> table) {
    std::vector<const ParameterInfo*> rows;
    for (const Parameter<Values>& row : table) {
        if (row.info.name != "help") rows.push_back(&row.info);
    }
    return rows;
}

}  // namespace

// The requests exist only to be bound: no option is applied, and they end with their blocks.
std::vector<CommandRows> CommandOptionRows() {
    std::vector<CommandRows> commands;
    {
        VorkRequest request;
        OptionSet options;
        AddVorkOptions(options, request);
        commands.push_back({"vork", RowsOf(options)});
        // A copy of vork's rows with --json put first; vork's own list is already stored and stays
        // as it is.
        std::vector<const ParameterInfo*> inspect = RowsOf(options);
        inspect.insert(inspect.begin(), &InspectJsonParameter());
        commands.push_back({"inspect", inspect});
    }
    {
        HelmiRequest request;
        OptionSet options;
        AddHelmiOptions(options, request);
        // The list holds vork and inspect by now, so position 1 puts helmi between them; sum then
        // goes to position 2, before inspect.
        commands.insert(commands.begin() + 1, {"helmi", RowsOf(options)});
    }
    {
        SumRequest request;
        OptionSet options;
        // Add deduces the record type from the table and from the record, and the two must agree,
        // so the request is cast to the base that each table sets.
        options.Add(SumParameters(), static_cast<SumOptions&>(request));
        options.Add(SumRunParameters(), static_cast<RunOptions&>(request));
        commands.insert(commands.begin() + 2, {"sum", RowsOf(options)});
    }
    {
        PoleFigureRequest request;
        OptionSet options;
        // True leaves out the -o of vork, as polefigure brings its own with
        // PoleFigureOutputParameters.
        AddVorkOptions(options, request.vork, true);
        options.Add(PoleFigureParameters(), static_cast<PoleFigureOptions&>(request));
        options.Add(PoleFigureOutputParameters(), static_cast<PoleFigureOutput&>(request));
        commands.push_back({"polefigure", RowsOf(options)});
    }
    return commands;
}

std::string ManualOptions() {
    std::string text;
    text += Subsection("Options of vork and helmi", "", TableRows(ConversionRunParameters()));
    // --sample-output has a table of its own, since it belongs to vork but not to helmi; here it
    // joins vork's other options.
    std::vector<const ParameterInfo*> vork = TableRows(VorkParameters());
    for (const ParameterInfo* info : TableRows(SampleOutputParameters())) vork.push_back(info);
    text += Subsection("Options of vork", "", vork);
    text += Subsection("Options of helmi", "", TableRows(HelmiParameters()));
    std::vector<const ParameterInfo*> sum = TableRows(SumParameters());
    for (const ParameterInfo* info : TableRows(SumRunParameters())) sum.push_back(info);
    text += Subsection("Options of sum",
                       "In these options\n.I N\nis the number of a sample, 1, 2 or 3.\n", sum);
    text += Subsection("Options of inspect", "Besides the options of\n.B vork\nor\n.BR helmi :\n",
                       {&InspectJsonParameter()});
    std::vector<const ParameterInfo*> poleFigure = TableRows(PoleFigureParameters());
    for (const ParameterInfo* info : TableRows(PoleFigureOutputParameters())) {
        poleFigure.push_back(info);
    }
    // The intro is not escaped by Subsection, so the hyphens of --single are written as roff here.
    text += Subsection("Options of polefigure",
                       "Besides the options of\n.B vork\n(except\n.BR \\-\\-single ;\nthose that "
                       "concern only the output have no effect):\n",
                       poleFigure);
    return text;
}

std::string CompletionOptions() {
    std::string text;
    for (const CommandRows& command : CommandOptionRows()) {
        if (command.command == "inspect") continue;  // vork's or helmi's, and --json
        std::string list;
        for (const ParameterInfo* info : command.rows) {
            // A row gives its short name, if it has one, and then its long one, as in "-o --output
            // -q --quiet".
            if (info->shortName != 0)
                list += std::string(list.empty() ? "" : " ") + "-" + info->shortName;
            list += (list.empty() ? "" : " ") + OptionName(*info);
        }
        // The list stands between single quotes in the shell code, so no option name may contain
        // one.
        text += "        " + std::string(command.command) + ")\n            options='" + list +
                "'\n            ;;\n";
    }
    return text;
}

}  // namespace vdx::cli
