// SPDX-License-Identifier: GPL-3.0-or-later
#include "vork/pole_figure_parameters.h"

#include <array>
#include <charconv>
#include <string>

namespace vdx {

namespace {

// Parses one half of a window, while the error quotes the whole option value. from_chars skips no
// blanks and takes no leading plus, and the number must fill the text: in "4200us" it stops at the
// "u", so `stop` differs from `end` and the value is refused.
double TimeOf(const std::string& text, const std::string& value) {
    double time = 0;
    const char* end = text.data() + text.size();
    const auto [stop, problem] = std::from_chars(text.data(), end, time);
    if (text.empty() || problem != std::errc{} || stop != end) {
        throw ParameterError("--tof expects FROM:TO in microseconds such as 4200:4500, not '" +
                             value + "'");
    }
    return time;
}

// Splits at the first colon: 90880:93696 gives {90880, 93696}, while 1:2:3 leaves "2:3" as the
// second half, which TimeOf refuses. Without a colon the empty text makes TimeOf throw, so the 0
// beside it never reaches a caller.
TofWindow WindowOf(const std::string& value) {
    const std::size_t colon = value.find(':');
    if (colon == std::string::npos) return {TimeOf({}, value), 0};
    return {TimeOf(value.substr(0, colon), value), TimeOf(value.substr(colon + 1), value)};
}

using Row = Parameter<PoleFigureOptions>;

constexpr std::array<Row, 2> Rows = {{
    {{.name = "tof",
      .kind = ValueKind::Text,
      .valueName = "FROM:TO",
      .help = "the peak's window of time of flight in microseconds (repeatable:\n"
              "one block per window); channel i (from 0) lies at (i + 1) x 64,\n"
              "as the bank line of the GSAS data files states",
      .manual = "The window of the peak, in microseconds of time of flight, both ends included, "
                "such as 90880:93696. Repeat it for several peaks: the text then holds one block "
                "per window.",
      .repeatable = true},
     [](PoleFigureOptions& o, std::string_view, const std::string& v) {
         o.windows.push_back(WindowOf(v));
     }},
    {{.name = "background",
      .kind = ValueKind::Text,
      .valueName = "N|none",
      .help = "subtract a linear background through the mean of N channels\n"
              "on each side of the window (default 5), or none",
      .manual = "Subtracts a linear background through the mean of the N channels (1 to 500, "
                "default 5) on each side of the window, or none. At the ends of the spectrum "
                "only the channels that exist are taken.",
      .range = BackgroundChannelRange},
     [](PoleFigureOptions& o, std::string_view option, const std::string& v) {
         // 0 stands for none and lies outside the 1 to 500 the manual allows, so a typed number
         // cannot be mistaken for it. Only the exact word "none" is taken; other text goes to the
         // integer check.
         o.background = v == "none" ? 0 : IntegerInRange(option, v, BackgroundChannelRange);
     }},
}};

}  // namespace

std::span<const Parameter<PoleFigureOptions>> PoleFigureParameters() {
    return Rows;
}

const ParameterInfo& PoleFigureParameter(std::string_view name) {
    return ParameterNamed(PoleFigureParameters(), name);
}

}  // namespace vdx
