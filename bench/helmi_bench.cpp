// SPDX-License-Identifier: GPL-3.0-or-later
// `veldranox-cli helmi` converting 300 spectrum files (100 for each of the letters a, b, c)
// normalised by their letters' vanadium spectra, as a process on 1, 2 and 4 threads, against
// the floor program doing the same file work on the same threads; the conversion timed
// inside this process follows as a second line.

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
    const fs::path root = bench::ScratchFolder("helmi");
    const fs::path in = root / "in", out = root / "out", floor = root / "floor";
    for (const auto& folder : {in, out, floor}) fs::create_directories(folder);
    bench::HelmiWorkload::Write(in);
    const bench::HelmiWorkload work(in);
    bench::PlainReads(work.inputs());  // warm the cache

    std::printf("HELMI run of %zu files, normalised:\n", work.dataFiles());
    for (std::size_t threads : {1, 2, 4}) {
        const bench::CommandComparison times = bench::CompareCommandWithFloors(
            {work.Command(out), work.inputs(), out, threads}, floor, 15);
        bench::ReportCommand("  HELMI, 300 files, " + std::to_string(threads) + " thread(s)", times,
                             threads == 4 ? 1.3 : 0);
        const bench::ThreadLimit limit(threads);
        bench::ReportInProcess("    in process", bench::BestOf(9, [&] { work.Run(out); }), times);
    }
    fs::remove_all(root);
    return 0;
} catch (const std::exception& error) {
    std::fprintf(stderr, "helmi_bench: %s\n", error.what());
    return 1;
}
