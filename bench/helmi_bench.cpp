// A HELMI run of 300 spectrum files (100 for each of the letters a, b, c) normalised by their
// letters' vanadium spectra, beside a floor of plain reads of the same input files and one
// plain write per output file of the same size.

#include <cstdio>
#include <filesystem>
#include <string>

#include "bench_support.h"
#include "core/parameter_summary.h"
#include "core/run.h"
#include "core/work_parts.h"
#include "demo_data.h"
#include "instruments/instrument_conversions.h"

namespace {

using namespace vdx;
namespace fs = std::filesystem;

}  // namespace

int main() {
    const fs::path root = bench::ScratchFolder("helmi");
    const fs::path in = root / "in", out = root / "out", floor = root / "floor";
    for (const auto& folder : {in, out, floor}) fs::create_directories(folder);

    ConversionSettings settings;
    ApplyDiffractometerSelection(settings, DiffractometerKind::Helmi);
    settings.helmiMultiplier = 1;
    std::vector<std::string> data;
    std::vector<fs::path> readFiles;
    for (int letter = 0; letter < 3; ++letter) {
        const char l = static_cast<char>('a' + letter);
        fs::path vanadium = in / (std::string("vanadium_") + l + ".dat");
        if (!demo::WriteDemoFile(vanadium,
                                 demo::EncodeHelmiSpectrum(demo::HelmiVanadiumCounts(letter)))) {
            return 1;
        }
        settings.helmiVanadiumFiles[static_cast<std::size_t>(letter)] = vanadium.string();
        settings.helmiVanadiumOf[static_cast<std::size_t>(letter)] = letter;
        readFiles.push_back(vanadium);
        for (int run = 0; run < 100; ++run) {
            fs::path file = in / ("run" + std::to_string(1000 + run) + l + ".dat");
            auto counts = demo::HelmiDataCounts(letter, static_cast<std::uint32_t>(run + 1));
            if (!demo::WriteDemoFile(file, demo::EncodeHelmiSpectrum(counts))) return 1;
            data.push_back(file.string());
            readFiles.push_back(file);
        }
    }
    auto summary = BuildParameterSummary(settings, CaptionOf(settings.diffractometer), "");

    bench::PlainReads(readFiles);  // warm the cache
    std::int64_t errors = 0;
    auto convert = [&] {
        ConversionSettings copy = settings;
        RunMemory memory;
        memory.severalDataFiles = true;
        bench::BenchHost host(data, out.string());
        errors = ConversionRun(InstrumentConversions(), copy, memory, summary, host).errorCount;
    };
    convert();
    std::vector<std::uint64_t> sizes = bench::FileSizes(out);
    bench::Comparison times = bench::CompareWithFloor(9, convert, [&](bench::FloorWrites writes) {
        bench::PlainReads(readFiles);
        bench::PlainWrites(floor, sizes, writes);
    });
    std::printf("HELMI run of %zu files, normalised: %lld error events, %zu threads\n", data.size(),
                static_cast<long long>(errors), WorkPartsFor(data.size() / 3));
    bench::Report("HELMI conversion of 300 files", times, 1.5);
    fs::remove_all(root);
    return 0;
}
