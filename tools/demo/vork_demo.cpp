// SPDX-License-Identifier: GPL-3.0-or-later
#include <algorithm>
#include <cmath>
#include <numbers>

#include "demo_data.h"
#include "demo_noise.h"

// VORK spectra of a steel sample. The instrument counts neutrons in 3100 time channels of
// 64 microseconds; a reflection of spacing d arrives at t = 505.556 us/(A m) * L * sin(theta)
// * d, which for this geometry (L sin(theta) of about 90 m) puts d = 1 A near channel 711.

namespace vdx::demo {
namespace {

constexpr double ChannelsPerAngstrom = 711.0;
constexpr double IronLattice = 2.8665;  // bcc iron, Angstrom
constexpr double Degree = std::numbers::pi / 180.0;

struct Reflection {
    int hkl2;       // h^2 + k^2 + l^2
    double height;  // counts at the incident maximum, before texture and efficiency
};

// The first reflections of bcc iron (h + k + l even), strongest first.
constexpr Reflection IronReflections[] = {
    {2, 26000.0},  // 110
    {4, 9000.0},   // 200
    {6, 10000.0},  // 211
    {8, 5000.0},   // 220
    {10, 6000.0},  // 310
    {12, 3000.0},  // 222
    {14, 7000.0},  // 321
};

// The incident spectrum: a Maxwellian in wavelength, which in time of flight rises steeply,
// peaks at 30 % of the range and falls off slowly. Scaled to 1 at its maximum.
double IncidentShape(double channel) {
    constexpr double peakAt = 0.3;
    const double t0 = peakAt * std::sqrt(2.5);
    const double maximum = std::pow(2.5, 2.5) * std::exp(-2.5);
    double t = (channel + 0.5) / VorkChannels;
    double ratio2 = (t0 / t) * (t0 / t);
    return ratio2 * ratio2 * std::sqrt(ratio2) * std::exp(-ratio2) / maximum;
}

// Fast neutrons and room background: high at short times, then a steady floor.
double FlatBackground(double channel) {
    return 300.0 + 450.0 * std::exp(-channel / 350.0);
}

double DetectorEfficiency(int detector) {
    return 0.9 + 0.15 * std::sin(0.7 * detector + 0.3);
}

// Pole density of reflection k seen by a detector at polar angle chi and azimuth phi: a
// two-fold modulation around the sample's rotation axis and a different one towards it,
// alternating between reflections. Stays within 0.3 .. 1.7.
double TextureFactor(int k, double chi, double phi) {
    double sinChi = std::sin(chi);
    double swing = 0.45 * sinChi * sinChi * std::cos(2.0 * phi + 0.9 * k);
    double tilt = 0.25 * std::cos(2.0 * chi) * (k % 2 == 0 ? 1.0 : -1.0);
    return 1.0 + swing + tilt;
}

}  // namespace

std::vector<std::uint16_t> VorkSpectrumCounts(int detector, int position, std::uint32_t seed) {
    const double efficiency = DetectorEfficiency(detector);
    const double chi = (90.0 - 5.0 * detector) * Degree;
    const double phi = 5.0 * position * Degree;

    std::vector<double> mean(VorkChannels);
    for (int c = 0; c < VorkChannels; ++c) {
        mean[c] = FlatBackground(c) + efficiency * 9000.0 * IncidentShape(c);
    }
    int k = 0;
    for (const Reflection& reflection : IronReflections) {
        double centre = ChannelsPerAngstrom * IronLattice / std::sqrt(double(reflection.hkl2));
        double width = 1.5 + 0.004 * centre;  // resolution widens with time of flight
        double height =
            reflection.height * efficiency * IncidentShape(centre) * TextureFactor(k++, chi, phi);
        int from = std::max(0, int(centre - 6.0 * width));
        int to = std::min(VorkChannels - 1, int(centre + 6.0 * width));
        for (int c = from; c <= to; ++c) {
            double x = (c - centre) / width;
            mean[c] += height * std::exp(-0.5 * x * x);
        }
    }

    DemoNoise noise(SpectrumSeed(seed, 1, detector, position));
    std::vector<std::uint16_t> counts(VorkChannels);
    for (int c = 0; c < VorkChannels; ++c) {
        double value = std::floor(noise.Counts(mean[c]) + 0.5);
        counts[c] = static_cast<std::uint16_t>(std::clamp(value, 0.0, 32767.0));
    }
    return counts;
}

std::string EncodeVorkSpectrum(const std::vector<std::uint16_t>& counts, bool prepared) {
    std::string bytes(2 * counts.size(), '\0');
    for (std::size_t i = 0; i < counts.size(); ++i) {
        char high = static_cast<char>(counts[i] >> 8);
        char low = static_cast<char>(counts[i] & 0xFF);
        bytes[2 * i] = prepared ? low : high;
        bytes[2 * i + 1] = prepared ? high : low;
    }
    return bytes;
}

std::string VorkDemoFileName(std::string_view sample, int detector, int position) {
    std::string name(sample);
    name += '.';
    name += static_cast<char>('A' + detector);
    name += static_cast<char>('0' + position / 10);
    name += static_cast<char>('0' + position % 10);
    return name;
}

WriteOutcome WriteVorkSample(const std::filesystem::path& folder,
                             const VorkSampleOptions& options) {
    WriteOutcome outcome;
    int firstDetector = std::max(options.firstDetector, 0);
    int lastDetector = std::min(options.lastDetector, VorkDetectors - 1);
    int firstPosition = std::max(options.firstPosition, 0);
    int lastPosition = std::min(options.lastPosition, VorkPositions - 1);
    for (int d = firstDetector; d <= lastDetector; ++d) {
        for (int p = firstPosition; p <= lastPosition; ++p) {
            bool skipped = std::any_of(
                options.leftOut.begin(), options.leftOut.end(),
                [&](const SpectrumSlot& slot) { return slot.detector == d && slot.position == p; });
            if (skipped) continue;
            auto path = folder / VorkDemoFileName(options.name, d, p);
            auto bytes =
                EncodeVorkSpectrum(VorkSpectrumCounts(d, p, options.seed), options.prepared);
            if (!WriteDemoFile(path, bytes)) {
                outcome.failedFile = path;
                return outcome;
            }
            ++outcome.filesWritten;
        }
    }
    return outcome;
}

}  // namespace vdx::demo
