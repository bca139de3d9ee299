// SPDX-License-Identifier: GPL-3.0-or-later
// The sum window's look at its samples: the byte order of each sample's files in the
// "Check input!" listing and before "Sum up!", and the pole figure of the sum.

#include <QLineEdit>

#include "core/numbers.h"
#include "instruments/conversion_settings.h"
#include "sum/sum_coverage.h"
#include "ui/chosen_file_read.h"
#include "ui/pole_figure_window.h"
#include "ui/qt_text.h"
#include "ui/sum_window.h"
#include "ui/whole_number_spin_edit.h"

namespace vdx {

// Reads the samples' files before they are summed, for the byte order listing, for the question
// asked before a summation and for the pole figure. Each read works on a copy of the inputs and on
// byte orders gathered beforehand, and its caller goes on only when a result comes back. Samples
// are numbered from 1 towards the inspection function but indexed from 0 in the arrays.
std::array<SumFileKind, SumSampleCount> TForm3::ChosenKinds() const {
    std::array<SumFileKind, SumSampleCount> kinds{};
    for (std::size_t i = 0; i < kinds.size(); ++i) kinds[i] = inputs_.samples[i].fileKind;
    return kinds;
}

std::array<std::int32_t, SumSampleCount> TForm3::ChosenRotations() const {
    std::array<std::int32_t, SumSampleCount> rotations{};
    for (std::size_t i = 0; i < samples_.size(); ++i) {
        // With truncation, 13 becomes 2 steps and is shown as 10, and -7 becomes -5.
        WholeNumberSpinEdit& edit = *samples_[i].rotationEdit;
        edit.SettledValue();  // a rotation still being typed counts
        // Shown as it is used: whole positions of 5 degrees, truncated toward zero.
        edit.setValue(RotationSteps(edit.value()) * 5);
        // Taken from the program state, not from the edit: what the edit holds counts only once it
        // has reached the state.
        rotations[i] = inputs_.samples[i].rotationDegrees;
    }
    return rotations;
}

std::optional<std::vector<std::string>> TForm3::ReadByteOrderLines(int sample) {
    const SumFileKind kind = ChosenKinds()[static_cast<std::size_t>(sample - 1)];
    return ReadOffTheWindow<std::vector<std::string>>(
        *this, "the files of sample No." + IntegerText(sample),
        [inspect = state_.reads.inspectSumSample, inputs = inputs_, sample, kind] {
            return SumSampleByteOrderLines(inspect(inputs, sample, kind), kind);
        });
}

std::optional<SumSampleInspections> TForm3::ReadSamples(
    const std::array<SumFileKind, SumSampleCount>& kinds) {
    return ReadOffTheWindow<SumSampleInspections>(
        *this, "the files of the samples",
        [inspect = state_.reads.inspectSumSample, inputs = inputs_, kinds] {
            SumSampleInspections samples;
            // All samples share one read, so giving up on it drops every inspection, finished ones
            // included.
            for (std::size_t i = 0; i < samples.size(); ++i) {
                samples[i] = inspect(inputs, static_cast<int>(i) + 1, kinds[i]);
            }
            return samples;
        });
}

bool TForm3::ConfirmByteOrders(const std::array<SumFileKind, SumSampleCount>& kinds) {
    if (inputs_.samples[0].dataFile.empty()) return true;  // the sum does nothing then
    const std::optional<SumSampleInspections> samples = ReadSamples(kinds);
    // Giving up on the read counts as a no.
    if (!samples) return false;
    const std::string question = SumUpAnywayQuestion(*samples, kinds);
    // Only button 0 sums; Cancel is 1 and a box closed without a button gives -1. An empty
    // question asks nothing and lets the sum go ahead.
    return question.empty() || host_.AskWithButtons(question, {"Sum up", "Cancel"}) == 0;
}

void TForm3::OpenPoleFigure() {
    const std::optional<SumSampleInspections> read = ReadSamples(ChosenKinds());
    if (!read) return;
    const SumSampleInspections& samples = *read;
    // One inspected sample is enough for a figure; the others may be empty.
    if (!samples[0] && !samples[1] && !samples[2]) {
        host_.ShowWarning("Choose the data files of the samples first.");
        return;
    }
    // Gathering the rotations also settles and rounds the rotation edits, so opening the figure
    // can change what they show.
    auto* window = new PoleFigureWindow(
        SumCoverage(inputs_, samples, ChosenRotations(), ToStdString(outputNameEdit_->text())),
        std::nullopt, ConversionSettings{}, state_, host_, this);
    window->show();
}

}  // namespace vdx
