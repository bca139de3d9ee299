#pragma once

#include <string>
#include <string_view>

#include "core/run.h"
#include "core/settings.h"

// VORK spectrum files: one time-of-flight spectrum per detector and sample position, 3100
// channels of unsigned 16-bit counts without header, big-endian as the instrument writes them
// ("original") or little-endian ("'prepared'", after external pre-processing or summing).

namespace vdx {

// <sample>.<detector letter><two-digit position>, e.g. steel.C07.
std::string VorkSpectrumFileName(std::string_view sampleName, int detector, int position);

// The two-digit position text of a file name ("00".."71").
std::string TwoDigits(int value);

// What the caller does with a file that cannot be opened.
enum class MissingFilePolicy {
    ReportNotFound,  // "   !!!ERROR!!!=File not found!" and no spectrum
    ReadAsEmpty,     // go on as with a file of 0 bytes: the size error, then an empty spectrum
};

// Reads one spectrum file into run.spectrum with its protocol lines and checks (size, counts
// above 32767). `shownName` is the name written to the protocol; the file is `name` inside
// `folder`, found ignoring letter case when no file has exactly that name. Returns whether a
// spectrum was produced (false only for a missing file under ReportNotFound). Channels a
// short file does not supply are 0.
bool ReadVorkSpectrum(Run& run, std::string_view shownName, std::string_view folder,
                      std::string_view name, const ConversionSettings& settings,
                      MissingFilePolicy policy);

// Decodes `channelCount` channels of VORK bytes into `spectrum`, reporting every count above
// 32767 as an error event of `run`.
void DecodeVorkSpectrum(Run& run, const ConversionSettings& settings);

}  // namespace vdx
