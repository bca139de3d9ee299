// SPDX-License-Identifier: GPL-3.0-or-later
#include "workloads.h"

#include <stdexcept>

#include "bench_support.h"
#include "core/run.h"
#include "demo_data.h"
#include "instruments/instrument_registry.h"

namespace vdx::bench {

namespace {

demo::SumSetOptions FullSumSet() {
    demo::SumSetOptions options;
    options.lastDetector = 18;
    options.lastPosition = 71;
    options.leaveGaps = false;
    return options;
}

// The turns of the three summed samples, in degrees.
constexpr std::array<std::int32_t, SumSampleCount> Rotations = {0, -5, 90};

// Adding 1000 keeps the number four digits wide for the runs 0..99: letter 0, run 0 gives
// run1000a.dat and letter 2, run 99 gives run1099c.dat.
std::string HelmiDataName(int letter, int run) {
    return "run" + std::to_string(1000 + run) + static_cast<char>('a' + letter) + ".dat";
}

std::string HelmiVanadiumName(int letter) {
    return std::string("vanadium_") + static_cast<char>('a' + letter) + ".dat";
}

// The error events of a run that ran; a run refused or stopped measures nothing.
std::int64_t ErrorsOf(const RunOutcome& outcome) {
    // Throwing takes the caller out of its timing loop, so the short time of a run that broke off
    // is not taken for a measurement.
    if (!outcome.refusal.empty()) throw std::runtime_error("run refused: " + outcome.refusal);
    if (!outcome.failure.empty()) throw std::runtime_error(std::string(outcome.failure));
    if (!outcome.started) throw std::runtime_error("run not started");
    return outcome.errorCount;
}

void WriteOrThrow(const fs::path& path, const std::string& bytes) {
    if (!demo::WriteDemoFile(path, bytes))
        throw std::runtime_error("cannot write " + path.string());
}

}  // namespace

// Static, because the files must be there before an object is made: the constructor lists the
// folder once and keeps that list.
void VorkWorkload::Write(const fs::path& folder) {
    fs::create_directories(folder);
    if (!demo::WriteVorkSample(folder).Succeeded()) {
        throw std::runtime_error("cannot write the demo sample into " + folder.string());
    }
}

// Members are initialised in the order of their declaration, folder_ before inputs_. FilesIn must
// therefore read the member folder_; the parameter has been moved from by then.
VorkWorkload::VorkWorkload(fs::path folder, std::string name)
    : folder_(std::move(folder)), name_(std::move(name)), inputs_(FilesIn(folder_)) {}

// Settings, memory and host are new in each call, so timed rounds repeat the same work and carry
// nothing over from one another.
std::int64_t VorkWorkload::Run(const fs::path& out, bool wrongOrder) const {
    ConversionSettings settings;
    settings.vork.preparedSpectra = wrongOrder;  // the demo sample is in the original order
    // Built after the byte order is set, since the summary is made from the settings as they stand
    // at this call.
    auto summary = BuildParameterSummary(settings, CaptionOf(settings.diffractometer),
                                         CaptionOf(settings.vork.vanadiumSpectrum));
    RunMemory memory;
    BenchHost host({dataFile().string()}, out.string());
    return ErrorsOf(RunSelectedInstrument(settings, memory, summary, host));
}

std::vector<std::string> VorkWorkload::Command(const fs::path& out, bool wrongOrder) const {
    std::vector<std::string> argv{VELDRANOX_CLI_PATH, "vork", "-o", out.string()};
    // The counterpart of preparedSpectra in Run; the two must change together, or the process and
    // the in-process line would time different conversions.
    if (wrongOrder) argv.emplace_back("--prepared");
    argv.push_back(dataFile().string());
    return argv;
}

// Writes 3 x (1 + 100) = 303 files. The names come from the same two helpers as in the
// constructor, which does not look into the folder.
void HelmiWorkload::Write(const fs::path& folder) {
    fs::create_directories(folder);
    for (int letter = 0; letter < 3; ++letter) {
        WriteOrThrow(folder / HelmiVanadiumName(letter),
                     demo::EncodeHelmiSpectrum(demo::HelmiVanadiumCounts(letter)));
        for (int run = 0; run < FilesPerLetter; ++run) {
            // The second argument runs from 1 to 100, a different one for each data file of a
            // letter.
            auto counts = demo::HelmiDataCounts(letter, static_cast<std::uint32_t>(run + 1));
            WriteOrThrow(folder / HelmiDataName(letter, run), demo::EncodeHelmiSpectrum(counts));
        }
    }
}

HelmiWorkload::HelmiWorkload(const fs::path& folder) {
    // The instrument is selected first, so that the values set below stand on top of whatever the
    // selection sets.
    ApplyDiffractometerSelection(settings_, DiffractometerKind::Helmi);
    settings_.helmi.multiplier = 1;
    for (int letter = 0; letter < 3; ++letter) {
        const fs::path vanadium = folder / HelmiVanadiumName(letter);
        settings_.helmi.vanadiumFiles[static_cast<std::size_t>(letter)] = vanadium.string();
        // Letter n is normalised by vanadium file n: a by file 0, b by file 1, c by file 2.
        settings_.helmi.vanadiumOf[static_cast<std::size_t>(letter)] = letter;
        inputs_.push_back(vanadium);
        for (int run = 0; run < FilesPerLetter; ++run) {
            inputs_.push_back(folder / HelmiDataName(letter, run));
            data_.push_back(inputs_.back().string());
        }
    }
    // Built once here, after the last setting, so its cost stays out of Run; VorkWorkload::Run
    // builds its summary in every call.
    summary_ = BuildParameterSummary(settings_, CaptionOf(settings_.diffractometer), "");
}

std::int64_t HelmiWorkload::Run(const fs::path& out) const {
    ConversionSettings settings = settings_;  // a run may clear vanadium assignments
    RunMemory memory;
    memory.severalDataFiles = true;
    BenchHost host(data_, out.string());
    return ErrorsOf(RunSelectedInstrument(settings, memory, summary_, host));
}

std::vector<std::string> HelmiWorkload::Command(const fs::path& out) const {
    std::vector<std::string> argv{VELDRANOX_CLI_PATH, "helmi", "--multiplier", "1", "-o",
                                  out.string()};
    for (const std::string& vanadium : settings_.helmi.vanadiumFiles) {
        // Slots without a file are passed over. The others follow in the order of the letters,
        // which is the order the constructor gave them.
        if (!vanadium.empty()) argv.insert(argv.end(), {"--vanadium", vanadium});
    }
    argv.insert(argv.end(), data_.begin(), data_.end());
    return argv;
}

void SumWorkload::Write(const fs::path& folder) {
    fs::create_directories(folder);
    if (!demo::WriteSumSet(folder, FullSumSet()).Succeeded()) {
        throw std::runtime_error("cannot write the demo samples into " + folder.string());
    }
}

// Describes the same sum twice, as sumInputs_ and kinds_ for Run and as command_ for Command. A
// change to one needs the same change to the other, or the two timings no longer compare.
SumWorkload::SumWorkload(const fs::path& folder) {
    const demo::SumSetOptions options = FullSumSet();
    for (int n = 1; n <= SumSampleCount; ++n) {
        // Samples are numbered from 1 in the calls and on the command line, but from 0 in the
        // arrays.
        const std::string& name = options.sampleNames[static_cast<std::size_t>(n - 1)];
        const fs::path sample = folder / name;
        const std::string data = (sample / (name + ".A00")).string();
        const std::string monitors = (sample / demo::VorkProtocolFileName(name)).string();
        const std::string coefficients = (sample / demo::CoefficientsFileName(name)).string();
        SelectDataFile(sumInputs_, n, data);
        (void)SelectMonitorFile(sumInputs_, n, monitors);
        (void)SelectCoefficientsFile(sumInputs_, n, coefficients, '.');
        const std::string number = std::to_string(n) + "=";
        command_.insert(command_.end(), {"--sample", number + data, "--monitors", number + monitors,
                                         "--coefficients", number + coefficients});
        for (const fs::path& file : FilesIn(sample)) {
            // rfind with position 0 tests only the start of the name. Files that do not begin with
            // the sample's name and a dot are left out of inputs_.
            if (file.filename().string().rfind(name + ".", 0) == 0) inputs_.push_back(file);
        }
    }
    // preparedSample counts from 0, as the array does; the command line below gets the same sample
    // plus 1.
    kinds_[static_cast<std::size_t>(options.preparedSample)] = SumFileKind::Prepared;
    // Only samples 2 and 3 are given a turn, as 2=-5 and 3=90; the turn of sample 1 is 0 and is
    // not passed.
    command_.insert(command_.end(), {"--prepared", std::to_string(options.preparedSample + 1),
                                     "--rotate", "2=" + std::to_string(Rotations[1]), "--rotate",
                                     "3=" + std::to_string(Rotations[2])});
}

// Not const, because the output folder is stored in sumInputs_; the selected samples stay there
// for the next call.
std::int64_t SumWorkload::Run(const fs::path& out) {
    SelectOutputFolder(sumInputs_, out.string());
    NullProgress progress;
    return SumUp(sumInputs_, kinds_, Rotations, "SumSample", progress).FilesWritten();
}

std::vector<std::string> SumWorkload::Command(const fs::path& out) const {
    std::vector<std::string> argv{VELDRANOX_CLI_PATH, "sum", "-o", out.string()};
    argv.insert(argv.end(), command_.begin(), command_.end());
    return argv;
}

}  // namespace vdx::bench
