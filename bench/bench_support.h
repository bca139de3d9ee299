// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "core/run.h"

// Measuring helpers for the benchmarks: wall time, plain file reads, and child processes whose
// peak memory the system reports.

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

// Limits the conversions to `threads` threads while it lives, as VELDRANOX_THREADS does; 0
// leaves the choice to the program (or the script) run.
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

// The regular files in `folder`, in listing order.
std::vector<std::filesystem::path> FilesIn(const std::filesystem::path& folder);

struct ChildRun {
    int exitStatus = -1;
    double seconds = 0;
    std::uint64_t peakBytes = 0;  // the child's peak resident memory
};

// Runs `argv` (the program found on PATH unless a path) with standard output and standard error
// sent to the files `output` and `errors`, and waits for it. The figures are the benchmarks'
// report: the commands' own summary lines would bury them.
ChildRun RunChild(const std::vector<std::string>& argv, const std::string& output = "/dev/null",
                  const std::string& errors = "/dev/null");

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
