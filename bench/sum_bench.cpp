// Summing three full VORK samples (3 x 1368 files read, 1368 written) beside a floor of plain
// reads of the same input files and one plain write per output file of the same size.

#include <cstdio>
#include <filesystem>

#include "bench_support.h"
#include "core/progress.h"
#include "core/work_parts.h"
#include "demo_data.h"
#include "sum/sum_inputs.h"
#include "sum/summation.h"

int main() {
    using namespace vdx;
    namespace fs = std::filesystem;
    const fs::path root = bench::ScratchFolder("sum");
    const fs::path out = root / "out", floor = root / "floor";
    fs::create_directories(out);
    fs::create_directories(floor);
    demo::SumSetOptions options;
    options.lastDetector = 18;
    options.lastPosition = 71;
    options.leaveGaps = false;
    if (!demo::WriteSumSet(root, options).Succeeded()) {
        std::fprintf(stderr, "cannot write the demo samples\n");
        return 1;
    }

    SumInputs inputs;
    std::vector<fs::path> readFiles;
    for (int n = 1; n <= SumSampleCount; ++n) {
        const std::string& name = options.sampleNames[static_cast<std::size_t>(n - 1)];
        fs::path folder = root / name;
        SelectDataFile(inputs, n, (folder / (name + ".A00")).string());
        (void)SelectMonitorFile(inputs, n, (folder / demo::VorkProtocolFileName(name)).string());
        (void)SelectCoefficientsFile(inputs, n,
                                     (folder / demo::CoefficientsFileName(name)).string(), '.');
        for (const fs::path& file : bench::FilesIn(folder)) {
            if (file.filename().string().rfind(name + ".", 0) == 0) readFiles.push_back(file);
        }
    }
    SelectOutputFolder(inputs, out.string());
    std::array<SumFileKind, SumSampleCount> kinds{};
    kinds[static_cast<std::size_t>(options.preparedSample)] = SumFileKind::Prepared;
    const std::array<std::int32_t, SumSampleCount> rotations = {0, -5, 90};

    bench::PlainReads(readFiles);  // warm the cache
    NullProgress progress;
    std::int64_t written = 0;
    auto sum = [&] {
        written = SumUp(inputs, kinds, rotations, "SumSample", progress).filesWritten;
    };
    sum();
    std::vector<std::uint64_t> sizes = bench::FileSizes(out);
    bench::Comparison times = bench::CompareWithFloor(5, sum, [&](bench::FloorWrites writes) {
        bench::PlainReads(readFiles);
        bench::PlainWrites(floor, sizes, writes);
    });
    std::printf("VORK sum of three samples: %zu files read, %lld written, %zu threads\n",
                readFiles.size(), static_cast<long long>(written), WorkPartsFor(SumFilesPerSample));
    bench::Report("sum of three full samples", times, 1.5);
    fs::remove_all(root);
    return 0;
}
