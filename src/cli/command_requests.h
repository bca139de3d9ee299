// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstdint>
#include <iosfwd>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "cli/cli_options.h"
#include "cli/command_line.h"
#include "core/progress.h"
#include "helmi/helmi_parameters.h"
#include "instruments/conversion_settings.h"
#include "sum/detector_coefficients.h"
#include "sum/sum_inputs.h"
#include "sum/sum_options_setup.h"
#include "sum/sum_parameters.h"
#include "sum/summation.h"
#include "vork/peak_pole_figure.h"
#include "vork/pole_figure_parameters.h"
#include "vork/vork_parameters.h"
#include "vork/vork_setup.h"

// What each subcommand of veldranox-cli asks for, parsed from its arguments before anything is
// read or written. Parsing only checks that the named files and folders exist; running a
// request is the command's second step. Every parser throws UsageError for a bad argument.
//
// The steps between parsing and running read the input files a request names into the
// settings (or the sum tool's inputs) as the set-up dialogs and the sum window do: thin
// wrappers of the set-up steps of the logic (ApplyVorkOptions, ApplyHelmiOptions,
// SelectSumOptions), which the Python module calls too. Each returns false after writing to
// `err` why a file could not be taken; nothing is converted then.

namespace vdx::cli {

struct VorkRequest : VorkOptions, RunOptions {
    std::vector<std::string> dataFiles;  // exactly one, made absolute
};

// The vork command's options, bound to `request`: the run's own (with its -o unless
// `ownOutput`, for a command whose -o is its own), VORK's, and help.
void AddVorkOptions(OptionSet& options, VorkRequest& request, bool ownOutput = false);

// Checks the operands of the vork command and the files its options name, as
// ParseVorkArguments does after the options.
void FinishVorkRequest(VorkRequest& request, std::vector<std::string> operands);

VorkRequest ParseVorkArguments(std::span<const std::string> args);

// The vork command's arguments: one request per DATAFILE (a sample each), with its output
// folder from --sample-output and its monitor file with {name} and {folder} filled in. Several
// samples that would be converted into one folder are a UsageError, as is --monitors - for
// several. One DATAFILE gives the request of ParseVorkArguments, placeholders filled in.
std::vector<VorkRequest> ParseVorkSamples(std::span<const std::string> args);

// `pattern` with {name} replaced by the sample name of `dataFile` (steel of /data/steel.A00)
// and {folder} by its folder (/data).
std::string SampleFolderText(std::string_view pattern, const std::string& dataFile);

// Reads the monitor file as the set-up dialog's "Read monitor coefficients" does, then applies
// the choices as its "Apply and close".
bool ApplyVorkRequest(ConversionSettings& settings, const VorkRequest& request, std::ostream& err);

// polefigure's choices of the text it writes and where it goes.
struct PoleFigureOutput {
    bool json = false;
    bool columns = false;
    std::optional<std::string> outputFile;
};

struct PoleFigureRequest : PoleFigureOptions, PoleFigureOutput {
    VorkRequest vork;  // the options of vork, checked by its parser
};

PoleFigureRequest ParsePoleFigureArguments(std::span<const std::string> args);

// inspect's --json, besides the options of vork or helmi.
const ParameterInfo& InspectJsonParameter();

// polefigure's -o FILE, --json and --columns, which follow the pole figure's own options
// (PoleFigureParameters) in its help.
std::span<const Parameter<PoleFigureOutput>> PoleFigureOutputParameters();

// Reads the monitor file and applies the choices as ApplyVorkRequest does, then finds the
// channels of each window (a window without channels is a UsageError). Returns nothing after
// writing to `err` why the monitor file could not be taken.
std::optional<std::vector<PeakChannels>> ApplyPoleFigureRequest(ConversionSettings& settings,
                                                                const PoleFigureRequest& request,
                                                                std::ostream& err);

struct HelmiRequest : HelmiOptions, RunOptions {
    std::vector<std::string> dataFiles;
};

// The helmi command's options, bound to `request`.
void AddHelmiOptions(OptionSet& options, HelmiRequest& request);

// Checks the operands of the helmi command and the files its options name.
void FinishHelmiRequest(HelmiRequest& request, std::vector<std::string> operands);

HelmiRequest ParseHelmiArguments(std::span<const std::string> args);

// Goes through the HELMI set-up dialog: the script (a script that cannot be read is refused),
// the detectors and vanadium files by hand, then "Apply and close".
bool ApplyHelmiRequest(ConversionSettings& settings, const HelmiRequest& request,
                       std::ostream& err);

struct SumRequest : SumOptions, RunOptions {};

SumRequest ParseSumArguments(std::span<const std::string> args);

// Fills the sum tool's selections as the window's buttons do, reading the monitor and
// coefficients files with the request's decimal separator or else the system's
// `decimalSeparator`.
bool SelectSumInputs(SumInputs& inputs, const SumRequest& request, char decimalSeparator,
                     std::ostream& err);

// "Sum up!" with the request's byte orders, rotations and name; it stops after the files in
// progress once `cancellation` is requested.
SumResult SumUpRequest(SumInputs& inputs, const SumRequest& request, ProgressSink& progress,
                       const Cancellation* cancellation = nullptr);

}  // namespace vdx::cli
