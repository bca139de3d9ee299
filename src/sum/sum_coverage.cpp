// SPDX-License-Identifier: GPL-3.0-or-later
#include "sum/sum_coverage.h"

#include <algorithm>

#include "core/numbers.h"
#include "vork/byte_order_hint.h"
#include "vork/sample_inspection.h"
#include "vork/spectrum_file.h"
#include "vork/vork_geometry.h"

namespace vdx {

namespace {

// The factor by which the summation brings a sample's spectrum of detector d at position s to
// the monitor count of position 0 and the coefficient of detector A; a missing (0) count or
// coefficient counts as 1.
double CorrectionFactor(const SumSampleInput& input, int detector, int position) {
    // The lambda also takes the int32 monitor counts, converting them to double, so the division
    // below is never an integer one. Replacing 0 by 1 keeps the divisor from being zero.
    auto used = [](double value) { return value == 0.0 ? 1.0 : value; };
    const double m0 = used(input.monitorsByPosition[0]);
    const double ms = used(input.monitorsByPosition[static_cast<std::size_t>(position)]);
    const double cA = used(input.coefficientsByDetector[0]);
    const double cd = used(input.coefficientsByDetector[static_cast<std::size_t>(detector)]);
    // With monitor counts of 1000 at position 0 and 500 at `position`, and coefficients of 1.0 for
    // A and 2.0 for the detector, the factor is (1000 * 1) / (500 * 2) = 1: the shorter count and
    // the stronger detector cancel out.
    return (m0 * cA) / (ms * cd);
}

// Of two states, the one the sample map shows first.
SpectrumFileState Worse(SpectrumFileState a, SpectrumFileState b) {
    // A higher rank hides a lower one. Present and Missing share rank 0, so neither can displace
    // the other here; SumCoverage sets Missing itself.
    auto rank = [](SpectrumFileState state) {
        switch (state) {
            case SpectrumFileState::WrongSize:
                return 3;
            case SpectrumFileState::HighCounts:
                return 2;
            case SpectrumFileState::Unreadable:
                return 1;
            case SpectrumFileState::Present:
            case SpectrumFileState::Missing:
                break;
        }
        return 0;
    };
    // The strict comparison keeps `a` on a tie, so the state collected so far stays when the next
    // file is no worse.
    return rank(b) > rank(a) ? b : a;
}

}  // namespace

// The sample number is checked before the data file: SampleOf throws for a number outside 1..3,
// while a valid sample without a data file gives nullopt.
std::optional<SampleInspection> InspectSumSample(const SumInputs& inputs, int sample,
                                                 SumFileKind kind) {
    const SumSampleInput& input = SampleOf(inputs, sample);
    if (input.dataFile.empty()) return std::nullopt;
    // The sum reads 3100 channels of 2 bytes, as a VORK conversion without normalisation.
    CommonSettings layout;
    layout.SetLayout(VorkChannelLayout);
    VorkSettings vork;
    // The two-valued byte order becomes a flag here; it has to be the kind the sum will use, or
    // the inspection would judge other numbers than those summed.
    vork.preparedSpectra = kind == SumFileKind::Prepared;
    vork.normalizeSpectra = false;
    return InspectVorkSample(input.dataFile, layout, vork);
}

// Element i of both arrays belongs to sample i + 1, so an empty element keeps its place and the
// later samples keep their numbers.
SumSampleInspections InspectSumSamples(const SumInputs& inputs,
                                       const std::array<SumFileKind, SumSampleCount>& kinds) {
    SumSampleInspections samples;
    for (std::size_t i = 0; i < samples.size(); ++i) {
        samples[i] = InspectSumSample(inputs, static_cast<int>(i) + 1, kinds[i]);
    }
    return samples;
}

std::vector<std::string> SumSampleByteOrderLines(const std::optional<SampleInspection>& sample,
                                                 SumFileKind kind) {
    if (!sample) return {};
    // The empty first string is the blank line that sets this block off from the listing before
    // it.
    std::vector<std::string> lines{"", "Byte order of the data files:"};
    std::vector<std::string> check = ByteOrderCheckLines(sample->byteOrder, kind);
    // Without this line the heading would stand with nothing under it when the check has nothing
    // to report.
    if (check.empty()) check.emplace_back("No data file of the sample was found.");
    lines.insert(lines.end(), check.begin(), check.end());
    return lines;
}

// The numbers come out in ascending order, and samples without an inspection are passed over.
std::vector<int> SamplesLookingSwapped(const SumSampleInspections& samples) {
    std::vector<int> swapped;
    for (std::size_t i = 0; i < samples.size(); ++i) {
        // The optional is tested first, because reading through an empty one is undefined
        // behaviour.
        if (samples[i] && JudgeByteOrder(samples[i]->byteOrder) == ByteOrderVerdict::LooksSwapped) {
            swapped.push_back(static_cast<int>(i) + 1);
        }
    }
    return swapped;
}

// The text doubles as the decision: a caller can take an empty string as leave to sum without
// asking.
std::string SumUpAnywayQuestion(const SumSampleInspections& samples,
                                const std::array<SumFileKind, SumSampleCount>& kinds) {
    std::string question;
    for (int sample : SamplesLookingSwapped(samples)) {
        // Sample numbers start at 1 and `kinds` at 0, so sample 3 reads kinds[2].
        const SumFileKind kind = kinds[static_cast<std::size_t>(sample - 1)];
        question += "Sample No." + IntegerText(sample) + ": " + SwappedByteOrderFinding(kind) +
                    ", but the type chosen is " + std::string(VorkSpectraCaption(kind)) + ".\n";
    }
    // Added only after at least one finding, so that an empty result stays empty.
    if (!question.empty()) question += "\nSum up all the same?";
    return question;
}

// Points are appended detector by detector, with the output positions in order inside each. With
// 72 positions, detector 1 at position 0 is the 73rd point appended. `samples` must come from the
// same `inputs`, since the counts are taken from one and their corrections from the other.
PoleFigureCoverage SumCoverage(const SumInputs& inputs, const SumSampleInspections& samples,
                               const std::array<std::int32_t, SumSampleCount>& rotations,
                               std::string_view nameText) {
    PoleFigureCoverage coverage;
    const std::string name = EffectiveOutputName(inputs, nameText);
    coverage.title = "Sum " + name;
    int taking = 0;
    // Each has_value() adds 0 or 1, which gives the number of samples taking part.
    for (const auto& sample : samples) taking += sample.has_value();
    for (int d = 0; d < VorkDetectorCount; ++d) {
        for (int r = 0; r < PositionCount; ++r) {
            PoleFigurePoint& point = coverage.points.emplace_back();
            const ChiPhi angles = VorkChiPhi(d, r);
            point.chi = angles.chi;
            point.phi = angles.phi;
            point.at = EqualAreaProjection(angles.chi, angles.phi);
            point.filesExpected = taking;
            // Present has the lowest rank in Worse, so the first file with a problem replaces it.
            point.state = SpectrumFileState::Present;
            std::string from;
            for (std::size_t i = 0; i < samples.size(); ++i) {
                if (!samples[i]) continue;
                // The rotation is applied backwards: for output position r this finds the position
                // s at which the sample's own file was measured. From here on the file and its
                // monitor count go by s, while the angles and the output name go by r.
                const int s = SourcePosition(r, RotationSteps(rotations[i]));
                // The files lie detector by detector, 72 to each: detector 2 at position 5 is file
                // 2 * 72 + 5 = 149.
                const SpectrumFileFigures& file =
                    samples[i]->files[static_cast<std::size_t>(d * PositionCount + s)];
                // The name is added before the test for a missing file, so the label lists every
                // source expected, as in " = first + second (missing)".
                from += (from.empty() ? " = " : " + ") + file.name;
                if (!file.opened) {
                    from += " (missing)";
                    // A missing file leaves the total and the state alone; it shows in filesFound
                    // staying below filesExpected.
                    continue;
                }
                ++point.filesFound;
                // The sum is kept as a double because the correction factor is seldom a whole
                // number. The factor takes s, not r, as the monitor count belongs to the
                // measurement.
                point.totalCounts += static_cast<double>(file.totalCounts) *
                                     CorrectionFactor(inputs.samples[i], d, s);
                point.state = Worse(point.state, StateOf(file));
            }
            // This also holds when no sample takes part: every point is then Missing, with 0 files
            // expected.
            if (point.filesFound == 0) point.state = SpectrumFileState::Missing;
            point.label = VorkSpectrumFileName(name, d, r) + from;
        }
    }
    return coverage;
}

}  // namespace vdx
