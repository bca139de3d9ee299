// SPDX-License-Identifier: GPL-3.0-or-later
// Summing three full VORK samples (3 x 1368 files read, 1368 written) on one thread and on
// several, beside a floor of plain reads of the same input files and one plain write per
// output file of the same size.

#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <string>

#include "bench_support.h"
#include "core/work_parts.h"
#include "sum/summation.h"
#include "workloads.h"

int main() try {
    using namespace vdx;
    namespace fs = std::filesystem;
    const fs::path root = bench::ScratchFolder("sum");
    const fs::path out = root / "out", floor = root / "floor";
    fs::create_directories(out);
    fs::create_directories(floor);
    bench::SumWorkload::Write(root);
    bench::SumWorkload work(root);
    bench::PlainReads(work.inputs());  // warm the cache

    std::int64_t written = 0;
    auto measure = [&] {
        return bench::CompareConversionWithFloor(
            5, [&] { written = work.Run(out); }, work.inputs(), out, floor);
    };
    bench::Comparison oneThread;
    {
        bench::ThreadLimit limit(1);
        oneThread = measure();
    }
    const bench::Comparison several = measure();
    std::printf("VORK sum of three samples: %zu files read, %lld written\n", work.inputs().size(),
                static_cast<long long>(written));
    bench::Report("sum of three full samples, 1 thread", oneThread, 0);
    bench::Report("the same on " + std::to_string(WorkPartsFor(SumFilesPerSample)) + " threads",
                  several, 1.5);
    fs::remove_all(root);
    return 0;
} catch (const std::exception& error) {
    std::fprintf(stderr, "sum_bench: %s\n", error.what());
    return 1;
}
