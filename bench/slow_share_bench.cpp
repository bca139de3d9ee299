// SPDX-License-Identifier: GPL-3.0-or-later
// The three workloads, and the reading of a sample for its views, on a slow share: a pass-through
// file system that delays every open, create and rename by a fixed time (1 ms unless
// VELDRANOX_SLOW_SHARE_DELAY_MS says otherwise), as a network share's round trips do. Each workload
// runs on one thread and on several, and the times are printed side by side with their ratio.
// Beside them stands the time of the several threads through the same pass-through without the
// delay: the cost of a file system in user space by itself. The inputs are written into the share's
// folder directly; the runs read and write them through the mounts.

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>

#include "bench_support.h"
#include "core/work_parts.h"
#include "slow_share.h"
#include "sum/summation.h"
#include "vork/sample_inspection.h"
#include "workloads.h"

namespace {

using namespace vdx;
namespace fs = std::filesystem;

constexpr double RatioTarget = 0.35;
constexpr int Rounds = 2;

double DelayMs() {
    const char* text = std::getenv("VELDRANOX_SLOW_SHARE_DELAY_MS");
    return text != nullptr && std::atof(text) > 0 ? std::atof(text) : 1.0;
}

// The best time of `work()` into the emptied folder `out`.
double Best(const std::function<void()>& work, const fs::path& out) {
    double best = 1e300;
    for (int round = 0; round < Rounds; ++round) {
        fs::remove_all(out);
        fs::create_directories(out);
        const auto start = bench::Clock::now();
        work();
        best = std::min(best, bench::SecondsSince(start));
    }
    return best;
}

// A workload through one of the two mounts, with the output folder it writes into there.
struct Through {
    std::function<void()> run;
    fs::path out;
};

// Runs the workload through the slow mount on one thread and on several, and on several
// through the plain one, and prints the times.
void Compare(const std::string& name, std::size_t threads, const Through& slow,
             const Through& plain) {
    double one = 0;
    {
        bench::ThreadLimit limit(1);
        one = Best(slow.run, slow.out);
    }
    const double several = Best(slow.run, slow.out);
    const double passThrough = Best(plain.run, plain.out);
    const double ratio = several / one;
    std::printf(
        "%-24s 1 thread %7.3f s   %zu threads %7.3f s   ratio %5.2f (target <= %.2f) %s   "
        "without the delay %7.3f s\n",
        name.c_str(), one, threads, several, ratio, RatioTarget,
        ratio <= RatioTarget ? "ok" : "ABOVE TARGET", passThrough);
    std::fflush(stdout);
}

}  // namespace

int main() try {
    const fs::path root = bench::ScratchFolder("slow-share");
    const fs::path folder = root / "share", slow = root / "slow", plain = root / "plain";
    for (const fs::path& path : {folder, slow, plain}) fs::create_directories(path);
    bench::VorkWorkload::Write(folder / "vork");
    bench::HelmiWorkload::Write(folder / "helmi");
    bench::SumWorkload::Write(folder / "sum");

    const double delay = DelayMs();
    {
        bench::SlowShare slowShare(folder, slow, delay);
        bench::SlowShare plainShare(folder, plain, 0);
        if (!slowShare.mounted() || !plainShare.mounted()) {
            std::printf("slow share: skipped: %s\n",
                        (slowShare.mounted() ? plainShare : slowShare).whyNot().c_str());
        } else {
            std::printf("slow share: %s, %.1f ms on every open, create and rename\n",
                        slow.string().c_str(), delay);
            // Each workload is set up through its mount before the clock runs.
            const bench::VorkWorkload vorkSlow(slow / "vork"), vorkPlain(plain / "vork");
            Compare("VORK sample, 1368 files", WorkPartsFor(1368),
                    {[&] { vorkSlow.Run(slow / "vork-out"); }, slow / "vork-out"},
                    {[&] { vorkPlain.Run(plain / "vork-out"); }, plain / "vork-out"});
            // What the sample view and the pole figure read: every file of the sample.
            Compare("VORK sample inspected", WorkPartsFor(1368),
                    {[&] { InspectVorkSample(vorkSlow.inputs().front().string(), {}, {}); },
                     slow / "inspect-out"},
                    {[&] { InspectVorkSample(vorkPlain.inputs().front().string(), {}, {}); },
                     plain / "inspect-out"});
            const bench::HelmiWorkload helmiSlow(slow / "helmi"), helmiPlain(plain / "helmi");
            Compare("HELMI run, 300 files", WorkPartsFor(bench::HelmiWorkload::FilesPerLetter),
                    {[&] { helmiSlow.Run(slow / "helmi-out"); }, slow / "helmi-out"},
                    {[&] { helmiPlain.Run(plain / "helmi-out"); }, plain / "helmi-out"});
            bench::SumWorkload sumSlow(slow / "sum"), sumPlain(plain / "sum");
            Compare("sum of three samples", WorkPartsFor(SumFilesPerSample),
                    {[&] { sumSlow.Run(slow / "sum-out"); }, slow / "sum-out"},
                    {[&] { sumPlain.Run(plain / "sum-out"); }, plain / "sum-out"});
        }
    }
    fs::remove_all(root);
    return 0;
} catch (const std::exception& error) {
    std::fprintf(stderr, "slow_share_bench: %s\n", error.what());
    return 1;
}
