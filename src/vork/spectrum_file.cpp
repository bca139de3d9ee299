// SPDX-License-Identifier: GPL-3.0-or-later
#include "vork/spectrum_file.h"

#include <charconv>

#include "core/byte_order.h"
#include "core/numbers.h"

namespace vdx {

namespace {

// The largest 16-bit count whose top bit is clear. CountHighCounts relies on this when it tests
// only the high-order byte against 0x80; changing the limit here alone would make the two counts
// disagree.
constexpr std::uint32_t HighestCount = 32767;

}  // namespace

// Pads 0 to 9 only: 7 becomes "07", while 43, 100 and negative values are written as they are.
std::string TwoDigits(int value) {
    std::string text;
    if (value >= 0 && value < 10) text += '0';
    AppendInteger(text, value);
    return text;
}

// `detector` is used directly as an index into the letters, so it must be a valid one, counted
// from 0: detector 2 and position 7 give ".C07".
std::string VorkSpectrumFileName(std::string_view sampleName, int detector, int position) {
    std::string name(sampleName);
    name += '.';
    name += VorkDetectorLetters[static_cast<std::size_t>(detector)];
    name += TwoDigits(position);
    return name;
}

// Both factors are widened before the multiplication, so the product is formed in size_t: 3100
// channels of 2 bytes give 6200.
std::size_t VorkSpectrumBytes(const CommonSettings& settings) {
    return static_cast<std::size_t>(settings.channelCount) *
           static_cast<std::size_t>(settings.bytesPerChannel);
}

VorkSpectrumBuffers::VorkSpectrumBuffers(const CommonSettings& settings)
    : bytes(VorkSpectrumBytes(settings), 0),
      spectrum(static_cast<std::size_t>(settings.channelCount), 0) {}

// The size of `spectrum` sets how many counts are read, two bytes each, and `bytes` is not checked
// against it. The bytes 00 80 give 128 as Original but 32768 as Prepared, which adds one to the
// result.
std::size_t DecodeVorkSpectrum(std::span<const std::uint8_t> bytes, VorkByteOrder order,
                               Spectrum& spectrum) {
    const std::uint8_t* at = bytes.data();
    std::size_t high = 0;
    if (order == VorkByteOrder::Prepared) {
        for (std::int32_t& value : spectrum) {
            const std::uint32_t count = LittleEndianU16(at);
            at += 2;
            high += count > HighestCount;
            value = static_cast<std::int32_t>(count);
        }
    } else {
        for (std::int32_t& value : spectrum) {
            const std::uint32_t count = BigEndianU16(at);
            at += 2;
            high += count > HighestCount;
            value = static_cast<std::int32_t>(count);
        }
    }
    return high;
}

std::size_t CountHighCounts(std::span<const std::uint8_t> bytes, std::size_t channels,
                            VorkByteOrder order) {
    // Offset of the high-order byte within each pair: the first byte in Original order, the second
    // in Prepared.
    const std::size_t high = order == VorkByteOrder::Original ? 0 : 1;
    std::size_t count = 0;
    for (std::size_t i = 0; i < channels; ++i) count += bytes[2 * i + high] >= 0x80;
    return count;
}

void ReportHighCounts(Run& run, const Spectrum& spectrum, ProtocolLines& lines) {
    lines.Clear();
    for (std::size_t i = 0; i < spectrum.size(); ++i) {
        if (spectrum[i] <= static_cast<std::int32_t>(HighestCount)) continue;
        char number[24];
        // 24 characters hold any 64-bit channel index, which has at most 20 digits, so the
        // conversion cannot run out of room.
        auto end = std::to_chars(number, number + sizeof number, i).ptr;
        lines.Add({"   !!!ERROR!!!=Very high (>32767) intensity at channel ",
                   std::string_view(number, static_cast<std::size_t>(end - number)),
                   " or wrong data file!"});
    }
    ReportErrorLines(run, lines);
}

bool ReadVorkSpectrum(Run& run, std::string_view shownName, std::string_view folder,
                      std::string_view name, FileOrigin origin, VorkByteOrder order,
                      MissingFilePolicy policy, VorkSpectrumBuffers& buffers) {
    const PrefixRead read = buffers.finder.ReadPrefix(folder, name, buffers.bytes, origin);
    // On false the decoding is skipped, so `buffers.spectrum` still holds whatever an earlier file
    // left there and must not be used.
    if (!ReportSpectrumRead(run, shownName, read, buffers.bytes.size(), policy)) return false;
    // A file read with the wrong byte order gives counts above 32767 for about half of its
    // channels.
    const std::size_t high = DecodeVorkSpectrum(buffers.bytes, order, buffers.spectrum);
    if (high > 0) ReportHighCounts(run, buffers.spectrum, buffers.highCountLines);
    // A missing file can get this far under a policy that carries on without it; it has no byte
    // order to judge and stays out of the tally.
    if (read.opened) {
        run.byteOrder.Add(
            high, CountHighCounts(buffers.bytes, buffers.spectrum.size(), OtherByteOrder(order)));
    }
    return true;
}

}  // namespace vdx
