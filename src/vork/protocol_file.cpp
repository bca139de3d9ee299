#include "vork/protocol_file.h"

#include "core/files.h"
#include "core/numbers.h"

// The instrument's protocol is free text. A monitor count is recorded as a count word, one or
// more blanks, and a marker word holding "$" followed by the two-digit sample position
// ("  152340 $07"). Only the blank separates words: tabs and line ends belong to the words.
// A "$" with "#" two places before it is no marker, and a count word beginning with "f" marks
// a position without count.

namespace vdx {

namespace {

constexpr char Blank = ' ';

bool IsMarker(std::string_view bytes, std::size_t p) {
    return bytes[p] == '$' && (p < 2 || bytes[p - 2] != '#');
}

}  // namespace

ReadStatus ScanVorkProtocol(VorkProtocolReaderState& state, std::string_view bytes,
                            std::vector<std::string>* listing) {
    for (std::size_t p = 0; p < bytes.size(); ++p) {
        if (!IsMarker(bytes, p)) continue;

        // Walk back over the marker word, the blanks before it and the count word. Each walk
        // must stop at a blank; running into the start of the file fails the reading.
        std::ptrdiff_t q = static_cast<std::ptrdiff_t>(p);
        auto at = [&](std::ptrdiff_t i) { return bytes[static_cast<std::size_t>(i)]; };
        while (q >= 0 && at(q) != Blank) --q;
        if (q < 0) return ReadStatus::Failure;
        while (q >= 0 && at(q) == Blank) --q;
        if (q < 0) return ReadStatus::Failure;
        const std::ptrdiff_t countEnd = q + 1;
        while (q >= 0 && at(q) != Blank) --q;
        if (q < 0) return ReadStatus::Failure;
        const auto countStart = static_cast<std::size_t>(q + 1);
        std::string_view countText =
            bytes.substr(countStart, static_cast<std::size_t>(countEnd) - countStart);

        if (countText.front() == 'f') continue;
        // A "$" among the last two bytes has no complete position after it (a truncated
        // file): it is passed over rather than guessed at.
        if (p + 2 >= bytes.size()) continue;
        std::string_view positionText = bytes.substr(p + 1, 2);

        std::int32_t count = ParseInteger(countText);
        std::int32_t position = ParseInteger(positionText);
        bool known = position >= 0 && position < PositionCount;
        if (known) state.pendingMonitorCounts.counts[static_cast<std::size_t>(position)] = count;
        if (listing != nullptr) {
            std::string positionLine = "Sample position: " + std::string(positionText);
            if (!known) positionLine += " (no VORK sample position: ignored)";
            listing->push_back(std::move(positionLine));
            listing->push_back("Monitor counts: " + std::string(countText));
        }
    }
    return ReadStatus::Success;
}

ReadStatus ReadVorkProtocolFile(VorkProtocolReaderState& state, const std::string& path,
                                std::vector<std::string>* listing) {
    WholeRead read = ReadWholeFile(path);
    if (!read.opened) return ReadStatus::Failure;
    state.pendingProtocolFileName = path;
    if (listing != nullptr) {
        listing->clear();
        listing->push_back("VORK protocol file name: " + path);
        listing->push_back("VORK protocol file size: " +
                           IntegerText(static_cast<std::int64_t>(read.size)) + " bytes");
        listing->push_back("VORK protocol bytes read: " +
                           IntegerText(static_cast<std::int64_t>(read.bytes.size())) + " bytes");
    }
    return ScanVorkProtocol(state, read.bytes, listing);
}

}  // namespace vdx
