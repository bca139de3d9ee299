// The three workloads on a slow share: a pass-through file system that delays every open,
// create and rename by a fixed time (1 ms unless VELDRANOX_SLOW_SHARE_DELAY_MS says otherwise),
// as a network share's round trips do. Each workload runs on one thread and on several, and
// the times are printed side by side with their ratio. The inputs are written into the
// share's folder directly; the runs read and write them through the mount.

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>

#include "bench_support.h"
#include "core/work_parts.h"
#include "slow_share.h"
#include "sum/summation.h"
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

// Runs `work` into an emptied `out` on one thread and on several, alternately, and prints
// the best times side by side.
template <typename Work>
void CompareThreads(const std::string& name, std::size_t threads, const fs::path& out,
                    Work&& work) {
    auto timed = [&] {
        fs::remove_all(out);
        fs::create_directories(out);
        const auto start = bench::Clock::now();
        work();
        return bench::SecondsSince(start);
    };
    double one = 1e300, several = 1e300;
    for (int round = 0; round < Rounds; ++round) {
        {
            bench::ThreadLimit limit(1);
            one = std::min(one, timed());
        }
        several = std::min(several, timed());
    }
    const double ratio = several / one;
    std::printf("%-34s 1 thread %7.3f s   %zu threads %7.3f s   ratio %5.2f (target <= %.2f) %s\n",
                name.c_str(), one, threads, several, ratio, RatioTarget,
                ratio <= RatioTarget ? "ok" : "ABOVE TARGET");
    std::fflush(stdout);
}

}  // namespace

int main() try {
    const fs::path root = bench::ScratchFolder("slow-share");
    const fs::path folder = root / "share", mountPoint = root / "mount";
    fs::create_directories(folder);
    fs::create_directories(mountPoint);
    bench::VorkWorkload::Write(folder / "vork");
    bench::HelmiWorkload::Write(folder / "helmi");
    bench::SumWorkload::Write(folder / "sum");

    const double delay = DelayMs();
    {
        bench::SlowShare share(folder, mountPoint, delay);
        if (!share.mounted()) {
            std::printf("slow share: skipped: %s\n", share.whyNot().c_str());
        } else {
            std::printf("slow share: %s, %.1f ms on every open, create and rename\n",
                        mountPoint.string().c_str(), delay);
            const bench::VorkWorkload vork(mountPoint / "vork");
            CompareThreads("VORK sample, 1368 files", WorkPartsFor(vork.inputs().size()),
                           mountPoint / "vork-out", [&] { vork.Run(mountPoint / "vork-out"); });
            const bench::HelmiWorkload helmi(mountPoint / "helmi");
            CompareThreads("HELMI run, 300 files",
                           WorkPartsFor(bench::HelmiWorkload::FilesPerLetter),
                           mountPoint / "helmi-out", [&] { helmi.Run(mountPoint / "helmi-out"); });
            bench::SumWorkload sum(mountPoint / "sum");
            CompareThreads("sum of three samples", WorkPartsFor(SumFilesPerSample),
                           mountPoint / "sum-out", [&] { sum.Run(mountPoint / "sum-out"); });
        }
    }
    fs::remove_all(root);
    return 0;
} catch (const std::exception& error) {
    std::fprintf(stderr, "slow_share_bench: %s\n", error.what());
    return 1;
}
