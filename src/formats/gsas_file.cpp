// SPDX-License-Identifier: GPL-3.0-or-later
#include "formats/gsas_file.h"

#include <algorithm>
#include <cstring>

#include "core/numbers.h"
#include "core/paths.h"

namespace vdx {

namespace {

constexpr int FieldWidth = 8;
constexpr int FieldsPerRecord = 10;
constexpr std::string_view FolderInTheWayOfDataFile =
    "Could not write the data file: a folder of that name stands in the output folder!";

}  // namespace

GsasDataFile CreateGsasDataFile(Run& run, std::string_view fileName) {
    GsasDataFile data;
    data.name = fileName;
    if (!ReportReplacedInput(run, "data file", fileName)) {
        data.created = data.file.Create(JoinPath(run.outputFolder, fileName));
        if (!data.created) {
            const std::string& limit = data.file.OpenFileLimit();
            if (run.writeFailure.empty()) run.writeFailure = data.file.SystemFailure();
            ReportError(
                run, {ErrorMark, limit.empty() ? std::string("Could not create a data file!")
                                               : "Could not create a data file: " + limit + "!"});
            run.StopAtOpenFileLimit(!limit.empty());
        }
    }
    run.protocol.Append("Writing to file:");
    run.protocol.Append({"  ", fileName});
    return data;
}

namespace {

// Four-character groups of digits: `blanked[v]` is v right-justified in blanks ("   7"),
// `zeroed[v]` is v with leading zeros ("0007"). A count of the readable range is one or two
// groups, so a field is two copies of four bytes.
struct DigitGroups {
    char blanked[10000][4];
    char zeroed[10000][4];
};

constexpr DigitGroups MakeDigitGroups() {
    DigitGroups groups{};
    for (int v = 0; v < 10000; ++v) {
        int rest = v;
        for (int place = 3; place >= 0; --place) {
            groups.zeroed[v][place] = static_cast<char>('0' + rest % 10);
            groups.blanked[v][place] =
                (rest == 0 && place < 3) ? ' ' : static_cast<char>('0' + rest % 10);
            rest /= 10;
        }
    }
    return groups;
}

constexpr DigitGroups Groups = MakeDigitGroups();

// Writes the ten counts of one record into its 80 characters and returns the position of the
// first count GSAS readers would misread, or -1. Non-negative readable counts (all that VORK
// spectra hold) are written from the digit groups.
int WriteRecord(char*& at, const std::int32_t* values) {
    char* const start = at;
    for (int f = 0; f < FieldsPerRecord; ++f, at += FieldWidth) {
        const auto value = static_cast<std::uint32_t>(values[f]);  // negatives become large
        if (value > static_cast<std::uint32_t>(LargestReadableCount)) break;
        if (value < 10000) {
            std::memcpy(at, "    ", 4);
            std::memcpy(at + 4, Groups.blanked[value], 4);
        } else {
            std::memcpy(at, Groups.blanked[value / 10000], 4);
            std::memcpy(at + 4, Groups.zeroed[value % 10000], 4);
        }
    }
    if (at == start + FieldWidth * FieldsPerRecord) return -1;
    // A negative or wide count: the whole record again, with fields as wide as they need.
    at = start;
    int unreadable = -1;
    for (int f = 0; f < FieldsPerRecord; ++f) {
        if (unreadable < 0 && !GsasReadable(values[f])) unreadable = f;
        at = WriteRightJustified(at, values[f], FieldWidth);
    }
    return unreadable;
}

}  // namespace

std::int64_t CountGsasUnreadable(const Spectrum& spectrum) {
    std::int64_t unreadable = 0;
    for (std::int32_t count : spectrum) unreadable += !GsasReadable(count);
    return unreadable;
}

GsasText FormatGsasDataFile(std::string& buffer, std::string_view title, int bank,
                            const Spectrum& spectrum, BankLineBlanks blanks, int channelCount,
                            int channelWidth) {
    const int records = channelCount / FieldsPerRecord;
    std::string head(title);
    if (head.size() < 80) head.append(80 - head.size(), ' ');
    head += "\r\nBANK ";
    AppendInteger(head, bank);
    head += ' ';
    AppendInteger(head, channelCount);
    head += ' ';
    AppendInteger(head, records);
    head += " CONST ";
    AppendInteger(head, channelWidth);
    head += ' ';
    AppendInteger(head, channelWidth);
    head += " 0 0 STD";
    head.append(static_cast<std::size_t>(bank >= 10 ? blanks.twoDigitBank : blanks.oneDigitBank),
                ' ');
    head += "\r\n";

    // Room for the widest counts (11 characters each) so that no record needs a check.
    std::size_t room = head.size() + static_cast<std::size_t>(records) * (FieldsPerRecord * 11 + 2);
    if (buffer.size() < room) buffer.resize(room);
    char* const begin = buffer.data();
    std::memcpy(begin, head.data(), head.size());
    char* at = begin + head.size();
    GsasText text;
    const std::int32_t* value = spectrum.data();
    for (int r = 0; r < records; ++r, value += FieldsPerRecord) {
        int unreadable = WriteRecord(at, value);
        if (unreadable >= 0 && text.firstUnreadableChannel < 0) {
            text.firstUnreadableChannel = std::int64_t{r} * FieldsPerRecord + unreadable;
        }
        *at++ = '\r';
        *at++ = '\n';
    }
    text.bytes = {begin, static_cast<std::size_t>(at - begin)};
    return text;
}

namespace {

// GSAS readers take the first line for the title and the next for the bank line: a line break
// in the title (from a file name that holds one) would make the file unreadable. Control
// characters are written as "?", as the protocol shows such names, and the change is one error
// event. Returns the title as it can be written.
std::string_view WritableTitle(Run& run, const GsasDataFile& data, std::string_view title,
                               std::string& changed) {
    const auto isControl = [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7f; };
    if (std::none_of(title.begin(), title.end(), isControl)) return title;
    std::string name = data.name;
    std::replace_if(name.begin(), name.end(), isControl, '?');
    changed.assign(title);
    std::replace_if(changed.begin(), changed.end(), isControl, '?');
    ReportError(run, {ErrorMark, "The title of data file " + name +
                                     " cannot hold a line break or other control character: "
                                     "it is written as " +
                                     changed});
    return changed;
}

}  // namespace

bool WriteGsasDataFile(Run& run, GsasDataFile& data, std::string& scratch, std::string_view title,
                       int bank, const Spectrum& spectrum, BankLineBlanks blanks, int channelCount,
                       int channelWidth) {
    std::string changedTitle;
    title = WritableTitle(run, data, title, changedTitle);
    GsasText formatted =
        FormatGsasDataFile(scratch, title, bank, spectrum, blanks, channelCount, channelWidth);
    std::string_view text = formatted.bytes;
    std::size_t written = data.created ? data.file.Write(text) : 0;
    // Listed before it is put in place: a lack of memory cannot leave a file in place unlisted.
    if (data.created) run.writtenFiles.push_back(data.name);
    bool complete = data.created && data.file.Close() && written == text.size();
    if (data.created && !complete) run.writtenFiles.pop_back();
    run.protocol.Append("Bytes written:");
    run.protocol.Append({"   ", IntegerText(static_cast<std::int64_t>(written))});
    if (data.created && !complete) {
        const std::string& placing = data.file.PlacingFailure();
        if (run.writeFailure.empty()) run.writeFailure = data.file.SystemFailure();
        ReportError(run,
                    {ErrorMark, data.file.FolderInTheWay() ? std::string(FolderInTheWayOfDataFile)
                                : written == text.size() && !placing.empty()
                                    ? "Could not put the data file in place: " + placing + "!"
                                    : "Could not write the whole data file (" +
                                          IntegerText(static_cast<std::int64_t>(text.size())) +
                                          " bytes)!"});
    }
    const std::int64_t unreadable = formatted.firstUnreadableChannel;
    if (unreadable >= 0) {
        ReportError(
            run,
            {ErrorMark, "Intensity " + IntegerText(spectrum[static_cast<std::size_t>(unreadable)]) +
                            " at channel " + IntegerText(unreadable) +
                            " does not fit 6 digits: GSAS readers will misread "
                            "this data file!"});
    }
    return complete;
}

}  // namespace vdx
