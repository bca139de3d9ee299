// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>

// Whether the spectra of a run were read in the byte order they were written in. Nothing in a
// VORK spectrum file tells its byte order. Read in the wrong order, the low-order byte of each
// count becomes the high-order one, and since it is 128 or more for about half of all counts,
// about half of the channels exceed 32767; read in the right order, real counts seldom do.
// Counting, per file, the channels above 32767 in both orders tells a wrong choice apart.

namespace vdx {

struct ByteOrderTally {
    std::int64_t files = 0;            // spectrum files read
    std::int64_t flaggedAsChosen = 0;  // of them, with a count above 32767 in the chosen order
    std::int64_t flaggedAsOther = 0;   // of them, with one when read in the other order

    // Counts one file with `highAsChosen` and `highAsOther` channels above 32767.
    void Add(std::size_t highAsChosen, std::size_t highAsOther) {
        ++files;
        flaggedAsChosen += highAsChosen > 0;
        flaggedAsOther += highAsOther > 0;
    }
    // Counts the files of another tally too (a part of a run's files).
    ByteOrderTally& operator+=(const ByteOrderTally& other) {
        files += other.files;
        flaggedAsChosen += other.flaggedAsChosen;
        flaggedAsOther += other.flaggedAsOther;
        return *this;
    }
    friend bool operator==(const ByteOrderTally&, const ByteOrderTally&) = default;
};

enum class ByteOrderVerdict {
    NothingRead,   // no file was read
    LooksRight,    // almost no file is flagged in the chosen order
    LooksSwapped,  // most files are flagged in the chosen order and almost none in the other
    Unclear,       // neither: many files are flagged in both orders, or some in the chosen one
};

// "Most" is more than half of the files read, "almost none" at most one in twenty.
ByteOrderVerdict JudgeByteOrder(const ByteOrderTally& tally);

// A stable name for other programs: "nothing-read", "looks-right", "looks-swapped", "unclear".
const char* ByteOrderVerdictName(ByteOrderVerdict verdict);

}  // namespace vdx
