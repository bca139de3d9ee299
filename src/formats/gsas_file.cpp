#include "formats/gsas_file.h"

#include <cstring>

#include "core/numbers.h"
#include "core/paths.h"

namespace vdx {

namespace {

constexpr int FieldWidth = 8;
constexpr int FieldsPerRecord = 10;
constexpr std::int32_t LargestReadableCount = 999999;   // six digits
constexpr std::int32_t SmallestReadableCount = -99999;  // a sign and five digits

// The first channel whose count GSAS readers cannot take from its field, or -1.
std::int64_t FirstUnreadableChannel(const Spectrum& spectrum, std::size_t written) {
    for (std::size_t i = 0; i < written; ++i) {
        if (spectrum[i] > LargestReadableCount || spectrum[i] < SmallestReadableCount) {
            return static_cast<std::int64_t>(i);
        }
    }
    return -1;
}

}  // namespace

GsasDataFile CreateGsasDataFile(Run& run, std::string_view fileName, bool announce) {
    GsasDataFile data;
    data.created = data.file.Create(JoinPath(run.outputFolder, fileName));
    if (!data.created) ReportError(run, {ErrorMark, "Could not create a data file!"});
    if (announce) {
        run.protocol.Append("Writing to file:");
        run.protocol.Append({"  ", fileName});
    }
    return data;
}

namespace {

constexpr char DigitPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// Writes the ten counts of one record into its 80 characters. Counts of up to 8 characters
// (all a VORK spectrum can hold) take the fast path: blanks, then digits from the right.
char* WriteRecord(char* at, const std::int32_t* values) {
    bool allFit = true;
    for (int f = 0; f < FieldsPerRecord; ++f) {
        allFit = allFit && values[f] >= 0 && values[f] <= 99999999;
    }
    if (!allFit) {
        for (int f = 0; f < FieldsPerRecord; ++f)
            at = WriteRightJustified(at, values[f], FieldWidth);
        return at;
    }
    std::memset(at, ' ', FieldWidth * FieldsPerRecord);
    for (int f = 0; f < FieldsPerRecord; ++f) {
        char* digit = at + (f + 1) * FieldWidth;
        auto value = static_cast<std::uint32_t>(values[f]);
        while (value >= 100) {
            const char* pair = DigitPairs + 2 * (value % 100);
            value /= 100;
            *--digit = pair[1];
            *--digit = pair[0];
        }
        if (value >= 10) {
            *--digit = DigitPairs[2 * value + 1];
            *--digit = DigitPairs[2 * value];
        } else {
            *--digit = static_cast<char>('0' + value);
        }
    }
    return at + FieldWidth * FieldsPerRecord;
}

}  // namespace

std::string_view FormatGsasDataFile(std::string& buffer, std::string_view title, int bank,
                                    const Spectrum& spectrum, BankLineBlanks blanks,
                                    int channelCount, int channelWidth) {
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
    const std::int32_t* value = spectrum.data();
    for (int r = 0; r < records; ++r, value += FieldsPerRecord) {
        at = WriteRecord(at, value);
        *at++ = '\r';
        *at++ = '\n';
    }
    return {begin, static_cast<std::size_t>(at - begin)};
}

void WriteGsasDataFile(Run& run, GsasDataFile& data, std::string_view title, int bank,
                       const Spectrum& spectrum, BankLineBlanks blanks, int channelCount,
                       int channelWidth) {
    std::string_view text = FormatGsasDataFile(run.outputText, title, bank, spectrum, blanks,
                                               channelCount, channelWidth);
    std::size_t written = data.created ? data.file.Write(text) : 0;
    bool complete = data.created && data.file.Close() && written == text.size();
    run.protocol.Append("Bytes written:");
    run.protocol.Append({"   ", IntegerText(static_cast<std::int64_t>(written))});
    if (data.created && !complete) {
        ReportError(
            run, {ErrorMark, "Could not write the whole data file (" +
                                 IntegerText(static_cast<std::int64_t>(text.size())) + " bytes)!"});
    }
    std::size_t channelsWritten =
        static_cast<std::size_t>(channelCount / FieldsPerRecord) * FieldsPerRecord;
    std::int64_t unreadable = FirstUnreadableChannel(spectrum, channelsWritten);
    if (unreadable >= 0) {
        ReportError(
            run,
            {ErrorMark, "Intensity " + IntegerText(spectrum[static_cast<std::size_t>(unreadable)]) +
                            " at channel " + IntegerText(unreadable) +
                            " does not fit 6 digits: GSAS readers will misread "
                            "this data file!"});
    }
}

}  // namespace vdx
