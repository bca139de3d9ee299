// SPDX-License-Identifier: GPL-3.0-or-later
#include "python/keyword_rows.h"

namespace vdx::python {

std::string Shown(std::string_view keyword, const py::handle& value) {
    return std::string(keyword) + "=" + std::string(py::repr(value));
}

void RaiseKeywordError(const std::string& shown, std::string_view reason) {
    RaiseValueError(shown + ": " + std::string(reason));
}

std::string RefusalReason(std::string_view message) {
    while (!message.empty() && (message.front() == ' ' || message.front() == ':')) {
        message.remove_prefix(1);
    }
    const std::size_t quoted = message.rfind(", not '");
    if (quoted != std::string_view::npos && message.back() == '\'')
        message = message.substr(0, quoted);
    return std::string(message);
}

std::int64_t IntegerIn(const py::handle& value, std::string_view keyword, const std::string& shown,
                       IntegerRange range) {
    const std::string text = IntegerArgument(value, keyword);
    // Beyond 64 bits a number is out of every range.
    std::int64_t number = range.highest + std::int64_t{1};
    try {
        number = std::stoll(text);
    } catch (const std::out_of_range&) {
    }
    if (number < range.lowest || number > range.highest) {
        RaiseKeywordError(shown, "must be from " + std::to_string(range.lowest) + " to " +
                                     std::to_string(range.highest));
    }
    return number;
}

std::optional<char> DecimalSeparatorArgument(const py::handle& value) {
    if (value.is_none()) return std::nullopt;
    const std::string text = TextArgument(value, "decimal_separator");
    try {
        return DecimalSeparatorChoice("", text);
    } catch (const ParameterError& error) {
        RaiseKeywordError(Shown("decimal_separator", value), RefusalReason(error.what()));
    }
}

std::optional<std::string> OptionalPath(const py::handle& value, std::string_view keyword) {
    if (value.is_none()) return std::nullopt;
    return PathArgument(value, keyword);
}

}  // namespace vdx::python
