#pragma once

#include <array>
#include <cstdint>
#include <iosfwd>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "core/settings.h"
#include "sum/sum_inputs.h"
#include "vork/vork_setup.h"

// What each subcommand of veldranox-cli asks for, parsed from its arguments before anything is
// read or written. Parsing only checks that the named files and folders exist; running a
// request is the command's second step. Every parser throws UsageError for a bad argument.

namespace vdx::cli {

struct VorkRequest {
    VorkSetupChoices choices;  // as the VORK set-up dialog's controls would hold them
    std::optional<std::string> outputFolder;
    std::optional<std::string> monitorFile;  // read as with the dialog's button
    std::vector<std::string> dataFiles;      // exactly one, made absolute
    bool quiet = false;                      // the protocol is not printed
};

VorkRequest ParseVorkArguments(std::span<const std::string> args);

struct HelmiRequest {
    std::optional<std::string> outputFolder;
    bool makeProtocolFile = true;
    std::optional<std::string> scriptFile;
    std::vector<std::pair<int, std::int32_t>> detectors;  // letter index, detector number
    std::vector<std::string> vanadiumFiles;
    std::vector<std::pair<int, int>> vanadiumOf;  // letter index, --vanadium index
    std::vector<std::string> vanadiumOfTexts;     // as given, for the messages
    bool normalize = true;
    std::optional<std::int32_t> multiplier;
    bool fixNegative = true;
    std::vector<std::string> dataFiles;
    bool quiet = false;
};

HelmiRequest ParseHelmiArguments(std::span<const std::string> args);

// Applies a HELMI request to the settings as the set-up dialog's steps would, in the dialog's
// order. Returns false after saying why on `err` when the script cannot be read.
bool ApplyHelmiRequest(ConversionSettings& settings, const HelmiRequest& request,
                       std::ostream& err);

using PerSample = std::array<std::optional<std::string>, SumSampleCount>;

struct SumRequest {
    PerSample dataFiles;
    PerSample monitorFiles;
    PerSample coefficientsFiles;
    std::array<bool, SumSampleCount> prepared{};
    std::array<std::optional<std::int32_t>, SumSampleCount> rotations;
    std::optional<std::string> outputFolder;
    std::string name{DefaultSumOutputName};
};

SumRequest ParseSumArguments(std::span<const std::string> args);

}  // namespace vdx::cli
