// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "core/run.h"

// Measuring helpers for the benchmarks: wall time, a floor of plain file reads and writes to
// compare against, and child processes whose peak memory the system reports.

namespace vdx::bench {

using Clock = std::chrono::steady_clock;

inline double SecondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// The best of `repeats` runs of `work`, in seconds.
template <typename Work>
double BestOf(int repeats, Work&& work) {
    double best = 1e300;
    for (int i = 0; i < repeats; ++i) {
        auto start = Clock::now();
        work();
        double seconds = SecondsSince(start);
        if (seconds < best) best = seconds;
    }
    return best;
}

// How the floor writes its files. The program writes every file under a temporary name and
// renames it over the final name when it is whole, so that no final name ever holds a part of
// a file; that costs a new file (and on memory-backed folders, a new inode) per output file
// where a write in place reuses the old one. The floor is measured both ways.
enum class FloorWrites {
    InPlace,    // create or truncate the file and write it
    Replacing,  // write a new file beside it and rename it over the final name
};

struct Comparison {
    double seconds = 0;         // best time of the work
    double floor = 0;           // best time of its floor, writing in place
    double replacingFloor = 0;  // best time of its floor, replacing whole files
};

// Runs the work and its floor (`floor(FloorWrites)`, both kinds) alternately, `repeats` times
// each, so that all meet the same conditions of the machine, and keeps the best time of each.
// One untimed round first, so that every timed round replaces the files of the round before,
// for all alike.
template <typename Work, typename Floor>
Comparison CompareWithFloor(int repeats, Work&& work, Floor&& floor) {
    work();
    floor(FloorWrites::InPlace);
    floor(FloorWrites::Replacing);
    Comparison best{1e300, 1e300, 1e300};
    auto keepBest = [](double& best, auto&& what) {
        auto start = Clock::now();
        what();
        double seconds = SecondsSince(start);
        if (seconds < best) best = seconds;
    };
    for (int i = 0; i < repeats; ++i) {
        keepBest(best.seconds, work);
        keepBest(best.floor, [&] { floor(FloorWrites::InPlace); });
        keepBest(best.replacingFloor, [&] { floor(FloorWrites::Replacing); });
    }
    return best;
}

// Limits the conversions to `threads` threads while it lives, as VELDRANOX_THREADS does.
class ThreadLimit {
  public:
    explicit ThreadLimit(std::size_t threads);
    ~ThreadLimit();
    ThreadLimit(const ThreadLimit&) = delete;
    ThreadLimit& operator=(const ThreadLimit&) = delete;

  private:
    std::optional<std::string> before_;
};

// Opens, reads whole and closes each file, with plain system calls.
std::uint64_t PlainReads(const std::vector<std::filesystem::path>& files);

// Writes a file of each byte count into `folder`, each in one plain write, in place or
// replacing the file of the round before.
void PlainWrites(const std::filesystem::path& folder, const std::vector<std::uint64_t>& sizes,
                 FloorWrites writes);

// The sizes of the regular files in `folder`, in listing order.
std::vector<std::uint64_t> FileSizes(const std::filesystem::path& folder);
std::vector<std::filesystem::path> FilesIn(const std::filesystem::path& folder);

// Compares a conversion that reads `inputs` and writes into `out` with its floor: reading the
// same files and writing files of the sizes the conversion wrote into `floor`. The first run
// of the conversion tells those sizes.
template <typename Work>
Comparison CompareConversionWithFloor(int repeats, Work&& work,
                                      const std::vector<std::filesystem::path>& inputs,
                                      const std::filesystem::path& out,
                                      const std::filesystem::path& floor) {
    work();
    const std::vector<std::uint64_t> sizes = FileSizes(out);
    return CompareWithFloor(repeats, work, [&](FloorWrites writes) {
        PlainReads(inputs);
        PlainWrites(floor, sizes, writes);
    });
}

struct ChildRun {
    int exitStatus = -1;
    double seconds = 0;
    std::uint64_t peakBytes = 0;  // the child's peak resident memory
};

// Runs `argv` with standard output sent to /dev/null and waits for it.
ChildRun RunChild(const std::vector<std::string>& argv);

// Prints the time of the work, its ratio to the floor that writes in place and its ratio to
// the floor that replaces whole files as the program does, which `target` applies to; a
// figure printed for comparison only has no target (0).
void Report(const std::string& name, const Comparison& times, double target);

std::filesystem::path ScratchFolder(const std::string& name);

// A run host that answers the dialogs with fixed files and folder, and a fixed clock.
class BenchHost final : public GivenChoicesHost {
  public:
    BenchHost(std::vector<std::string> data, std::string out)
        : GivenChoicesHost(std::move(data), std::move(out)) {}
    ProgressSink& Progress() override { return progress_; }
    std::string CurrentTimeText() override { return "12:00:00"; }
    std::string CurrentDateText() override { return "22.12.2026"; }
    char DecimalSeparator() override { return '.'; }

  private:
    NullProgress progress_;
};

}  // namespace vdx::bench
