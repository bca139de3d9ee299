// SPDX-License-Identifier: GPL-3.0-or-later
#include "formats/gsas_reader.h"

#include <algorithm>

#include "core/files.h"
#include "formats/reader_fields.h"

namespace vdx {

namespace {

// Turns the text of a GSAS data file into its title, bank values and counts, or into a refusal
// with a sentence. ReadGsasConstantStepFile loads the bytes and hands them to
// ParseGsasConstantStep, which pulls lines from one LineReader in file order: title, BANK line,
// the announced records, then whatever follows. Lines and fields are views into the caller's text,
// so that text must outlive the parse; title and counts are copied out. The first mismatch ends
// the parse without returning partly filled data.
constexpr int FieldWidth = 8;
constexpr int FieldsPerRecord = 10;
constexpr std::uint64_t LargestDataFile = std::uint64_t{64} << 20;  // far beyond 1e6 channels

// Splits `text` into lines without their line ends.
class LineReader {
  public:
    explicit LineReader(std::string_view text) : rest_(text) {}
    // A last line without a line end still counts, while a line end at the very end of the text
    // starts no further empty line. One CR before the LF is dropped, so an 80-character record
    // measures 80 with either line end.
    bool Next(std::string_view& line) {
        if (rest_.empty()) return false;
        std::size_t end = rest_.find('\n');
        line = rest_.substr(0, end);
        rest_ = end == std::string_view::npos ? std::string_view{} : rest_.substr(end + 1);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        ++number_;
        return true;
    }
    int number() const { return number_; }

  private:
    std::string_view rest_;
    int number_ = 0;
};

// Strips blanks only, so a tab stays and fails the number parse later; a field of eight blanks
// becomes empty, which ParseWholeField refuses too.
std::string_view Trimmed(std::string_view text) {
    std::size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

std::vector<std::string_view> Words(std::string_view line) {
    std::vector<std::string_view> words;
    std::size_t at = 0;
    while (true) {
        at = line.find_first_not_of(" \t", at);
        if (at == std::string_view::npos) break;
        std::size_t end = line.find_first_of(" \t", at);
        words.push_back(line.substr(at, end == std::string_view::npos ? end : end - at));
        if (end == std::string_view::npos) break;
        at = end;
    }
    return words;
}

// The ten counts of one record. A record of 80 characters is read as fixed fields, as GSAS
// readers do (an 8-digit count touches its neighbour); a wider one only exists when a count
// needed more than 8 characters, and is split at blanks.
bool ParseRecord(std::string_view line, std::vector<std::int32_t>& counts, std::string& problem) {
    std::vector<std::string_view> fields;
    if (line.size() == FieldWidth * FieldsPerRecord) {
        for (int f = 0; f < FieldsPerRecord; ++f) {
            fields.push_back(
                Trimmed(line.substr(static_cast<std::size_t>(f * FieldWidth), FieldWidth)));
        }
    } else {
        fields = Words(line);
        if (fields.size() != FieldsPerRecord) {
            problem = "does not hold ten counts";
            return false;
        }
    }
    // Counts are appended as they parse, so a bad fifth field leaves four counts of this record in
    // `counts`; the caller then returns a refusal and drops them.
    for (std::string_view field : fields) {
        std::int32_t value = 0;
        if (!ParseWholeField(field, value)) {
            problem = "holds " + QuotedField(field) + ", which is not a count";
            return false;
        }
        counts.push_back(value);
    }
    return true;
}

}  // namespace

Result<GsasConstantStepData> ParseGsasConstantStep(std::string_view text) {
    LineReader lines(text);
    std::string_view line;
    if (!lines.Next(line)) return Refused("The file is empty.");
    GsasConstantStepData data;
    // For a title of blanks alone find_last_not_of gives npos, and npos + 1 wraps to 0, so the
    // title becomes empty.
    data.title = std::string(line.substr(0, line.find_last_not_of(' ') + 1));

    if (!lines.Next(line)) return Refused("The file ends after its title line.");
    std::vector<std::string_view> words = Words(line);
    if (words.empty() || words[0] != "BANK") {
        return Refused("Line 2 is not a BANK line: this is not a GSAS raw-data file.");
    }
    int records = 0;
    if (words.size() < 5 || !ParseWholeField(words[1], data.bank) ||
        !ParseWholeField(words[2], data.channelCount) || !ParseWholeField(words[3], records) ||
        records < 0 || data.channelCount < 0) {
        return Refused("The BANK line does not give a bank number, channel and record count.");
    }
    // Tested before start and step, so that a bank with another binning is refused for its binning
    // and not for those fields.
    if (words[4] != "CONST") {
        return Refused("Bank " + std::to_string(data.bank) + " is binned " + QuotedField(words[4]) +
                       ": only constant time steps (CONST) can be read.");
    }
    if (words.size() < 7 || !ParseWholeField(words[5], data.start) ||
        !ParseWholeField(words[6], data.step)) {
        return Refused("The BANK line does not give the start and step of its time channels.");
    }
    // With just seven words the last one is the step itself, so a BANK line that leaves out the
    // record form is refused here as well.
    std::string_view form = words.back();
    if (form != "STD") {
        return Refused("Bank " + std::to_string(data.bank) + " holds " + QuotedField(form) +
                       " records: only STD records can be read.");
    }

    // The BANK line's record count is outside input: reserve no more than the text can hold.
    data.counts.reserve(
        std::min(static_cast<std::size_t>(records) * FieldsPerRecord, text.size() / 2));
    // Record r stands on line r + 2, after the title and BANK lines. A blank line is not skipped
    // here: it does not hold ten counts and is refused.
    for (int r = 1; r <= records; ++r) {
        if (!lines.Next(line)) {
            return Refused("The file ends after " + std::to_string(r - 1) + " of " +
                           std::to_string(records) + " records.");
        }
        std::string problem;
        if (!ParseRecord(line, data.counts, problem)) {
            return Refused("Record " + std::to_string(r) + " (line " +
                           std::to_string(lines.number()) + ") " + problem + ".");
        }
    }
    // Blank lines after the records are let through; a second BANK line gets its own message.
    while (lines.Next(line)) {
        std::vector<std::string_view> rest = Words(line);
        if (rest.empty()) continue;
        if (rest[0] == "BANK") return Refused("The file holds more than one bank.");
        return Refused("Line " + std::to_string(lines.number()) +
                       " follows the last record of the bank.");
    }
    return data;
}

Result<GsasConstantStepData> ReadGsasConstantStepFile(const std::string& path) {
    WholeRead read = ReadWholeFile(path, LargestDataFile);
    if (!read.opened)
        return Refused("The file " + path + " cannot be opened.", FailureKind::CannotOpen);
    if (read.tooLarge)
        return Refused("The file " + path + " is too large for a data file.",
                       FailureKind::TooLarge);
    return ParseGsasConstantStep(read.bytes);
}

}  // namespace vdx
