// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/protocol_errors.h"

#include <string_view>

namespace vdx {

namespace {

// Walks the protocol's lines and the ascending list of error line indices side by side, so one
// comparison tells whether a line is an error. Announcements and empty lines that are not errors
// themselves move the scan from one file to the next. A group enters the result only at its first
// error line, so a file without errors leaves none, and the scan stops after the last error.
constexpr std::string_view Announcement = "Trying to access the file:";
constexpr std::string_view Mark = "!!!ERROR!!!";
constexpr std::string_view ChannelWords = " at channel ";

std::string_view WithoutLeadingSpaces(std::string_view text) {
    const std::size_t start = text.find_first_not_of(' ');
    return start == std::string_view::npos ? std::string_view{} : text.substr(start);
}

// Reads the digits right after the first " at channel ": "at channel 12" gives 1, then 1 * 10 + 2
// = 12. Without a digit there the answer is nothing, not channel 0.
std::optional<std::size_t> ChannelOf(std::string_view line) {
    const std::size_t at = line.find(ChannelWords);
    if (at == std::string_view::npos) return std::nullopt;
    std::size_t channel = 0;
    bool digits = false;
    for (char c : line.substr(at + ChannelWords.size())) {
        if (c < '0' || c > '9') break;
        channel = channel * 10 + static_cast<std::size_t>(c - '0');
        digits = true;
    }
    if (!digits) return std::nullopt;
    return channel;
}

}  // namespace

std::vector<ProtocolErrorGroup> GroupErrorsByFile(const Protocol& protocol) {
    std::vector<ProtocolErrorGroup> groups;
    const std::vector<std::uint32_t>& errors = protocol.ErrorLines();
    // The file whose lines the scan is in, begun as a group that is kept once it has errors.
    ProtocolErrorGroup current;
    bool currentKept = false;
    std::size_t nextError = 0;
    const auto begin = [&](std::string file, std::size_t line) {
        current = ProtocolErrorGroup{std::move(file), line, nextError, 0, 0, std::nullopt};
        currentKept = false;
    };
    begin({}, 0);
    for (std::size_t line = 0; line < protocol.LineCount() && nextError < errors.size(); ++line) {
        const std::string_view text = protocol.Line(line);
        const bool isError = errors[nextError] == line;
        if (!isError && text.starts_with(Announcement)) {
            // The name stands on the next line, as the user asked for it.
            const std::string_view name =
                line + 1 < protocol.LineCount() ? protocol.Line(line + 1) : std::string_view{};
            begin(std::string(WithoutLeadingSpaces(name)), line);
            continue;
        }
        // Outside a file an empty line ends nothing, so errors parted only by empty lines share
        // one group.
        if (!isError && text.empty() && !current.file.empty()) {
            begin({}, 0);
            continue;
        }
        if (!isError) continue;
        if (!currentKept) {
            current.firstError = nextError;
            groups.push_back(current);
            currentKept = true;
        }
        // The push above stored a copy: from here on the counts belong to that copy, and `current`
        // only tells which file the scan is in.
        ProtocolErrorGroup& group = groups.back();
        ++group.lineCount;
        if (text.find(Mark) != std::string_view::npos) ++group.eventCount;
        if (!group.firstChannel) group.firstChannel = ChannelOf(text);
        ++nextError;
    }
    return groups;
}

}  // namespace vdx
