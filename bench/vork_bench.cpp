// SPDX-License-Identifier: GPL-3.0-or-later
// Converting a whole VORK sample on one thread and on several, and the same sample read with
// the wrong byte order (about half of all channels raise an error: millions of protocol
// lines), each beside a floor of plain reads of the same input files and one plain write per
// output file of the same size.

#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <string>

#include "bench_support.h"
#include "core/work_parts.h"
#include "workloads.h"

namespace {

using namespace vdx;
namespace fs = std::filesystem;

struct Measured {
    bench::Comparison times;
    std::int64_t errors = 0;
    std::uint64_t protocolBytes = 0;
};

Measured Measure(const bench::VorkWorkload& sample, const fs::path& out, const fs::path& floor,
                 bool wrongOrder) {
    Measured measured;
    measured.times = bench::CompareConversionWithFloor(
        wrongOrder ? 3 : 5, [&] { measured.errors = sample.Run(out, wrongOrder); }, sample.inputs(),
        out, floor);
    measured.protocolBytes = fs::file_size(out / "VELDRANOX_protocol.txt");
    fs::remove_all(out);
    fs::create_directories(out);
    return measured;
}

}  // namespace

int main() try {
    const fs::path root = bench::ScratchFolder("vork");
    const fs::path sampleFolder = root / "sample", out = root / "out", floor = root / "floor";
    fs::create_directories(out);
    fs::create_directories(floor);
    bench::VorkWorkload::Write(sampleFolder);
    const bench::VorkWorkload sample(sampleFolder);
    bench::PlainReads(sample.inputs());  // warm the cache

    const std::size_t threads = WorkPartsFor(sample.inputs().size());
    std::printf("VORK sample of %zu spectrum files\n", sample.inputs().size());
    Measured oneThread;
    {
        bench::ThreadLimit limit(1);
        oneThread = Measure(sample, out, floor, false);
    }
    const Measured several = Measure(sample, out, floor, false);
    std::printf("  right byte order: %lld error events, protocol file %.1f MiB\n",
                static_cast<long long>(several.errors), several.protocolBytes / 1048576.0);
    bench::Report("(a) conversion of the whole sample, 1 thread", oneThread.times, 1.3);
    bench::Report("(a) the same on " + std::to_string(threads) + " threads", several.times, 0.8);
    std::printf("%-46s %8.2f\n", "(a) time on several threads / on one thread",
                several.times.seconds / oneThread.times.seconds);

    const Measured wrong = Measure(sample, out, floor, true);
    std::printf("  wrong byte order: %lld error events, protocol file %.1f MiB\n",
                static_cast<long long>(wrong.errors), wrong.protocolBytes / 1048576.0);
    bench::Report("(b) conversion read with the wrong byte order", wrong.times, 2.0);
    bench::ChildRun child = bench::RunChild({VELDRANOX_CLI_PATH, "vork", "--prepared", "-o",
                                             out.string(), (sampleFolder / "steel.A00").string()});
    const double peak = child.peakBytes / 1048576.0;
    const double limit = wrong.protocolBytes / 1048576.0 + 100.0;
    std::printf(
        "%-46s %8.1f MiB  limit %8.1f MiB (protocol + 100 MiB) %s; "
        "veldranox-cli took %.3f s with the protocol on stdout\n",
        "(b) peak memory of veldranox-cli", peak, limit, peak <= limit ? "ok" : "ABOVE TARGET",
        child.seconds);
    fs::remove_all(root);
    return 0;
} catch (const std::exception& error) {
    std::fprintf(stderr, "vork_bench: %s\n", error.what());
    return 1;
}
