// SPDX-License-Identifier: GPL-3.0-or-later
// A HELMI run of 300 spectrum files (100 for each of the letters a, b, c) normalised by their
// letters' vanadium spectra, on one thread and on several, beside a floor of plain reads of
// the same input files and one plain write per output file of the same size.

#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <string>

#include "bench_support.h"
#include "core/work_parts.h"
#include "workloads.h"

int main() try {
    using namespace vdx;
    namespace fs = std::filesystem;
    const fs::path root = bench::ScratchFolder("helmi");
    const fs::path in = root / "in", out = root / "out", floor = root / "floor";
    for (const auto& folder : {in, out, floor}) fs::create_directories(folder);
    bench::HelmiWorkload::Write(in);
    const bench::HelmiWorkload work(in);
    bench::PlainReads(work.inputs());  // warm the cache

    std::int64_t errors = 0;
    auto measure = [&] {
        return bench::CompareConversionWithFloor(
            9, [&] { errors = work.Run(out); }, work.inputs(), out, floor);
    };
    bench::Comparison oneThread;
    {
        bench::ThreadLimit limit(1);
        oneThread = measure();
    }
    const bench::Comparison several = measure();
    const std::size_t threads = WorkPartsFor(bench::HelmiWorkload::FilesPerLetter);
    std::printf("HELMI run of %zu files, normalised: %lld error events\n", work.dataFiles(),
                static_cast<long long>(errors));
    bench::Report("HELMI conversion of 300 files, 1 thread", oneThread, 0);
    bench::Report("the same on " + std::to_string(threads) + " threads", several, 1.5);
    fs::remove_all(root);
    return 0;
} catch (const std::exception& error) {
    std::fprintf(stderr, "helmi_bench: %s\n", error.what());
    return 1;
}
