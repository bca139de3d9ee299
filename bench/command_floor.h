// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

// A command a user runs, timed as a process from start to exit, against the floor program
// (veldranox-floor) doing the same file work on the same number of threads: the same input
// files read whole, the same number of output files of the same sizes, and as many bytes on
// standard output. The floor runs twice, writing its files in place and replacing them as the
// command does; the targets apply to the second.

namespace vdx::bench {

// The times of several runs of one process, and its largest peak memory.
struct ProcessTimes {
    std::vector<double> seconds;
    std::uint64_t peakBytes = 0;
    double Median() const;
    double Best() const;
};

struct CommandComparison {
    ProcessTimes command;
    ProcessTimes inPlace;    // the floor writing each file in place
    ProcessTimes replacing;  // the floor replacing each file as the command does
    int exitStatus = 0;      // of the command's first run
};

// One command: its arguments (the program first, found on PATH unless a path), the files it
// reads, the folder it writes into, and the threads it and its floor use (VELDRANOX_THREADS;
// 0 for a command that chooses them itself, timed without a floor).
struct CommandRun {
    std::vector<std::string> argv;
    std::vector<std::filesystem::path> reads;
    std::filesystem::path out;
    std::size_t threads = 1;
};

// The plan of the floor for `run`, taken from what its first run left: every file below
// `run.out`, the data files shared among the threads and the protocols and scripts written
// after them, and `stdoutBytes` on standard output.
void WriteFloorPlan(const CommandRun& run, std::uint64_t stdoutBytes,
                    const std::filesystem::path& plan);

// Runs the command once, untimed, to learn what it writes, then the command and the two
// floors (into `floorOut`) alternately `rounds` times each, so that all meet the same
// conditions of the machine; every round replaces the files of the round before.
CommandComparison CompareCommandWithFloors(const CommandRun& run,
                                           const std::filesystem::path& floorOut, int rounds);

// Times the command only (against another command, not a floor), `rounds` times.
ProcessTimes TimeCommand(const CommandRun& run, int rounds);

// Prints the command's median and best, each floor's, and the ratio of the medians to each
// floor; `target` (0: none) applies to the ratio to the replacing floor.
void ReportCommand(const std::string& name, const CommandComparison& times, double target);

// Prints the best time of the same work inside this process (warm heap, no process start, none
// of the command's own steps) beside the command's best, as a second line of its figures.
void ReportInProcess(const std::string& name, double seconds, const CommandComparison& command);

// Prints how many processors the machine has and this process may use (its affinity and,
// where the system sets one, its cgroup's CPU quota), so that figures say where they ran.
void DescribeMachine();

}  // namespace vdx::bench
