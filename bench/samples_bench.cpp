// SPDX-License-Identifier: GPL-3.0-or-later
// 32 whole VORK samples converted three ways: by one `veldranox-cli vork` command with them all
// on the threads this process may use, against the floor program doing the same file work on
// those threads (the target applies to it); inside this process, one sample after another on
// the same threads; and through tools/convert-samples.sh (GNU parallel, one process per
// sample, the threads it chooses from the cores per job), against the one command.

#include <sched.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench_support.h"
#include "command_floor.h"
#include "demo_data.h"
#include "workloads.h"

namespace {

using namespace vdx;
namespace fs = std::filesystem;

constexpr int SampleCount = 32;
constexpr int Rounds = 5;

std::size_t UsableCores() {
    cpu_set_t set;
    CPU_ZERO(&set);
    if (::sched_getaffinity(0, sizeof set, &set) != 0) return 1;
    return static_cast<std::size_t>(CPU_COUNT(&set));
}

bool HaveParallel() {
    return std::system("command -v parallel > /dev/null 2>&1") == 0;
}

}  // namespace

int main() try {
    bench::DescribeMachine();
    const fs::path root = bench::ScratchFolder("samples");
    const fs::path in = root / "in", out = root / "out", floor = root / "floor";
    std::vector<std::string> dataFiles;
    std::vector<fs::path> inputs;
    for (int i = 0; i < SampleCount; ++i) {
        demo::VorkSampleOptions options;
        options.name = "sample" + std::to_string(100 + i).substr(1);
        options.seed = static_cast<std::uint32_t>(i + 1);
        const fs::path folder = in / options.name;
        fs::create_directories(folder);
        if (!demo::WriteVorkSample(folder, options).Succeeded()) {
            throw std::runtime_error("cannot write the demo sample into " + folder.string());
        }
        dataFiles.push_back((folder / (options.name + ".A00")).string());
        for (const fs::path& file : bench::FilesIn(folder)) inputs.push_back(file);
    }
    fs::create_directories(floor);
    bench::PlainReads(inputs);  // warm the cache
    const std::size_t threads = UsableCores();
    std::printf("%d VORK samples, %zu spectrum files, on %zu thread(s):\n", SampleCount,
                inputs.size(), threads);

    std::vector<std::string> command = {VELDRANOX_CLI_PATH, "vork", "--sample-output",
                                        (out / "{name}").string()};
    command.insert(command.end(), dataFiles.begin(), dataFiles.end());
    const bench::CommandComparison one =
        bench::CompareCommandWithFloors({command, inputs, out, threads}, floor, Rounds);
    bench::ReportCommand("  one vork command with them all", one, 1.1);

    std::vector<bench::VorkWorkload> samples;
    for (const std::string& file : dataFiles) {
        samples.emplace_back(fs::path(file).parent_path(), fs::path(file).stem().string());
    }
    bench::ProcessTimes inProcess;
    {
        const bench::ThreadLimit limit(threads);
        for (int round = 0; round < Rounds; ++round) {
            const auto start = bench::Clock::now();
            for (const bench::VorkWorkload& sample : samples) {
                if (sample.Run(out / sample.dataFile().stem()) != 0) {
                    throw std::runtime_error("error events in " + sample.dataFile().string());
                }
            }
            inProcess.seconds.push_back(bench::SecondsSince(start));
        }
    }
    std::printf("  %-42s %7.3f s (best %7.3f)  the command / it %5.2f\n",
                "in process, one sample after another", inProcess.Median(), inProcess.Best(),
                one.command.Median() / inProcess.Median());

    if (!HaveParallel()) {
        std::printf("  tools/convert-samples.sh: GNU parallel is not installed, not measured\n");
    } else {
        // The script finds veldranox-cli on PATH and chooses the threads itself.
        const std::string cliFolder = fs::path(VELDRANOX_CLI_PATH).parent_path().string();
        ::setenv("PATH", (cliFolder + ":" + std::getenv("PATH")).c_str(), 1);
        std::vector<std::string> script = {"bash", VELDRANOX_SOURCE_DIR "/tools/convert-samples.sh",
                                           out.string()};
        script.insert(script.end(), dataFiles.begin(), dataFiles.end());
        const bench::ProcessTimes times = bench::TimeCommand({script, inputs, out, 0}, Rounds);
        std::printf(
            "  %-42s %7.3f s (best %7.3f)  against the one command %5.2f, in process %5.2f\n",
            "tools/convert-samples.sh (one job per core)", times.Median(), times.Best(),
            times.Median() / one.command.Median(), times.Median() / inProcess.Median());
    }
    fs::remove_all(root);
    return 0;
} catch (const std::exception& error) {
    std::fprintf(stderr, "samples_bench: %s\n", error.what());
    return 1;
}
