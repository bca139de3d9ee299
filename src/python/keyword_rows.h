// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "core/parameter_table.h"
#include "core/setup_messages.h"
#include "python/python_signatures.h"
#include "python/python_values.h"

// The keywords of a conversion function set the rows of its parameter table, as the command
// line's options do, and are refused in Python's words, naming the keyword as it was given:
// "multiplier=0: must be from 1 to 100000", "multiplier=5 needs vanadium=1999 or 2004".

namespace vdx::python {

// Where the set-up steps say what they found: lines with no speaker in front and no mark of a
// warning, naming parameters by their keywords. A failure comes back as its Result; the lines
// written here are notes, which IssueNotes gives the caller as warnings.
inline SetupMessages PythonMessages(std::ostream& out) {
    return {out, "", ParameterSpelling::Python, ""};
}

// The class VeldranoxWarning(UserWarning) of the module, made once as it is loaded.
void RegisterNotesWarning(py::module_& module);

// Each line of `notes` as a VeldranoxWarning at the line that called the package; where a
// filter turns warnings into errors, the warning is raised.
void IssueNotes(const std::string& notes);

// "keyword=repr(value)".
std::string Shown(std::string_view keyword, const py::handle& value);

// ValueError "`shown`: `reason`".
[[noreturn]] void RaiseKeywordError(const std::string& shown, std::string_view reason);

// A row's refusal of a value as the end of a sentence after the keyword shown: without the
// option's name the row put in front (the rows are given none) and without the value it
// quotes at the end, which the keyword shown gives.
std::string RefusalReason(std::string_view message);

// The whole number of an int keyword within `range`; TypeError for what is not an int,
// ValueError "`shown`: must be from LO to HI" for a number out of it.
std::int64_t IntegerIn(const py::handle& value, std::string_view keyword, const std::string& shown,
                       IntegerRange range);

// The decimal separator keyword: None, '.' or ','.
std::optional<char> DecimalSeparatorArgument(const py::handle& value);

// The path of a keyword that may be None.
std::optional<std::string> OptionalPath(const py::handle& value, std::string_view keyword);

// The rows of `table` set from the keywords of `function`.
template <class Values>
class KeywordRows {
  public:
    KeywordRows(const PythonFunction& function, std::span<const Parameter<Values>> table,
                Values& values)
        : function_(function), table_(table), values_(values) {}

    // Sets the row `name` from `text`; `shown` is the keyword as given ("detectors['z']='BS'").
    void Set(std::string_view name, const std::string& shown, const std::string& text) {
        const Parameter<Values>& row = RowNamed(name);
        try {
            row.apply(values_, "", text);
        } catch (const ParameterError& error) {
            RaiseKeywordError(shown, RefusalReason(error.what()));
        }
        given_.emplace(row.info.name, shown);
    }

    // A bool keyword of a flag row: the row is given when the keyword is True, or for a
    // "no-..." row when it is False (mean=False gives no-mean).
    void SetFlag(std::string_view name, const py::handle& value, std::string_view keyword) {
        const bool on = FlagArgument(value, keyword);
        if (on != name.starts_with("no-")) {
            Set(name, std::string(keyword) + (on ? "=True" : "=False"), {});
        }
    }

    // An int keyword, which sets its row only when it is not the keyword's default, so that a
    // keyword left at its default never meets a rule about combining keywords.
    void SetInteger(std::string_view name, const py::handle& value, std::string_view keyword,
                    std::int64_t defaultValue) {
        const std::string shown = Shown(keyword, value);
        const ParameterInfo& info = RowNamed(name).info;
        const std::int64_t number = IntegerIn(
            value, keyword, shown, info.range.value_or(IntegerRange{INT32_MIN, INT32_MAX}));
        if (number != defaultValue) Set(name, shown, std::to_string(number));
    }

    // The needs and excludes of the rows given, naming the keywords as given.
    void CheckCombinations() const {
        std::vector<const ParameterInfo*> rows;
        std::set<std::string_view> names;
        for (const Parameter<Values>& row : table_) rows.push_back(&row.info);
        for (const auto& [name, shown] : given_) names.insert(name);
        const std::optional<CombinationFault> fault = FindCombinationFault(rows, names);
        if (!fault) return;
        const std::string& shown = given_.at(fault->given->name);
        if (!fault->needs) {
            RaiseValueError(shown + " has no effect with " + given_.at(fault->other->name));
        }
        std::string choices(fault->other->valueName);
        for (std::size_t at = choices.find('|'); at != std::string::npos; at = choices.find('|'))
            choices.replace(at, 1, " or ");
        RaiseValueError(shown + " needs " + KeywordOf(fault->other->name) + "=" +
                        (choices.empty() ? "..." : choices));
    }

  private:
    const Parameter<Values>& RowNamed(std::string_view name) const {
        for (const Parameter<Values>& row : table_) {
            if (row.info.name == name) return row;
        }
        throw std::logic_error("no parameter " + std::string(name));
    }

    std::string KeywordOf(std::string_view row) const {
        for (auto list : {function_.positional, function_.keywords}) {
            for (const PythonKeyword& keyword : list) {
                if (keyword.row == row) return std::string(keyword.name);
            }
        }
        return std::string(row);
    }

    const PythonFunction& function_;
    std::span<const Parameter<Values>> table_;
    Values& values_;
    std::map<std::string_view, std::string> given_;  // row name, keyword as given
};

}  // namespace vdx::python
