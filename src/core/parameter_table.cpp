// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/parameter_table.h"

#include <charconv>

namespace vdx {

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
        if (begin != end && *begin == '-') begin = end;
    }
    auto [ptr, error] = std::from_chars(begin, end, number);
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
    std::size_t at = value.find(separator);
    if (at == std::string::npos || at == 0 || at + 1 == value.size()) {
        throw ParameterError(std::string(option) + " expects LEFT" + separator + "RIGHT, not '" +
                             value + "'");
    }
    return {value.substr(0, at), value.substr(at + 1)};
}

}  // namespace vdx
