// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "cli/cli_options.h"
#include "core/settings.h"
#include "python/python_values.h"

// The functions that run a command of veldranox-cli take their keywords as the command's
// options and hand them to the tool's own parser, so that a value the tool refuses is refused
// with its words.

namespace vdx::python {

// The options of one command, built from keywords.
class Arguments {
  public:
    void Flag(std::string_view option, bool given) {
        if (given) args_.emplace_back(option);
    }
    // A bool keyword whose value (or, with `when` false, whose opposite) gives the option.
    void Flag(std::string_view option, const py::handle& value, std::string_view keyword,
              bool when = true) {
        Flag(option, FlagArgument(value, keyword) == when);
    }
    void Value(std::string_view option, std::string value) {
        args_.emplace_back(option);
        args_.push_back(std::move(value));
    }
    void Path(std::string_view option, const py::handle& path, std::string_view keyword) {
        if (!path.is_none()) Value(option, PathArgument(path, keyword));
    }
    // The decimal separator, when one is given instead of the system's.
    void DecimalSeparator(const py::handle& separator) {
        if (!separator.is_none()) {
            Value("--decimal-separator", TextArgument(separator, "decimal_separator"));
        }
    }
    // A whole number that the option takes only when it differs from the tool's default, so
    // that leaving a keyword at its default never meets a rule about combining options.
    void Integer(std::string_view option, const py::handle& value, std::string_view keyword,
                 std::string_view defaultText) {
        std::string text = IntegerArgument(value, keyword);
        if (text != defaultText) Value(option, std::move(text));
    }
    // The operands, after "--" so that a file named "-x" is not taken for an option.
    void Operands(const std::vector<std::string>& paths) {
        args_.emplace_back("--");
        args_.insert(args_.end(), paths.begin(), paths.end());
    }
    const std::vector<std::string>& list() const { return args_; }

  private:
    std::vector<std::string> args_;
};

// The two sample positions (first, last) as the --positions option's "A-B", each checked by
// the option's own rule first: "-1-5" would otherwise be refused for its form, not its value.
inline std::string PositionsText(const py::handle& positions) {
    if (py::isinstance<py::str>(positions)) return py::str(positions);
    if (!py::isinstance<py::sequence>(positions) || py::len(positions) != 2) {
        throw py::type_error("positions must be a pair (first, last) of sample positions 0..71");
    }
    auto sequence = py::reinterpret_borrow<py::sequence>(positions);
    std::string text;
    for (std::size_t i = 0; i < 2; ++i) {
        std::string position = IntegerArgument(sequence[i], "positions");
        (void)IntegerInRange("--positions", position, PositionRange);
        text += (i == 0 ? "" : "-") + position;
    }
    return text;
}

}  // namespace vdx::python
