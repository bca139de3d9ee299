// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/command_line.h"
#include "cli/command_requests.h"

// Every row of the parameter tables, checked as a row: a whole number outside the range it
// declares is refused with the words of that range, and one given without the row it needs, or
// with one it excludes, is refused by name, before anything is read or written.

namespace vdx {
namespace {

// Parses `args` with the options of the command that binds `table`; returns the refusal, or ""
// when the options are taken.
template <class Values>
std::string Refusal(std::span<const Parameter<Values>> table,
                    const std::vector<std::string>& args) {
    Values values;
    cli::RunOptions run;
    cli::OptionSet options;
    options.Add(table, values);
    options.Add(cli::ConversionRunParameters(), run);
    try {
        (void)cli::ParseCommandLine(args, options);
    } catch (const cli::UsageError& error) {
        return error.what();
    }
    return "";
}

template <class Values>
void CheckRows(std::span<const Parameter<Values>> table) {
    for (const Parameter<Values>& row : table) {
        const ParameterInfo& info = row.info;
        const std::string option = OptionName(info);
        std::vector<std::string> given;
        if (!info.needs.empty()) given.push_back("--" + std::string(info.needs));
        if (info.kind == ValueKind::Integer && info.range) {
            // The needed row is given a value that its own reader takes.
            if (!given.empty()) given.push_back(info.needs == "vanadium" ? "2004" : "1");
            const std::string above = std::to_string(info.range->highest + 1);
            std::vector<std::string> args = given;
            args.insert(args.end(), {option, above});
            EXPECT_EQ(Refusal(table, args), option + " must be a whole number from " +
                                                std::to_string(info.range->lowest) + " to " +
                                                std::to_string(info.range->highest) + ", not '" +
                                                above + "'");
            args = given;
            args.insert(args.end(), {option, std::to_string(info.range->lowest)});
            EXPECT_EQ(Refusal(table, args), "") << option;
        }
        std::vector<std::string> alone = {option};
        if (info.kind != ValueKind::Flag)
            alone.push_back(info.kind == ValueKind::Integer ? "1" : "a=1");
        if (!info.needs.empty()) {
            EXPECT_NE(Refusal(table, alone).find(option), std::string::npos) << option;
            EXPECT_NE(Refusal(table, alone).find(" need --" + std::string(info.needs)),
                      std::string::npos)
                << option;
        }
        if (!info.excludes.empty()) {
            alone.push_back("--" + std::string(info.excludes));
            EXPECT_NE(
                Refusal(table, alone).find(" have no effect with --" + std::string(info.excludes)),
                std::string::npos)
                << option;
        }
    }
}

TEST(ParameterRows, RefuseWhatTheirRangesAndCombinationsRefuse) {
    CheckRows(VorkParameters());
    CheckRows(HelmiParameters());
    CheckRows(SumParameters());
}

}  // namespace
}  // namespace vdx
