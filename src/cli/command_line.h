// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/parameter_table.h"

// The command line of a command, built from the parameter tables: each row's option in the GNU
// forms ("--output DIR", "--output=DIR", "-o DIR", "-oDIR", "-qo DIR", and any unambiguous
// abbreviation such as "--out DIR"), in any order among the operands; "--" ends the options
// and "-" is an operand. The parsing is getopt_long's, the system's own.

namespace vdx::cli {

// The rows of one command, each bound to the record it sets.
class OptionSet {
  public:
    template <class Values>
    void Add(std::span<const Parameter<Values>> table, Values& values) {
        for (const Parameter<Values>& row : table) Add(row, values);
    }
    template <class Values>
    void Add(const Parameter<Values>& row, Values& values) {
        rows_.push_back({&row.info, [&values, apply = row.apply](std::string_view option,
                                                                 const std::string& value) {
                             apply(values, option, value);
                         }});
    }

    struct Bound {
        const ParameterInfo* info;
        std::function<void(std::string_view option, const std::string& value)> apply;
    };
    std::span<const Bound> rows() const { return rows_; }

  private:
    std::vector<Bound> rows_;
};

// Applies the options in `args` in their order and returns the operands in theirs. A bad
// option, a refused value (ParameterError) and a row given without the one it needs or with
// one it excludes are a UsageError naming the option as the table spells it.
std::vector<std::string> ParseCommandLine(std::span<const std::string> args,
                                          const OptionSet& options);

// The help lines of `rows`: "  -o, --output DIR        output folder ...", every further line
// of a row's help indented under its first.
std::string OptionHelp(std::span<const ParameterInfo* const> rows);

template <class Values>
std::vector<const ParameterInfo*> InfosOf(std::span<const Parameter<Values>> table) {
    std::vector<const ParameterInfo*> infos;
    for (const Parameter<Values>& row : table) infos.push_back(&row.info);
    return infos;
}

}  // namespace vdx::cli
