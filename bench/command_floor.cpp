// SPDX-License-Identifier: GPL-3.0-or-later
#include "command_floor.h"

#include <sched.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <thread>

#include "bench_support.h"

namespace vdx::bench {

namespace fs = std::filesystem;

// Times a command as a child process beside the floor program doing the same file work, and prints
// the figures. An untimed run of the command comes first, because its output files and captured
// standard output are what the floor's plan is made from. The timed rounds then go through
// RunTimed, which collects seconds and peak memory in a ProcessTimes. The report functions reduce
// those samples to medians, bests and ratios.
double ProcessTimes::Median() const {
    if (seconds.empty()) return 0;
    std::vector<double> sorted = seconds;
    std::sort(sorted.begin(), sorted.end());
    // With an even count the two middle values are averaged: 1, 2, 3, 10 gives middle 2 and (2 +
    // 3) / 2 = 2.5.
    const std::size_t middle = sorted.size() / 2;
    return sorted.size() % 2 == 1 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
}

double ProcessTimes::Best() const {
    return seconds.empty() ? 0 : *std::min_element(seconds.begin(), seconds.end());
}

namespace {

// Runs `argv` once with the run's threads, keeping its time and peak memory.
ChildRun RunTimed(const std::vector<std::string>& argv, std::size_t threads, ProcessTimes& times,
                  const std::string& output = "/dev/null",
                  const std::string& errors = "/dev/null") {
    // Must outlive the call below: the child inherits the environment as it is at the fork, and
    // the destructor puts the former value back.
    const ThreadLimit limit(threads);
    const ChildRun child = RunChild(argv, output, errors);
    times.seconds.push_back(child.seconds);
    times.peakBytes = std::max(times.peakBytes, child.peakBytes);
    return child;
}

// The order is the floor program's command line: THREADS, mode, PLAN, OUTPUT_FOLDER.
std::vector<std::string> FloorArguments(const CommandRun& run, const char* mode,
                                        const fs::path& plan, const fs::path& out) {
    return {VELDRANOX_FLOOR_PROGRAM, std::to_string(run.threads), mode, plan.string(),
            out.string()};
}

}  // namespace

void WriteFloorPlan(const CommandRun& run, std::uint64_t stdoutBytes, const fs::path& plan) {
    std::ofstream out(plan);
    for (const fs::path& read : run.reads) out << "read " << read.string() << '\n';
    std::vector<fs::path> written;
    for (const auto& entry : fs::recursive_directory_iterator(run.out)) {
        if (entry.is_regular_file()) written.push_back(entry.path());
    }
    // Directory iteration has no specified order; sorting gives the same files the same plan each
    // time.
    std::sort(written.begin(), written.end());
    for (const fs::path& file : written) {
        // Protocols (.txt) and scripts (.cif) are written once the data files are done.
        const bool last = file.extension() == ".txt" || file.extension() == ".cif";
        out << (last ? "last " : "write ") << fs::relative(file, run.out).string() << ' '
            << fs::file_size(file) << '\n';
    }
    out << "stdout " << stdoutBytes << '\n';
    if (!out) throw std::runtime_error("cannot write " + plan.string());
}

CommandComparison CompareCommandWithFloors(const CommandRun& run, const fs::path& floorOut,
                                           int rounds) {
    CommandComparison result;
    // The suffix is added to the folder's name, so these helper files lie beside `floorOut`, not
    // among the floor's outputs.
    const fs::path plan = floorOut.string() + ".plan";
    const fs::path printed = floorOut.string() + ".stdout", told = floorOut.string() + ".stderr";
    ProcessTimes untimed;
    result.exitStatus =
        RunTimed(run.argv, run.threads, untimed, printed.string(), told.string()).exitStatus;
    const std::uint64_t stdoutBytes = fs::file_size(printed);
    fs::remove(printed);
    // Status 1 is accepted and the comparison goes on. Anything else stops it with the captured
    // standard error, including 127 when the program could not be executed and -1 when a signal
    // ended it.
    if (result.exitStatus != 0 && result.exitStatus != 1) {
        std::ifstream message(told);
        std::string text((std::istreambuf_iterator<char>(message)), {});
        throw std::runtime_error(run.argv[0] + " " + run.argv[1] + " ended with exit status " +
                                 std::to_string(result.exitStatus) + ": " + text);
    }
    fs::remove(told);
    WriteFloorPlan(run, stdoutBytes, plan);
    const auto inPlace = FloorArguments(run, "in-place", plan, floorOut);
    const auto replacing = FloorArguments(run, "replacing", plan, floorOut / "replacing");
    // One untimed run of each floor shows that it works and leaves files behind, so that the first
    // timed round already replaces existing ones, as the command's does.
    for (const auto* floor : {&inPlace, &replacing}) {
        if (RunTimed(*floor, run.threads, untimed).exitStatus != 0) {
            throw std::runtime_error("the floor program failed on " + plan.string());
        }
    }
    for (int round = 0; round < rounds; ++round) {
        RunTimed(run.argv, run.threads, result.command);
        RunTimed(inPlace, run.threads, result.inPlace);
        RunTimed(replacing, run.threads, result.replacing);
    }
    fs::remove(plan);
    return result;
}

ProcessTimes TimeCommand(const CommandRun& run, int rounds) {
    ProcessTimes times;
    for (int round = 0; round < rounds; ++round) RunTimed(run.argv, run.threads, times);
    return times;
}

// A command median of 0.30 s against a floor median of 0.20 s gives ratio 1.50; a ratio equal to
// `target` still counts as ok.
void ReportCommand(const std::string& name, const CommandComparison& times, double target) {
    const double inPlace = times.command.Median() / times.inPlace.Median();
    const double replacing = times.command.Median() / times.replacing.Median();
    std::printf(
        "%-44s %7.3f s (best %7.3f)  floor in place %7.3f s (%7.3f) ratio %5.2f  "
        "replacing %7.3f s (%7.3f) ratio %5.2f",
        name.c_str(), times.command.Median(), times.command.Best(), times.inPlace.Median(),
        times.inPlace.Best(), inPlace, times.replacing.Median(), times.replacing.Best(), replacing);
    if (target > 0) {
        std::printf(" (target <= %.2f) %s", target, replacing <= target ? "ok" : "ABOVE TARGET");
    }
    if (times.exitStatus != 0) std::printf(" [exit status %d]", times.exitStatus);
    std::printf("\n");
    // Output to a file or pipe is buffered; flushing shows each line while later measurements
    // still run.
    std::fflush(stdout);
}

// The factor is the command's best over `seconds`: 0.60 s against 0.40 s prints 1.50x.
void ReportInProcess(const std::string& name, double seconds, const CommandComparison& command) {
    std::printf("%-44s %7.3f s (best; the command's best %.3f s, %.2fx)\n", name.c_str(), seconds,
                command.command.Best(), command.command.Best() / seconds);
    std::fflush(stdout);
}

namespace {

// The CPUs of a set as ranges: "0-3,8".
std::string CpuList(const cpu_set_t& set) {
    std::string list;
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
        if (!CPU_ISSET(cpu, &set)) continue;
        int last = cpu;
        while (last + 1 < CPU_SETSIZE && CPU_ISSET(last + 1, &set)) ++last;
        if (!list.empty()) list += ',';
        list += std::to_string(cpu);
        if (last > cpu) list += '-' + std::to_string(last);
        // Continues after the range: for CPUs 0 to 3 and 8, the first pass appends "0-3" and sets
        // `cpu` to 3, so the search resumes at 4 and later appends ",8".
        cpu = last;
    }
    return list;
}

}  // namespace

void DescribeMachine() {
    cpu_set_t set;
    CPU_ZERO(&set);
    std::string affinity = "unknown";
    int usable = 0;
    // If the call fails, the line reports 0 usable CPUs and "unknown".
    if (::sched_getaffinity(0, sizeof set, &set) == 0) {
        affinity = CpuList(set);
        usable = CPU_COUNT(&set);
    }
    std::string quota;
    if (std::ifstream cpuMax("/sys/fs/cgroup/cpu.max"); cpuMax) {
        std::string limit, period;
        // The file holds a limit and a period, the limit being "max" without a quota. "150000
        // 100000" gives 1.500000, cut to "1.50".
        if (cpuMax >> limit >> period && limit != "max") {
            quota = ", cgroup CPU quota " +
                    std::to_string(std::stod(limit) / std::stod(period)).substr(0, 4) + " CPUs";
        }
    }
    std::printf("machine: %u hardware threads, this process may use %d (CPUs %s)%s\n",
                std::thread::hardware_concurrency(), usable, affinity.c_str(), quota.c_str());
}

}  // namespace vdx::bench
