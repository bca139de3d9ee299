// SPDX-License-Identifier: GPL-3.0-or-later
// `veldranox-cli vork` converting a whole VORK sample, as a process, on 1, 4 and 8 threads, on
// a memory-backed folder and on a local disk, against the floor program doing the same file
// work on the same threads; then the same sample read with the wrong byte order (about half
// of all channels raise an error: millions of protocol lines), timed against the normal run,
// with the command's peak memory. The conversion timed inside this process follows as a
// second line where it shows what the process start and the protocol printing cost.

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>

#include "bench_support.h"
#include "command_floor.h"
#include "workloads.h"

namespace {

using namespace vdx;
namespace fs = std::filesystem;

constexpr int Rounds = 9;
constexpr int WrongOrderRounds = 5;
constexpr std::size_t ThreadCounts[] = {1, 4, 8};

// The target for the ratio to the replacing floor on a memory-backed folder (0: none).
double TargetFor(std::size_t threads) {
    return threads == 4 ? 1.15 : threads == 8 ? 1.2 : 0;
}

bench::CommandComparison Compare(const bench::VorkWorkload& sample, const fs::path& root,
                                 std::size_t threads, bool wrongOrder, int rounds) {
    const fs::path out = root / "out", floor = root / "floor";
    fs::remove_all(out);
    fs::remove_all(floor);
    fs::create_directories(floor);
    return bench::CompareCommandWithFloors(
        {sample.Command(out, wrongOrder), sample.inputs(), out, threads}, floor, rounds);
}

// The sample on 1, 4 and 8 threads with its files in `root`; the targets apply on a
// memory-backed folder (`targets`), where the in-process line follows too (`inProcess`).
void MeasureIn(const fs::path& root, const std::string& where, bool targets, bool inProcess) {
    bench::VorkWorkload::Write(root / "sample");
    const bench::VorkWorkload sample(root / "sample");
    bench::PlainReads(sample.inputs());  // warm the cache
    std::printf("%s, %zu spectrum files:\n", where.c_str(), sample.inputs().size());
    for (std::size_t threads : ThreadCounts) {
        const bench::CommandComparison times = Compare(sample, root, threads, false, Rounds);
        bench::ReportCommand("  VORK sample, " + std::to_string(threads) + " thread(s)", times,
                             targets ? TargetFor(threads) : 0);
        if (!inProcess) continue;
        const bench::ThreadLimit limit(threads);
        bench::ReportInProcess("    in process",
                               bench::BestOf(Rounds, [&] { sample.Run(root / "out"); }), times);
    }
}

void MeasureWrongOrder(const fs::path& root) {
    const bench::VorkWorkload sample(root / "sample");
    std::printf("read with the wrong byte order, 1 thread:\n");
    const bench::CommandComparison normal = Compare(sample, root, 1, false, WrongOrderRounds);
    const bench::CommandComparison wrong = Compare(sample, root, 1, true, WrongOrderRounds);
    const double protocol = fs::file_size(root / "out" / "VELDRANOX_protocol.txt") / 1048576.0;
    bench::ReportCommand("  VORK sample, wrong byte order", wrong, 0);
    const double ratio = wrong.command.Median() / normal.command.Median();
    std::printf("  %-42s %7.2f (right order %.3f s; target <= 4.00) %s\n",
                "time against the right byte order", ratio, normal.command.Median(),
                ratio <= 4 ? "ok" : "ABOVE TARGET");
    const double peak = wrong.command.peakBytes / 1048576.0;
    std::printf(
        "  %-42s %7.1f MiB (protocol file %.1f MiB, right order %.1f MiB; target <= 32 MiB) %s\n",
        "peak memory of veldranox-cli", peak, protocol, normal.command.peakBytes / 1048576.0,
        peak <= 32 ? "ok" : "ABOVE TARGET");
}

fs::path DiskFolder() {
    const char* chosen = std::getenv("VELDRANOX_BENCH_DISK_DIR");
    fs::path folder = fs::path(chosen != nullptr ? chosen : "/var/tmp") / "veldranox-bench-vork";
    fs::remove_all(folder);
    fs::create_directories(folder);
    return folder;
}

}  // namespace

int main() try {
    bench::DescribeMachine();
    const fs::path memory = bench::ScratchFolder("vork");
    MeasureIn(memory, "memory-backed folder " + memory.string(), true, true);
    MeasureWrongOrder(memory);
    fs::remove_all(memory);

    const fs::path disk = DiskFolder();
    MeasureIn(disk, "local disk " + disk.string() + " (VELDRANOX_BENCH_DISK_DIR)", false, false);
    fs::remove_all(disk);
    return 0;
} catch (const std::exception& error) {
    std::fprintf(stderr, "vork_bench: %s\n", error.what());
    return 1;
}
