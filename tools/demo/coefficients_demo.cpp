// SPDX-License-Identifier: GPL-3.0-or-later
#include <charconv>
#include <cmath>

#include "demo_data.h"
#include "demo_noise.h"

// Detector coefficients files: the relative efficiencies of the 19 VORK detectors, in the
// parameter-file form of the refinement program and in the plain list form. Numbers are
// written with "." whatever the locale, as the files are exchanged between machines.

namespace vdx::demo {
namespace {

std::string Fixed(double value, int decimals) {
    char buffer[64];
    auto result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
    return std::string(buffer, result.ptr);
}

char DetectorLetter(int detector) {
    return static_cast<char>('A' + detector);
}

}  // namespace

CoefficientValues DemoDetectorCoefficients(std::uint32_t seed) {
    DemoNoise noise(SpectrumSeed(seed, 4, 0, 0));
    CoefficientValues values{};
    for (int d = 0; d < VorkDetectors; ++d) {
        double value = 1.0 + 0.04 * std::sin(0.9 * d + seed) + 0.02 * (2.0 * noise.Uniform() - 1.0);
        values[d] = std::round(value * 10000.0) / 10000.0;
    }
    return values;
}

std::string CoefficientsParameterFileText(const CoefficientValues& coefficients) {
    std::string text = "data_global\r\n_inst_inc_spectrum_scale_factor\r\n";
    for (int d = 0; d < VorkDetectors; ++d) {
        std::string uncertainty = std::to_string(8 + (7 * d) % 13);
        text += ' ';
        if (d % 5 == 4) {
            text += Fixed(coefficients[d] * 10.0, 4) + "E-1 (" + uncertainty + ")";
        } else {
            text += Fixed(coefficients[d], 4) + "(" + uncertainty + ")";
        }
        text += "\r\n";
    }
    return text;
}

std::string CoefficientsListText(const CoefficientValues& coefficients, bool ascending) {
    std::string text;
    for (int i = 0; i < VorkDetectors; ++i) {
        int d = ascending ? i : VorkDetectors - 1 - i;
        text += ' ' + Fixed(coefficients[d], 4) + " ;" + DetectorLetter(d) + "\r\n";
    }
    return text;
}

std::string CoefficientsFileName(std::string_view sampleName) {
    return std::string(sampleName) + "_coefficients.txt";
}

}  // namespace vdx::demo
