// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/spectrum_inspection.h"

#include <algorithm>
#include <limits>

#include "core/numbers.h"

namespace vdx {

// Turns the figures gathered for each spectrum file into one state, and the states into counts,
// map totals and text. AddCountFigures fills in the totals and extremes of a decoded spectrum.
// StateOf then ranks the findings, and CountStates and ScaledTotals both go through it, so the
// summary and the colour scale agree on which files are flagged. StateSummaryLine words the
// counts, while DescribeFile reads the figures directly and can report several findings for one
// file.
SpectrumFileState StateOf(const SpectrumFileFigures& file) {
    if (!file.opened) return SpectrumFileState::Missing;
    if (!file.sizeMatches) return SpectrumFileState::WrongSize;
    // Both 0 and the -1 of a format with a single byte order fall through here.
    if (file.highAsChosen > 0) return SpectrumFileState::HighCounts;
    if (file.clampedChannels > 0 || file.unreadableChannels > 0) {
        return SpectrumFileState::Unreadable;
    }
    return SpectrumFileState::Present;
}

namespace {

// The table below is indexed by the enum's value, so its rows must keep the enum's order. Raising
// SpectrumFileStateCount without adding a row still compiles and leaves null pointers in the last
// one.
struct StateWords {
    const char* name;
    const char* caption;
};

// By SpectrumFileState.
constexpr StateWords WordsOfStates[SpectrumFileStateCount] = {
    {"present", "present"},
    {"missing", "missing"},
    {"wrong-size", "wrong size"},
    {"high-counts", "counts above 32767"},
    {"gsas-unreadable", "values GSAS readers would misread"},
};

}  // namespace

const char* StateName(SpectrumFileState state) {
    return WordsOfStates[static_cast<int>(state)].name;
}

const char* StateCaption(SpectrumFileState state) {
    return WordsOfStates[static_cast<int>(state)].caption;
}

// The sum is 64-bit because two channels of 2000000000 already exceed 32 bits. For 5, -2, 9 it
// stores total 12, minimum -2, maximum 9, replacing earlier values.
void AddCountFigures(const Spectrum& spectrum, SpectrumFileFigures& file) {
    std::int64_t total = 0;
    std::int32_t smallest = std::numeric_limits<std::int32_t>::max();
    std::int32_t largest = std::numeric_limits<std::int32_t>::min();
    for (std::int32_t value : spectrum) {
        total += value;
        smallest = std::min(smallest, value);
        largest = std::max(largest, value);
    }
    file.totalCounts = total;
    // Without this check an empty spectrum would show the loop's starting limits as its extremes.
    file.minimum = spectrum.empty() ? 0 : smallest;
    file.maximum = spectrum.empty() ? 0 : largest;
}

StateCounts CountStates(const SampleInspection& inspection) {
    StateCounts counts;
    for (const SpectrumFileFigures& file : inspection.files) {
        ++counts.files;
        ++counts.byState[static_cast<int>(StateOf(file))];
    }
    return counts;
}

// Totals of 100 (present) and 900 (high counts) give only 100; without the first file, 900 is
// returned. The result is empty when no file was opened.
std::vector<std::int64_t> ScaledTotals(const SampleInspection& inspection) {
    std::vector<std::int64_t> clean, opened;
    for (const SpectrumFileFigures& file : inspection.files) {
        if (!file.opened) continue;
        opened.push_back(file.totalCounts);
        if (StateOf(file) == SpectrumFileState::Present) clean.push_back(file.totalCounts);
    }
    return clean.empty() ? opened : clean;
}

std::string StateSummaryLine(const StateCounts& counts, std::string_view singular,
                             std::string_view plural, std::string_view present) {
    auto part = [&](SpectrumFileState state, const char* what) {
        return ", " + IntegerText(counts.Of(state)) + what;
    };
    return CountedText(counts.files, singular, plural) + ": " +
           IntegerText(counts.Of(SpectrumFileState::Present)) + " " + std::string(present) +
           part(SpectrumFileState::Missing, " missing") +
           part(SpectrumFileState::WrongSize, " of the wrong size") +
           part(SpectrumFileState::HighCounts, " with counts above 32767") +
           part(SpectrumFileState::Unreadable, " with values GSAS readers would misread");
}

std::vector<std::string> DescribeFile(const SpectrumFileFigures& file, std::size_t expectedBytes) {
    std::vector<std::string> lines{file.name};
    // Size and counts were never read for such a file, so their defaults are not shown.
    if (!file.opened) {
        lines.push_back("missing (cannot be opened)");
        return lines;
    }
    std::string size = IntegerText(static_cast<std::int64_t>(file.size)) + " bytes";
    if (!file.sizeMatches) {
        size += " (" + IntegerText(static_cast<std::int64_t>(expectedBytes)) + " expected)";
    }
    lines.push_back(size);
    lines.push_back("total counts " + IntegerText(file.totalCounts) + ", smallest " +
                    IntegerText(file.minimum) + ", largest " + IntegerText(file.maximum));
    // Zero is printed too, unlike in StateOf, since the count in the other byte order may still be
    // telling; only -1 omits the line.
    if (file.highAsChosen >= 0) {
        lines.push_back("channels above 32767: " + IntegerText(file.highAsChosen) + " as read, " +
                        IntegerText(file.highAsOther) + " in the other byte order");
    }
    if (file.clampedChannels > 0) {
        lines.push_back(CountedText(file.clampedChannels, "channel", "channels") +
                        " the conversion clamps to the 32-bit range");
    }
    if (file.unreadableChannels > 0) {
        lines.push_back(CountedText(file.unreadableChannels, "value", "values") +
                        " GSAS readers would misread (beyond -99999..999999)");
    }
    return lines;
}

}  // namespace vdx
