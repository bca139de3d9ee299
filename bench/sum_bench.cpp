// SPDX-License-Identifier: GPL-3.0-or-later
// `veldranox-cli sum` summing three full VORK samples (3 x 1368 files read, 1368 written), as
// a process on 1 and 4 threads, against the floor program doing the same file work on the same
// threads; the summation timed inside this process (SumUp alone, without the command's own
// steps) follows as a second line.

#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <string>

#include "bench_support.h"
#include "command_floor.h"
#include "workloads.h"

int main() try {
    using namespace vdx;
    namespace fs = std::filesystem;
    bench::DescribeMachine();
    const fs::path root = bench::ScratchFolder("sum");
    const fs::path out = root / "out", floor = root / "floor";
    fs::create_directories(out);
    fs::create_directories(floor);
    bench::SumWorkload::Write(root);
    bench::SumWorkload work(root);
    bench::PlainReads(work.inputs());  // warm the cache

    std::printf("VORK sum of three samples, %zu files read:\n", work.inputs().size());
    for (std::size_t threads : {1, 4}) {
        const bench::CommandComparison times = bench::CompareCommandWithFloors(
            {work.Command(out), work.inputs(), out, threads}, floor, 9);
        bench::ReportCommand("  sum of three samples, " + std::to_string(threads) + " thread(s)",
                             times, threads == 1 ? 1.25 : 1.3);
        const bench::ThreadLimit limit(threads);
        bench::ReportInProcess("    in process (the summation alone)",
                               bench::BestOf(5, [&] { work.Run(out); }), times);
    }
    fs::remove_all(root);
    return 0;
} catch (const std::exception& error) {
    std::fprintf(stderr, "sum_bench: %s\n", error.what());
    return 1;
}
