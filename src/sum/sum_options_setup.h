// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>

#include "core/cancellation.h"
#include "core/progress.h"
#include "core/setup_messages.h"
#include "sum/detector_coefficients.h"
#include "sum/sum_inputs.h"
#include "sum/sum_parameters.h"
#include "sum/summation.h"

// The set-up steps of a summation that every caller (the command line, the Python module)
// goes through once its values are checked: the sum window's selections and its "Sum up!".

namespace vdx {

// Fails (Refused) when `name` cannot name the summed sample, saying why as the end of a
// sentence naming it ("must not be empty").
Result<void> CheckSumName(const std::string& name);

// Fills the sum tool's selections as the window's buttons do, reading the monitor and
// coefficients files with `givenSeparator` or else the system's `systemSeparator`. The files
// the window would take silently (a monitor file the reader fails on, a coefficients file in
// neither form) are refused: the user named them on purpose. The failure's lines name the
// sample and its file, the ones that speak for the program after `voice`'s speaker, the
// parameter to give as `voice` spells it; nothing is written to `voice`'s stream.
Result<void> SelectSumOptions(SumInputs& inputs, const SumOptions& options,
                              const std::optional<std::string>& outputFolder,
                              std::optional<char> givenSeparator, char systemSeparator,
                              const SetupMessages& voice);

// Whether a coefficients file the user named gives coefficients: it is in one of the two forms
// and gives a value for at least one detector. The sum window takes any file; a file named on
// purpose that gives nothing is not what the user meant.
bool CoefficientsTaken(const Result<DetectorCoefficientsRead>& read);

// Why the coefficients reader took nothing from a file, from what it found, as the end of a
// sentence naming the file: the failure's words ("cannot be read", "is in neither form
// (...)"), or "gives no coefficient: ..." for a file in a form that gave no value. The file is
// not opened again: a pipe could not be read twice.
std::string CoefficientsRefusal(const Result<DetectorCoefficientsRead>& read);

// What a number that did not read says about the separator it was read with, one line in
// parentheses naming the parameter that chooses the other, as `spelling` names it: `given`
// when it came from that parameter, else it is the system's.
std::string DecimalSeparatorNote(char separator, bool given, ParameterSpelling spelling);

// "Sum up!" with the options' byte orders, rotations and name; it stops after the files in
// progress once `cancellation` is requested.
SumResult SumUpOptions(SumInputs& inputs, const SumOptions& options, ProgressSink& progress,
                       const Cancellation* cancellation = nullptr);

// The byte order of each sample's files, as the options name them.
std::array<SumFileKind, SumSampleCount> KindsOf(const SumOptions& options);

}  // namespace vdx
