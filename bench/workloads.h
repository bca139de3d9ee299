// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "instruments/conversion_settings.h"
#include "sum/sum_inputs.h"
#include "sum/summation.h"

// The work the benchmarks time, each on input files that it writes once. A workload is then
// run on the files where they were written, or through another path that shows the same
// files (a mount of that folder), so that slow file systems need not be written through.

namespace vdx::bench {

namespace fs = std::filesystem;

// A whole VORK sample (the demo data, 1368 spectrum files).
class VorkWorkload {
  public:
    static void Write(const fs::path& folder);
    // The sample `name` (its files name.A00 ...) in `folder`.
    explicit VorkWorkload(fs::path folder, std::string name = "steel");

    // Converts the whole sample into `out`; `wrongOrder` reads it with the wrong byte order,
    // which gives millions of error events. Returns the number of error events.
    std::int64_t Run(const fs::path& out, bool wrongOrder = false) const;
    // The arguments of veldranox-cli for the same conversion.
    std::vector<std::string> Command(const fs::path& out, bool wrongOrder = false) const;
    const std::vector<fs::path>& inputs() const { return inputs_; }
    fs::path dataFile() const { return folder_ / (name_ + ".A00"); }

  private:
    fs::path folder_;
    std::string name_;
    std::vector<fs::path> inputs_;
};

// A HELMI run of 300 spectrum files, 100 for each of the letters a, b, c, normalised by the
// letters' vanadium spectra.
class HelmiWorkload {
  public:
    static constexpr int FilesPerLetter = 100;
    static void Write(const fs::path& folder);
    explicit HelmiWorkload(const fs::path& folder);

    // Converts the 300 files into `out`; returns the number of error events.
    std::int64_t Run(const fs::path& out) const;
    std::vector<std::string> Command(const fs::path& out) const;
    std::size_t dataFiles() const { return data_.size(); }
    const std::vector<fs::path>& inputs() const { return inputs_; }  // data and vanadium

  private:
    ConversionSettings settings_;
    std::vector<std::string> summary_;
    std::vector<std::string> data_;
    std::vector<fs::path> inputs_;
};

// The sum tool on three full VORK samples, each with its monitor counts and detector
// coefficients, turned by 0, -5 and 90 degrees.
class SumWorkload {
  public:
    static void Write(const fs::path& folder);
    explicit SumWorkload(const fs::path& folder);

    // Sums the samples into `out`; returns the number of files written.
    std::int64_t Run(const fs::path& out);
    std::vector<std::string> Command(const fs::path& out) const;
    const std::vector<fs::path>& inputs() const { return inputs_; }  // the spectrum files

  private:
    std::vector<std::string> command_;  // the arguments but the output folder
    SumInputs sumInputs_;
    std::array<SumFileKind, SumSampleCount> kinds_{};
    std::vector<fs::path> inputs_;
};

}  // namespace vdx::bench
