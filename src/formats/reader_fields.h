// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <charconv>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>

#include "core/result.h"

// What the readers of the program's own text files (GSAS data files, MAUD scripts) share: a
// field is a number only when the whole field is one, a field a message names is quoted, and a
// file is refused with a sentence that says why.

namespace vdx {

// Reads `text` as a number into `value`; false when it is empty, or anything but one number
// of that type stands in it (no blanks, signs only where the type has them).
template <typename Number>
bool ParseWholeField(std::string_view text, Number& value) {
    if (text.empty()) return false;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc{} && end == text.data() + text.size();
}

// The field in single quotes, as the readers' messages name it.
inline std::string QuotedField(std::string_view text) {
    // A char, not "'", before the temporary: GCC 12 at -O3 warns of an overlapping copy in
    // "literal" + std::string&& that cannot happen.
    return '\'' + std::string(text) + '\'';
}

// A file refused with the sentence `why`: by default, one that is not in the reader's form.
inline Failure Refused(std::string why, FailureKind kind = FailureKind::Malformed) {
    return {kind, std::move(why)};
}

}  // namespace vdx
