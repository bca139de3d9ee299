// Converting a whole VORK sample, and the same sample read with the wrong byte order (about
// half of all channels raise an error: millions of protocol lines), each beside a floor of
// plain reads of the same input files and one plain write per output file of the same size.

#include <cstdio>
#include <filesystem>
#include <string>

#include "bench_support.h"
#include "core/parameter_summary.h"
#include "core/run.h"
#include "demo_data.h"
#include "instruments/instrument_conversions.h"

namespace {

using namespace vdx;
namespace fs = std::filesystem;

std::int64_t Convert(const fs::path& sample, const fs::path& out, bool prepared) {
    ConversionSettings settings;
    settings.preparedSpectra = prepared;
    auto summary = BuildParameterSummary(settings, CaptionOf(settings.diffractometer),
                                         CaptionOf(settings.vanadiumSpectrum));
    RunMemory memory;
    bench::BenchHost host({(sample / "steel.A00").string()}, out.string());
    return ConversionRun(InstrumentConversions(), settings, memory, summary, host).errorCount;
}

}  // namespace

int main() {
    const fs::path root = bench::ScratchFolder("vork");
    const fs::path sample = root / "sample", out = root / "out", floor = root / "floor";
    fs::create_directories(sample);
    fs::create_directories(out);
    fs::create_directories(floor);
    if (!demo::WriteVorkSample(sample).Succeeded()) {
        std::fprintf(stderr, "cannot write the demo sample\n");
        return 1;
    }
    std::vector<fs::path> inputs = bench::FilesIn(sample);
    bench::PlainReads(inputs);  // warm the cache

    std::printf("VORK sample of %zu spectrum files\n", inputs.size());
    for (bool wrongOrder : {false, true}) {
        std::int64_t errors = 0;
        auto convert = [&] { errors = Convert(sample, out, wrongOrder); };
        convert();
        std::vector<std::uint64_t> sizes = bench::FileSizes(out);
        bench::Comparison times =
            bench::CompareWithFloor(wrongOrder ? 3 : 5, convert, [&](bench::FloorWrites writes) {
                bench::PlainReads(inputs);
                bench::PlainWrites(floor, sizes, writes);
            });
        std::uint64_t protocolBytes = fs::file_size(out / "VELDRANOX_protocol.txt");
        std::printf("  %s: %lld error events, protocol file %.1f MiB\n",
                    wrongOrder ? "wrong byte order" : "right byte order",
                    static_cast<long long>(errors), protocolBytes / 1048576.0);
        bench::Report(wrongOrder ? "(b) conversion read with the wrong byte order"
                                 : "(a) conversion of the whole sample",
                      times, wrongOrder ? 2.0 : 1.3);
        if (wrongOrder) {
            bench::ChildRun child =
                bench::RunChild({VELDRANOX_CLI_PATH, "vork", "--prepared", "-o", out.string(),
                                 (sample / "steel.A00").string()});
            double peak = child.peakBytes / 1048576.0;
            double limit = protocolBytes / 1048576.0 + 100.0;
            std::printf(
                "%-46s %8.1f MiB  limit %8.1f MiB (protocol + 100 MiB) %s; "
                "veldranox-cli took %.3f s with the protocol on stdout\n",
                "(b) peak memory of veldranox-cli", peak, limit,
                peak <= limit ? "ok" : "ABOVE TARGET", child.seconds);
        }
        fs::remove_all(out);
        fs::create_directories(out);
    }
    fs::remove_all(root);
    return 0;
}
