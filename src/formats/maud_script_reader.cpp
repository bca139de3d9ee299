// SPDX-License-Identifier: GPL-3.0-or-later
#include "formats/maud_script_reader.h"

#include <array>

#include "core/files.h"
#include "core/numbers.h"
#include "formats/reader_fields.h"

namespace vdx {

namespace {

// Reads a MAUD script back into rows by cutting the text into words and ignoring how it is divided
// into lines. ParseMaudScript skips words up to "loop_", collects the tags as a list of columns,
// then deals the remaining words out to those columns in turn. ReadMaudScriptFile loads the file
// and passes its text on. Anything that does not fit is refused with a sentence.
constexpr std::string_view Separators = " \t\r\n,'";

// The values index both ColumnTags and `seen`, so the tags must stand in this same order;
// ColumnCount is the number of columns.
enum Column { DataFile, Chi, Phi, Monitor, ColumnCount };
constexpr std::array<std::string_view, ColumnCount> ColumnTags = {
    "_riet_meas_datafile_name",
    "_pd_meas_orientation_chi",
    "_pd_meas_orientation_phi",
    "_pd_meas_counts_monitor",
};

// Splits the text into the words MAUD sees.
class WordReader {
  public:
    explicit WordReader(std::string_view text) : rest_(text) {}
    // A word is never empty, which lets the parser call word.front() without a test.
    bool Next(std::string_view& word) {
        std::size_t start = rest_.find_first_not_of(Separators);
        if (start == std::string_view::npos) return false;
        rest_.remove_prefix(start);
        std::size_t end = rest_.find_first_of(Separators);
        word = rest_.substr(0, end);
        rest_.remove_prefix(word.size());
        return true;
    }

  private:
    std::string_view rest_;
};

}  // namespace

Result<MaudScriptRows> ParseMaudScript(std::string_view text) {
    WordReader words(text);
    std::string_view word;
    bool loopFound = false;
    while (!loopFound && words.Next(word)) loopFound = LowerAscii(word) == "loop_";
    if (!loopFound) return Refused("The file holds no loop_: this is not a MAUD script file.");

    // The tags, in the order of the columns of the rows.
    std::vector<Column> columns;
    std::array<bool, ColumnCount> seen{};
    // True while `word` holds a value not yet stored. The word that ends the tags is already the
    // first value, so the row loop must use it before reading another.
    bool valuesBegun = false;
    while (words.Next(word)) {
        if (word.front() != '_') {
            valuesBegun = true;
            break;
        }
        std::size_t column = 0;
        while (column < ColumnCount && ColumnTags[column] != word) ++column;
        if (column == ColumnCount) {
            return Refused("The loop lists the tag " + QuotedField(word) +
                           ", which is not one of a data file, chi, phi and monitor value.");
        }
        if (seen[column]) return Refused("The loop lists the tag " + QuotedField(word) + " twice.");
        seen[column] = true;
        columns.push_back(static_cast<Column>(column));
    }
    // Passing this also means that `columns` is not empty, which the modulo in the row loop relies
    // on.
    if (!seen[DataFile] || !seen[Chi] || !seen[Phi]) {
        return Refused(
            "The loop does not list the data file, chi and phi of each row: this is not a MAUD "
            "script file of this program.");
    }

    MaudScriptRows data;
    data.hasMonitor = seen[Monitor];
    std::size_t column = 0;
    while (valuesBegun) {
        if (word.front() == '_' || LowerAscii(word) == "loop_") {
            return Refused("The file holds more than one loop.");
        }
        // A row begins with whichever column the loop lists first, so rows.back() exists before
        // any value is stored.
        if (column == 0) data.rows.emplace_back();
        MaudScriptRow& row = data.rows.back();
        const Column kind = columns[column];
        if (kind == DataFile) {
            row.dataFile = std::string(word);
        } else {
            double value = 0;
            // With the columns in the written order, the name "run 1.gda" gives "run" as the data
            // file and "1.gda" as chi; the latter is not wholly a number, so row 1 is refused.
            if (!ParseWholeField(word, value)) {
                return Refused("Row " + IntegerText(static_cast<std::int64_t>(data.rows.size())) +
                               " holds " + QuotedField(word) + " for " +
                               std::string(ColumnTags[kind]) + ", which is not a number.");
            }
            if (kind == Chi) row.chi = value;
            if (kind == Phi) row.phi = value;
            if (kind == Monitor) row.monitor = value;
        }
        column = (column + 1) % columns.size();
        valuesBegun = words.Next(word);
    }
    // With three columns, seven values make two full rows and leave `column` at 1, reported as 1
    // of 3 values. A loop with tags but no values passes and gives no rows.
    if (column != 0) {
        return Refused("The last row holds " + IntegerText(static_cast<std::int64_t>(column)) +
                       " of the loop's " + IntegerText(static_cast<std::int64_t>(columns.size())) +
                       " values.");
    }
    return data;
}

Result<MaudScriptRows> ReadMaudScriptFile(const std::string& path) {
    WholeRead read = ReadWholeFile(path);
    if (!read.opened)
        return Refused("The file " + path + " cannot be opened.", FailureKind::CannotOpen);
    if (read.tooLarge)
        return Refused("The file " + path + " is too large for a MAUD script file.",
                       FailureKind::TooLarge);
    return ParseMaudScript(read.bytes);
}

}  // namespace vdx
