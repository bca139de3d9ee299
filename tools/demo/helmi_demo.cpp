// SPDX-License-Identifier: GPL-3.0-or-later
#include <algorithm>
#include <cmath>

#include "demo_data.h"
#include "demo_noise.h"

// A HELMI run: three detectors (letters a, b, c: the two 90-degree banks and the
// backscattering bank) recording 3900 channels of 2 microseconds. The data files hold
// background-subtracted counts, the vanadium files the smooth incident spectrum seen by each
// detector.

namespace vdx::demo {
namespace {

constexpr int DemoLetters = 3;
constexpr int LetterlessFile = 3;  // noise index of the data file without a letter
constexpr double IronLattice = 2.8665;

// Backscattering puts a given d-spacing at a later time of flight than the 90-degree banks.
constexpr double ChannelsPerAngstrom[DemoLetters] = {950.0, 950.0, 1300.0};
constexpr double Efficiency[DemoLetters] = {1.0, 0.93, 0.6};

struct Reflection {
    int hkl2;
    double height;
};
constexpr Reflection IronReflections[] = {
    {2, 9000.0}, {4, 3000.0}, {6, 4500.0}, {8, 1800.0}, {10, 2200.0}, {12, 900.0}, {14, 2000.0},
};

// Maxwellian incident spectrum in time of flight, 1 at its maximum (a quarter of the range).
double IncidentShape(double channel) {
    const double t0 = 0.25 * std::sqrt(2.5);
    const double maximum = std::pow(2.5, 2.5) * std::exp(-2.5);
    double t = (channel + 0.5) / HelmiChannels;
    double ratio2 = (t0 / t) * (t0 / t);
    return ratio2 * ratio2 * std::sqrt(ratio2) * std::exp(-ratio2) / maximum;
}

// What the background subtraction leaves: a slight over-subtraction at the shortest times,
// where the data are weakest, so the first channels dip a few counts below zero.
double SubtractionResidual(double channel) {
    return 8.0 * (1.0 - std::exp(-channel / 30.0)) - 3.0;
}

const char* LetterText(int letterIndex) {
    static const char* const letters[DemoLetters] = {"a", "b", "c"};
    return letters[letterIndex];
}

}  // namespace

std::vector<std::int32_t> HelmiDataCounts(int letterIndex, std::uint32_t seed) {
    int shape = letterIndex >= 0 && letterIndex < DemoLetters ? letterIndex : 0;
    int noiseIndex = letterIndex >= 0 && letterIndex < DemoLetters ? letterIndex : LetterlessFile;

    std::vector<double> scattering(HelmiChannels, 300.0);  // diffuse part under the peaks
    int k = 0;
    for (const Reflection& reflection : IronReflections) {
        double centre =
            ChannelsPerAngstrom[shape] * IronLattice / std::sqrt(double(reflection.hkl2));
        double width = 2.0 + 0.003 * centre;
        double height = reflection.height * (1.0 + 0.3 * std::cos(1.3 * shape + k++));
        int from = std::max(0, int(centre - 6.0 * width));
        int to = std::min(HelmiChannels - 1, int(centre + 6.0 * width));
        for (int c = from; c <= to; ++c) {
            double x = (c - centre) / width;
            scattering[c] += height * std::exp(-0.5 * x * x);
        }
    }

    DemoNoise noise(SpectrumSeed(seed, 3, noiseIndex, 0));
    std::vector<std::int32_t> counts(HelmiChannels);
    for (int c = 0; c < HelmiChannels; ++c) {
        double signal = Efficiency[shape] * IncidentShape(c) * scattering[c];
        double value = noise.Counts(signal) + SubtractionResidual(c);
        counts[c] = static_cast<std::int32_t>(std::floor(value + 0.5));
    }
    return counts;
}

std::vector<std::int32_t> HelmiVanadiumCounts(int letterIndex) {
    int shape = std::clamp(letterIndex, 0, DemoLetters - 1);
    std::vector<std::int32_t> counts(HelmiChannels);
    for (int c = 0; c < HelmiChannels; ++c) {
        double value = 40.0 + Efficiency[shape] * 6000.0 * IncidentShape(c);
        counts[c] = static_cast<std::int32_t>(std::floor(value + 0.5));
    }
    return counts;
}

std::string EncodeHelmiSpectrum(const std::vector<std::int32_t>& counts) {
    std::string bytes(4 * counts.size(), '\0');
    for (std::size_t i = 0; i < counts.size(); ++i) {
        auto bits = static_cast<std::uint32_t>(counts[i]);
        for (int b = 0; b < 4; ++b) bytes[4 * i + b] = static_cast<char>((bits >> (8 * b)) & 0xFF);
    }
    return bytes;
}

std::string HelmiScriptFileText() {
    // The word between "#" and the first "-" of the b line is allowed and must be passed over.
    static constexpr const char* Lines[] = {
        "# HELMI measurement script, run 0042",
        "# Written by the instrument control; edit the sample block only.",
        "#",
        "#Detectors:",
        "#-a-QueltL5",
        "#bank-b-QueltR5",
        "#-c-BS",
        "",
        "import time",
        "",
        "RUN = 42",
        "SAMPLE = \"steel, rolled sheet\"",
        "MEASURE_SECONDS = 3600",
        "",
        "",
        "def measure(run, seconds):",
        "    print(\"run %04d: counting for %d s\" % (run, seconds))",
        "    time.sleep(0)",
        "",
        "",
        "if __name__ == \"__main__\":",
        "    measure(RUN, MEASURE_SECONDS)",
    };
    std::string text;
    for (const char* line : Lines) {
        text += line;
        text += "\r\n";
    }
    return text;
}

WriteOutcome WriteHelmiSet(const std::filesystem::path& folder, const HelmiSetOptions& options) {
    struct File {
        std::string name;
        std::string bytes;
    };
    std::vector<File> files;
    for (int letter = 0; letter < DemoLetters; ++letter) {
        files.push_back({options.runName + LetterText(letter) + ".dat",
                         EncodeHelmiSpectrum(HelmiDataCounts(letter, options.seed))});
    }
    files.push_back({options.runName + ".dat",
                     EncodeHelmiSpectrum(HelmiDataCounts(LetterlessFile, options.seed))});
    for (int letter = 0; letter < DemoLetters; ++letter) {
        files.push_back({options.vanadiumName + LetterText(letter) + ".dat",
                         EncodeHelmiSpectrum(HelmiVanadiumCounts(letter))});
    }
    files.push_back({std::string(HelmiScriptFileName), HelmiScriptFileText()});

    WriteOutcome outcome;
    for (const File& file : files) {
        if (!WriteDemoFile(folder / file.name, file.bytes)) {
            outcome.failedFile = folder / file.name;
            return outcome;
        }
        ++outcome.filesWritten;
    }
    return outcome;
}

}  // namespace vdx::demo
