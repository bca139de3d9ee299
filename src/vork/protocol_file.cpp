// SPDX-License-Identifier: GPL-3.0-or-later
#include "vork/protocol_file.h"

#include <optional>

#include "core/files.h"
#include "core/numbers.h"
#include "vork/spectrum_file.h"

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

// The count word in front of a marker word that begins after the blank at `blank`: walking
// back over the blanks, then over the word before them, up to the blank in front of it.
// Nothing when either walk runs into the start of the file.
std::optional<std::string_view> CountWordBefore(std::string_view bytes, std::size_t blank) {
    std::ptrdiff_t q = static_cast<std::ptrdiff_t>(blank);
    auto at = [&](std::ptrdiff_t i) { return bytes[static_cast<std::size_t>(i)]; };
    while (q >= 0 && at(q) == Blank) --q;
    if (q < 0) return std::nullopt;
    const std::ptrdiff_t countEnd = q + 1;
    while (q >= 0 && at(q) != Blank) --q;
    if (q < 0) return std::nullopt;
    const auto countStart = static_cast<std::size_t>(q + 1);
    return bytes.substr(countStart, static_cast<std::size_t>(countEnd) - countStart);
}

}  // namespace

Result<void> ScanVorkProtocol(VorkProtocolReaderState& state, std::string_view bytes,
                              std::vector<std::string>* listing, PositionsRead* positionsRead) {
    // Every "$" is examined, but the walk back from it depends only on where its word begins,
    // so it is made once per word: a word of many "$" would otherwise be walked once per "$",
    // and a large file of them would take hours.
    constexpr std::size_t None = std::string_view::npos;
    std::size_t lastBlank = None;   // the last blank before p: the marker word begins after it
    std::size_t walkedFrom = None;  // the blank whose count word countText is
    std::string_view countText;
    for (std::size_t p = 0; p < bytes.size(); ++p) {
        if (bytes[p] == Blank) {
            lastBlank = p;
            continue;
        }
        if (!IsMarker(bytes, p)) continue;

        // The marker word, the blanks before it and the count word must each end at a blank;
        // running into the start of the file fails the reading.
        if (lastBlank == None) return ReadFailure(FailureKind::Malformed, ProtocolFileReadFailure);
        if (walkedFrom != lastBlank) {
            std::optional<std::string_view> word = CountWordBefore(bytes, lastBlank);
            if (!word) return ReadFailure(FailureKind::Malformed, ProtocolFileReadFailure);
            countText = *word;
            walkedFrom = lastBlank;
        }

        if (countText.front() == 'f') continue;
        // A "$" among the last two bytes has no complete position after it (a truncated
        // file): it is passed over rather than guessed at.
        if (p + 2 >= bytes.size()) continue;
        std::string_view positionText = bytes.substr(p + 1, 2);

        std::int32_t count = 0;
        std::int32_t position = 0;
        try {
            count = ParseInteger(countText);
            position = ParseInteger(positionText);
        } catch (const ConversionError& error) {
            return NotANumber(error);
        }
        bool known = position >= 0 && position < PositionCount;
        if (known) {
            state.pendingMonitorCounts.counts[static_cast<std::size_t>(position)] = count;
            state.lastFound[static_cast<std::size_t>(position)].push_back(count);
            if (positionsRead != nullptr)
                (*positionsRead)[static_cast<std::size_t>(position)] = true;
        }
        if (listing != nullptr) {
            std::string positionLine = "Sample position: " + std::string(positionText);
            if (!known) positionLine += " (no VORK sample position: ignored)";
            listing->push_back(std::move(positionLine));
            listing->push_back("Monitor counts: " + std::string(countText));
        }
    }
    return {};
}

std::vector<std::string> MonitorCountNotes(const MonitorCountsFound& found) {
    std::vector<std::string> notes;
    for (std::size_t p = 0; p < found.size(); ++p) {
        const std::vector<std::int32_t>& counts = found[p];
        const std::string position = TwoDigits(static_cast<int>(p));
        if (counts.empty()) continue;  // told with the positions given (AppendMonitorCoverage)
        if (counts.size() > 1) {
            std::string line = "WARNING: position " + position + " is given " +
                               IntegerText(static_cast<std::int64_t>(counts.size())) + " times (";
            for (std::size_t i = 0; i < counts.size(); ++i) {
                line += (i == 0 ? "" : ", ") + IntegerText(counts[i]);
            }
            notes.push_back(line + "): the last, " + IntegerText(counts.back()) + ", is used");
        }
        if (counts.back() == 0) {
            // The script's monitor column then holds 0 for its files, normalised to the mean
            // or not, and MAUD multiplies their calculated intensity by it.
            notes.push_back("WARNING: position " + position + " has a monitor count of 0" +
                            std::string(ZeroMonitorCountEffect));
        }
    }
    return notes;
}

Result<void> ReadVorkProtocolFile(VorkProtocolReaderState& state, const std::string& path,
                                  std::vector<std::string>* listing, PositionsRead* positionsRead) {
    WholeRead read = ReadWholeFile(path);
    if (!read.opened) return ReadFailure(FailureKind::CannotOpen, ProtocolFileReadFailure);
    state.pendingProtocolFileName = path;
    state.lastFound = {};
    if (listing != nullptr) {
        listing->clear();
        listing->push_back("VORK protocol file name: " + path);
        listing->push_back("VORK protocol file size: " +
                           IntegerText(static_cast<std::int64_t>(read.size)) + " bytes");
        listing->push_back("VORK protocol bytes read: " +
                           IntegerText(static_cast<std::int64_t>(read.bytes.size())) + " bytes");
    }
    // A file beyond the size limit is refused like an unreadable one; its listing shows its
    // size and that nothing was read.
    if (read.tooLarge) return ReadFailure(FailureKind::TooLarge, ProtocolFileReadFailure);
    return ScanVorkProtocol(state, read.bytes, listing, positionsRead);
}

}  // namespace vdx
