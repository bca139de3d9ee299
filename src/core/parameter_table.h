// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>
#include <set>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

#include "core/settings.h"

// A parameter of the program, declared once in the table of the part it belongs to (the common
// settings here, each instrument beside its settings record, the sum tool beside its inputs).
// The command line's option is "--" and the name (and "-" and the short name), the Python
// keyword is the name with "_" for "-"; the command line's parser, its help, the manual page,
// the completion and the Python module read the same row, so they cannot drift apart.

namespace vdx {

// A value that a parameter refuses, with the words the user reads.
class ParameterError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// What a parameter takes after its name.
enum class ValueKind {
    Flag,     // nothing: --single
    Integer,  // a whole number within the row's range: --multiplier 7
    Text,     // a word the row's reader checks: --detectors C-F, --vanadium 1999
    File,     // a file that is read: --monitors FILE
    Folder,   // a folder: --output DIR
};

// What every caller knows of a parameter besides how to set it.
struct ParameterInfo {
    std::string_view name = {};  // "fix-zeroes": --fix-zeroes, fix_zeroes=
    char shortName = 0;          // 'o' for -o; 0 for none
    ValueKind kind = ValueKind::Flag;
    std::string_view valueName = {};  // "M" of "--multiplier M"; empty for a flag
    // The help: one line, or several joined by "\n" that the help indents under the first.
    std::string_view help = {};
    // The manual page's description, plain sentences.
    std::string_view manual = {};
    // The name of a parameter that must be given with this one, or that must not be; empty
    // for none. The command refuses the combination before it reads or writes anything.
    std::string_view needs = {};
    std::string_view excludes = {};
    bool repeatable = false;
    // Where the value is a number: the values it may take; the set-up dialog's spin edit has
    // the same limits.
    std::optional<IntegerRange> range = {};
    // The words of the parameter summary for the setting, or empty.
    std::string_view summary = {};
};

// A parameter of the record `Values`: `apply` sets it from the text given after the option
// spelled `option` ("--multiplier"), and throws ParameterError for a value it refuses.
template <class Values>
struct Parameter {
    ParameterInfo info;
    void (*apply)(Values& values, std::string_view option, const std::string& value) = nullptr;
};

// The row of `table` named `name`; a name that no row has is a fault of the program.
template <class Values>
const ParameterInfo& ParameterNamed(std::span<const Parameter<Values>> table,
                                    std::string_view name) {
    for (const Parameter<Values>& row : table) {
        if (row.info.name == name) return row.info;
    }
    throw std::logic_error("no parameter " + std::string(name));
}

// A row given without the row it needs (`needs`), or with a row it excludes: `other`.
struct CombinationFault {
    const ParameterInfo* given = nullptr;
    const ParameterInfo* other = nullptr;
    bool needs = false;
};

// The first row of `rows` (in their order) that the names `given` do not allow together.
std::optional<CombinationFault> FindCombinationFault(std::span<const ParameterInfo* const> rows,
                                                     const std::set<std::string_view>& given);

// The decimal separator given as "." or "," to `option`.
char DecimalSeparatorChoice(std::string_view option, const std::string& value);

// "--name" of a row.
std::string OptionName(const ParameterInfo& info);

// A whole number within `range` given to `option`, with one sign at most.
std::int32_t IntegerInRange(std::string_view option, const std::string& value, IntegerRange range);

// A row that takes a whole number within `Range` and sets the member the pointers `Field` lead
// to, one after the other (&VorkOptions::choices, &VorkSetupChoices::multiplier): the row's
// kind and range are set here, the rest of `info` is the row's own words.
template <class Values, IntegerRange Range, auto... Field>
constexpr Parameter<Values> IntegerRow(ParameterInfo info) {
    info.kind = ValueKind::Integer;
    info.range = Range;
    return {info, [](Values& values, std::string_view option, const std::string& value) {
                (values.*....*Field) = IntegerInRange(option, value, Range);
            }};
}

// "LEFT<separator>RIGHT" with both sides non-empty.
std::pair<std::string, std::string> SplitPair(std::string_view option, const std::string& value,
                                              char separator);

}  // namespace vdx
