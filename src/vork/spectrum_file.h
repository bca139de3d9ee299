// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/protocol.h"
#include "core/run.h"
#include "core/settings.h"
#include "core/spectrum.h"
#include "core/spectrum_read.h"
#include "vork/vork_settings.h"

// VORK spectrum files: one time-of-flight spectrum per detector and sample position, 3100
// channels of unsigned 16-bit counts without header, big-endian as the instrument writes them
// ("original") or little-endian ("'prepared'", after external pre-processing or summing).

namespace vdx {

// The byte order of a VORK spectrum file.
enum class VorkByteOrder {
    Original,  // as the instrument writes them, high-order byte first
    Prepared,  // 'prepared', low-order byte first
};

inline VorkByteOrder ByteOrderOf(const VorkSettings& settings) {
    return settings.preparedSpectra ? VorkByteOrder::Prepared : VorkByteOrder::Original;
}

inline void SetByteOrder(VorkSettings& settings, VorkByteOrder order) {
    settings.preparedSpectra = order == VorkByteOrder::Prepared;
}

inline VorkByteOrder OtherByteOrder(VorkByteOrder order) {
    return order == VorkByteOrder::Original ? VorkByteOrder::Prepared : VorkByteOrder::Original;
}

// <sample>.<detector letter><two-digit position>, e.g. steel.C07.
std::string VorkSpectrumFileName(std::string_view sampleName, int detector, int position);

// The two-digit position text of a file name ("00".."71").
std::string TwoDigits(int value);

// The bytes a spectrum file must hold: channelCount x bytesPerChannel.
std::size_t VorkSpectrumBytes(const CommonSettings& settings);

// The bytes of one file, its decoded spectrum and the text of its data file, reused for every
// file of a conversion's part, and the finder of its files, which lists each folder at most
// once for them.
struct VorkSpectrumBuffers {
    explicit VorkSpectrumBuffers(const CommonSettings& settings);
    std::vector<std::uint8_t> bytes;  // VorkSpectrumBytes: what a file must hold
    Spectrum spectrum;                // channelCount intensities
    std::string dataText;             // the GSAS data file being written
    InputFinder finder;
    // The error lines of a file's counts above 32767, gathered to go into the protocol at
    // once; their room serves file after file.
    ProtocolLines highCountLines;
};

// Decodes `spectrum.size()` counts of two bytes each from `bytes`, which holds at least that
// many, into `spectrum`. Returns how many of them lie above 32767: a sign of a file read with
// the wrong byte order. The counts stay as decoded.
std::size_t DecodeVorkSpectrum(std::span<const std::uint8_t> bytes, VorkByteOrder order,
                               Spectrum& spectrum);

// How many of the first `channels` counts in `bytes` lie above 32767 when read in `order`:
// those whose high-order byte is 128 or more.
std::size_t CountHighCounts(std::span<const std::uint8_t> bytes, std::size_t channels,
                            VorkByteOrder order);

// Reports every count of `spectrum` above 32767 as an error event of its own, by channel,
// gathering the lines in `lines` first.
void ReportHighCounts(Run& run, const Spectrum& spectrum, ProtocolLines& lines);

// Reads one spectrum file into the buffers with its protocol lines and checks (size, counts
// above 32767). `shownName` is the name written to the protocol; the file is `name` inside
// `folder`, found ignoring letter case when no file has exactly that name (the protocol then
// names the file read). A file found by name that is not a regular file counts as missing.
// Returns whether a spectrum was produced (false only for a missing file under
// ReportNotFound). Channels a short file does not supply are 0. Every file opened counts in
// the run's byte-order tally.
bool ReadVorkSpectrum(Run& run, std::string_view shownName, std::string_view folder,
                      std::string_view name, FileOrigin origin, VorkByteOrder order,
                      MissingFilePolicy policy, VorkSpectrumBuffers& buffers);

}  // namespace vdx
