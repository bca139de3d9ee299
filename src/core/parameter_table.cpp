// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/parameter_table.h"

#include <charconv>

namespace vdx {

// Walks `rows` in their order and checks `needs` before `excludes` within a row, so the first
// fault found is the one reported. Names in `given` that no row carries are passed over. The
// result points at the caller's rows, which must outlive it.
std::optional<CombinationFault> FindCombinationFault(std::span<const ParameterInfo* const> rows,
                                                     const std::set<std::string_view>& given) {
    auto rowNamed = [&](std::string_view name) -> const ParameterInfo* {
        for (const ParameterInfo* row : rows) {
            if (row->name == name) return row;
        }
        return nullptr;
    };
    for (const ParameterInfo* row : rows) {
        if (!given.contains(row->name)) continue;
        if (!row->needs.empty() && !given.contains(row->needs)) {
            // A needed name that has no row here raises no fault, even though it was not given.
            if (const ParameterInfo* needed = rowNamed(row->needs)) {
                return CombinationFault{row, needed, true};
            }
        }
        if (!row->excludes.empty() && given.contains(row->excludes)) {
            // One side declaring the exclusion is enough, whichever row comes first; `other` is
            // null when the excluded name has no row in `rows`.
            return CombinationFault{row, rowNamed(row->excludes), false};
        }
    }
    return std::nullopt;
}

char DecimalSeparatorChoice(std::string_view option, const std::string& value) {
    if (value != "." && value != ",") {
        throw ParameterError(std::string(option) + " must be '.' or ',', not '" + value + "'");
    }
    return value.front();
}

std::string OptionName(const ParameterInfo& info) {
    return "--" + std::string(info.name);
}

std::int32_t IntegerInRange(std::string_view option, const std::string& value, IntegerRange range) {
    std::int64_t number = 0;
    const char* begin = value.data();
    const char* end = value.data() + value.size();
    // One sign at most: from_chars takes a "-" of its own, so "+-5" must not reach it.
    if (begin != end && *begin == '+') {
        ++begin;
        // Leaves nothing to parse, so from_chars reports an error and "+-5" gets the same message
        // as other bad text.
        if (begin != end && *begin == '-') begin = end;
    }
    auto [ptr, error] = std::from_chars(begin, end, number);
    // Parsing in 64 bits lets 3000000000 reach the range check instead of overflowing; `ptr !=
    // end` refuses "7x", which from_chars would read as 7.
    if (value.empty() || error != std::errc{} || ptr != end || number < range.lowest ||
        number > range.highest) {
        throw ParameterError(std::string(option) + " must be a whole number from " +
                             std::to_string(range.lowest) + " to " + std::to_string(range.highest) +
                             ", not '" + value + "'");
    }
    return static_cast<std::int32_t>(number);
}

std::pair<std::string, std::string> SplitPair(std::string_view option, const std::string& value,
                                              char separator) {
    // Only the first separator splits: "a=b=c" at '=' gives "a" and "b=c".
    std::size_t at = value.find(separator);
    if (at == std::string::npos || at == 0 || at + 1 == value.size()) {
        throw ParameterError(std::string(option) + " expects LEFT" + separator + "RIGHT, not '" +
                             value + "'");
    }
    return {value.substr(0, at), value.substr(at + 1)};
}

}  // namespace vdx
