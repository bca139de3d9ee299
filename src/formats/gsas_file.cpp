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

void FormatGsasDataFile(std::string& text, std::string_view title, int bank,
                        const Spectrum& spectrum, BankLineBlanks blanks, int channelCount,
                        int channelWidth) {
    const int records = channelCount / FieldsPerRecord;
    text.clear();
    text.reserve(static_cast<std::size_t>(records + 2) * 82 + title.size());

    text += title;
    if (title.size() < 80) text.append(80 - title.size(), ' ');
    text += "\r\n";

    text += "BANK ";
    AppendInteger(text, bank);
    text += ' ';
    AppendInteger(text, channelCount);
    text += ' ';
    AppendInteger(text, records);
    text += " CONST ";
    AppendInteger(text, channelWidth);
    text += ' ';
    AppendInteger(text, channelWidth);
    text += " 0 0 STD";
    text.append(static_cast<std::size_t>(bank >= 10 ? blanks.twoDigitBank : blanks.oneDigitBank),
                ' ');
    text += "\r\n";

    // Each record is at least 82 bytes; a wider count only widens its own field.
    std::size_t start = text.size();
    text.resize(start + static_cast<std::size_t>(records) * (FieldsPerRecord * 20 + 2));
    char* at = text.data() + start;
    const std::int32_t* value = spectrum.data();
    for (int r = 0; r < records; ++r) {
        for (int f = 0; f < FieldsPerRecord; ++f)
            at = WriteRightJustified(at, *value++, FieldWidth);
        *at++ = '\r';
        *at++ = '\n';
    }
    text.resize(static_cast<std::size_t>(at - text.data()));
}

void WriteGsasDataFile(Run& run, GsasDataFile& data, std::string_view title, int bank,
                       const Spectrum& spectrum, BankLineBlanks blanks, int channelCount,
                       int channelWidth) {
    std::string& text = run.outputText;
    FormatGsasDataFile(text, title, bank, spectrum, blanks, channelCount, channelWidth);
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
