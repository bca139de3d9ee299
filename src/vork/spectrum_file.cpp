#include "vork/spectrum_file.h"

#include "core/byte_order.h"
#include "core/numbers.h"

namespace vdx {

std::string TwoDigits(int value) {
    std::string text;
    if (value >= 0 && value < 10) text += '0';
    AppendInteger(text, value);
    return text;
}

std::string VorkSpectrumFileName(std::string_view sampleName, int detector, int position) {
    std::string name(sampleName);
    name += '.';
    name += VorkDetectorLetters[static_cast<std::size_t>(detector)];
    name += TwoDigits(position);
    return name;
}

void DecodeVorkSpectrum(Run& run, const ConversionSettings& settings) {
    const std::uint8_t* bytes = run.rawBuffer.data();
    const auto channels = static_cast<std::size_t>(settings.channelCount);
    const bool littleEndian = settings.preparedSpectra;
    for (std::size_t i = 0; i < channels; ++i, bytes += 2) {
        std::uint32_t value = littleEndian ? LittleEndianU16(bytes) : BigEndianU16(bytes);
        run.spectrum[i] = static_cast<std::int32_t>(value);
        if (value > 32767) {
            // A file read with the wrong byte order gives this for about half of its
            // channels; the count stays as decoded.
            char number[24];
            auto end = std::to_chars(number, number + sizeof number, i).ptr;
            ReportErrorLine(run, {"   !!!ERROR!!!=Very high (>32767) intensity at channel ",
                                  std::string_view(number, static_cast<std::size_t>(end - number)),
                                  " or wrong data file!"});
        }
    }
}

bool ReadVorkSpectrum(Run& run, std::string_view shownName, std::string_view folder,
                      std::string_view name, const ConversionSettings& settings,
                      MissingFilePolicy policy) {
    run.protocol.Append("Trying to access the file:");
    run.protocol.Append({"   ", shownName});
    PrefixRead read = run.finder.ReadPrefix(folder, name, run.rawBuffer);
    if (!read.opened && policy == MissingFilePolicy::ReportNotFound) {
        ReportErrorLine(run, {"   !!!ERROR!!!=File not found!"});
        return false;
    }
    if (!read.sizeMatches) {
        ReportError(run,
                    {ErrorMark, "File size is not equal to " +
                                    IntegerText(static_cast<std::int64_t>(run.rawBuffer.size()))});
    }
    run.protocol.Append({"Bytes read:"});
    run.protocol.Append({"   ", IntegerText(static_cast<std::int64_t>(read.bytesRead))});
    DecodeVorkSpectrum(run, settings);
    return true;
}

}  // namespace vdx
