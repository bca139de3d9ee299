// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/byte_order_check.h"
#include "core/spectrum.h"

// A look at the spectrum files of a sample (or at a list of files) without converting them:
// for every file whether it is there and of the right size, its total counts, its extremes,
// its channels above 32767 in either byte order, and what the conversion would make of it
// (values clamped to the 32-bit range, values GSAS readers would misread). The sample view and
// `veldranox-cli inspect` show these figures; they compute none of their own.

namespace vdx {

struct SpectrumFileFigures {
    std::string name;  // the file name the conversion asks for, without folder
    std::string path;  // the file that was read (found ignoring letter case); empty if missing
    bool opened = false;
    bool sizeMatches = false;  // the file holds exactly the bytes of one spectrum
    std::uint64_t size = 0;    // bytes
    std::int64_t totalCounts = 0;
    std::int32_t minimum = 0;
    std::int32_t maximum = 0;
    // Channels above 32767 as read in the chosen byte order and in the other one; -1 for a
    // format with one byte order only (HELMI).
    std::int64_t highAsChosen = -1;
    std::int64_t highAsOther = -1;
    std::int64_t clampedChannels = 0;     // the conversion would clamp them to the 32-bit range
    std::int64_t unreadableChannels = 0;  // GSAS readers would misread them in the data file
};

// What a file's cell on the sample map shows. When several apply, the first of this order
// wins: a missing file cannot be of the wrong size, and a size error explains high counts.
enum class SpectrumFileState {
    Present,     // there, of the right size, nothing flagged
    Missing,     // cannot be opened
    WrongSize,   // not exactly one spectrum long
    HighCounts,  // counts above 32767 in the chosen byte order
    Unreadable,  // the data file would hold values GSAS readers misread, or clamped ones
};
inline constexpr int SpectrumFileStateCount = 5;

SpectrumFileState StateOf(const SpectrumFileFigures& file);

// A stable name of a state for other programs ("present", "missing", "wrong-size",
// "high-counts", "gsas-unreadable") and its caption for the user ("present", "missing",
// "wrong size", "counts above 32767", "values GSAS readers would misread").
const char* StateName(SpectrumFileState state);
const char* StateCaption(SpectrumFileState state);

// Figures of a decoded spectrum: its total counts and extremes.
void AddCountFigures(const Spectrum& spectrum, SpectrumFileFigures& file);

// The spectrum files of a sample as a grid (VORK: 19 detector rows by 72 position columns) or
// of a list (HELMI, a single VORK file: one row per file, one column).
struct SampleInspection {
    std::string title;   // "Sample steel", "HELMI files"
    std::string readAs;  // how the files were read, e.g. "VORK original spectra (big-endian)"
    std::string folder;  // where a sample's files were looked for; empty for a list
    std::vector<std::string> rowLabels;
    std::vector<std::string> columnLabels;   // one empty label for a list
    std::vector<SpectrumFileFigures> files;  // row after row
    std::size_t fileBytes = 0;               // the bytes of one spectrum file
    bool byteOrderChecked = false;           // the format has two byte orders
    ByteOrderTally byteOrder;

    std::size_t Columns() const { return columnLabels.size(); }
    const SpectrumFileFigures& At(std::size_t row, std::size_t column) const {
        return files[row * Columns() + column];
    }
};

// How many files of the inspection are in each state, indexed by SpectrumFileState.
struct StateCounts {
    std::int64_t files = 0;
    std::int64_t byState[SpectrumFileStateCount] = {};
    std::int64_t Of(SpectrumFileState state) const { return byState[static_cast<int>(state)]; }
};
StateCounts CountStates(const SampleInspection& inspection);

// The totals the colour scale of the map spans: those of the files present without findings,
// so that a file read in the wrong order or cut short does not squeeze the scale of all
// others; those of every file opened when none is without findings. Flagged files are
// coloured on the same scale, at its ends when they lie beyond.
std::vector<std::int64_t> ScaledTotals(const SampleInspection& inspection);

// "1368 files: 1000 present, 368 missing, 0 of the wrong size, 0 with counts above 32767,
// 0 with values GSAS readers would misread"; what is counted, and the words of the files
// without findings, can be named otherwise.
std::string StateSummaryLine(const StateCounts& counts, std::string_view singular = "file",
                             std::string_view plural = "files",
                             std::string_view present = "present");

// The lines that tell a file's figures: its name, then its size, counts and findings.
std::vector<std::string> DescribeFile(const SpectrumFileFigures& file, std::size_t expectedBytes);

}  // namespace vdx
