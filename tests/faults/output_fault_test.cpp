#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "core/numbers.h"
#include "fault_support.h"
#include "sum/sum_inputs.h"
#include "sum/summation.h"
#include "test_support.h"
#include "vork/spectrum_file.h"

// Faults of the output side: a folder the run may not write into, a device that is full from
// the first byte, and a small file system that fills up part-way through a run.

namespace vdx::faults {
namespace {

namespace fs = std::filesystem;

constexpr std::size_t GsasFileBytes = 312 * 82;  // a VORK data file of counts below 10^6

// A VORK sample of `positions` spectra of detector A and the settings that convert them all.
struct VorkSample {
    test::TempFolder in;
    test::TempFolder out;
    ConversionSettings settings;

    explicit VorkSample(int positions) {
        (void)ApplyDiffractometerSelection(settings, DiffractometerKind::VorkBefore2011);
        settings.firstDetector = settings.lastDetector = "A";
        settings.lastPosition = positions - 1;
        for (int p = 0; p < positions; ++p) {
            test::WriteBytes(in / VorkSpectrumFileName("steel", 0, p),
                             test::VorkBytes(test::RampCounts()));
        }
    }
    std::vector<std::string> chosen() const { return {(in / "steel.A00").string()}; }
    RunRecord Convert() const { return RunConversion(settings, chosen(), out.str()); }
};

// The sum tool summing the sample onto itself into `folder` as "SumSample".
SumResult SumInto(const VorkSample& sample, const std::string& folder) {
    SumInputs inputs;
    (void)SelectDataFile(inputs, 1, (sample.in / "steel.A00").string());
    SelectOutputFolder(inputs, folder);
    NullProgress progress;
    return SumUp(inputs, {}, {}, "", progress);
}

std::string Names(const std::vector<std::string>& names) {
    std::string text;
    for (const std::string& name : names) text += name + " ";
    return text;
}

TEST(OutputFaults, AReadOnlyFolderCostsOneErrorPerFileAndTouchesNothing) {
    VorkSample sample(2);
    fs::permissions(sample.out.path(),
                    fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    const Snapshot inBefore = SnapshotOf(sample.in.path());
    const Snapshot outBefore = SnapshotOf(sample.out.path());

    ChildOutcome child = RunInChild(GiveUpRoot, [&] {
        std::string reply = Serialise(sample.Convert());
        SumResult sum = SumInto(sample, sample.out.str());
        return reply + "sum: " + IntegerText(sum.filesWritten) +
               " written, not written: " + Names(sum.filesNotWritten) + "\n" +
               UnwrittenFilesMessage(sum);
    });
    if (!child.skipReason.empty()) GTEST_SKIP() << child.skipReason;

    RunRecord run = ParseRunRecord(child.output);
    // Script first (it is created when the conversion begins), then each data file; every
    // spectrum is still read and reported, and the run ends as usual.
    ExpectInOrder(run.protocol,
                  {"   !!!ERROR!!!", "Could not create a MAUD script file!",
                   "Trying to access the file:", "   steel.A00", "   !!!ERROR!!!",
                   "Could not create a data file!", "Writing to file:", "  steel_A00.gda",
                   "Bytes written:", "   0", "Trying to access the file:", "   steel.A01",
                   "   !!!ERROR!!!", "Could not create a data file!", "Bytes written:", "   0",
                   "VELDRANOX protocol file end at"});
    ExpectErrorsCounted(run, 3);
    EXPECT_TRUE(run.protocolFileFailed);
    EXPECT_NE(child.output.find("sum: 0 written, not written: SumSample.A00 SumSample.A01 \n"
                                "2 summed files could not be written to the folder " +
                                sample.out.str() + "!"),
              std::string::npos)
        << child.output;

    ExpectUnchangedExcept(inBefore, SnapshotOf(sample.in.path()), {});
    ExpectUnchangedExcept(outBefore, SnapshotOf(sample.out.path()), {});
}

TEST(OutputFaults, AFullDeviceIsReportedForTheFilesThatReachItAndTheRunGoesOn) {
    // The run replaces files of its output names, so names that lead to /dev/full make every
    // write to them fail as on a disk without space.
    VorkSample sample(3);
    for (const char* name :
         {"steel_A01.gda", "steel_MAUD_script.cif", "VELDRANOX_protocol.txt", "SumSample.A02"}) {
        fs::create_symlink("/dev/full", sample.out / name);
    }
    test::WriteBytes(sample.out / "notes.txt", "the user's own file");
    const Snapshot inBefore = SnapshotOf(sample.in.path());
    const Snapshot outBefore = SnapshotOf(sample.out.path());

    RunRecord run = sample.Convert();
    ExpectInOrder(
        run.protocol,
        {"  steel_A00.gda", "Bytes written:", "   " + IntegerText(GsasFileBytes), "  steel_A01.gda",
         "Bytes written:", "   0", "   !!!ERROR!!!",
         "Could not write the whole data file (" + IntegerText(GsasFileBytes) + " bytes)!",
         "  steel_A02.gda", "   " + IntegerText(GsasFileBytes), "   !!!ERROR!!!",
         "Could not write the whole MAUD script file (0 of 228 bytes written)!"});
    ExpectErrorsCounted(run, 2);
    EXPECT_TRUE(run.protocolFileFailed);
    EXPECT_EQ(fs::file_size(sample.out / "steel_A00.gda"), GsasFileBytes);
    EXPECT_EQ(fs::file_size(sample.out / "steel_A02.gda"), GsasFileBytes);

    SumResult sum = SumInto(sample, sample.out.str());
    EXPECT_EQ(sum.filesWritten, 2);
    EXPECT_EQ(sum.filesNotWritten, std::vector<std::string>{"SumSample.A02"});

    ExpectUnchangedExcept(inBefore, SnapshotOf(sample.in.path()), {});
    ExpectUnchangedExcept(outBefore, SnapshotOf(sample.out.path()),
                          {"steel_A00.gda", "steel_A02.gda", "SumSample.A00", "SumSample.A01"});
}

TEST(OutputFaults, ADiskThatFillsUpPartWayIsReportedFileByFile) {
    // 64 KiB hold two data files of 25 KiB and part of a third.
    VorkSample sample(5);
    const Snapshot inBefore = SnapshotOf(sample.in.path());
    ChildOutcome child = RunInChild(PrivateTmpfs(sample.out.path(), 64), [&] {
        std::string reply = Serialise(sample.Convert());
        for (const fs::directory_entry& entry : fs::directory_iterator(sample.out.path())) {
            reply += "file " + entry.path().filename().string() + " " +
                     IntegerText(static_cast<std::int64_t>(entry.file_size())) + "\n";
        }
        return reply;
    });
    if (!child.skipReason.empty()) GTEST_SKIP() << child.skipReason;

    RunRecord run = ParseRunRecord(child.output);
    const std::string incomplete =
        "Could not write the whole data file (" + IntegerText(GsasFileBytes) + " bytes)!";
    ExpectInOrder(run.protocol,
                  {"  steel_A00.gda", "   " + IntegerText(GsasFileBytes), "  steel_A01.gda",
                   "   " + IntegerText(GsasFileBytes), "  steel_A02.gda", incomplete,
                   "  steel_A03.gda", incomplete, "  steel_A04.gda", incomplete,
                   "Could not write the whole MAUD script file (0 of 308 bytes "
                   "written)!"});
    ExpectErrorsCounted(run, 4);
    EXPECT_TRUE(run.protocolFileFailed);
    EXPECT_NE(child.output.find("file steel_A00.gda " + IntegerText(GsasFileBytes) + "\n"),
              std::string::npos);
    EXPECT_NE(child.output.find("file steel_A01.gda " + IntegerText(GsasFileBytes) + "\n"),
              std::string::npos);
    ExpectUnchangedExcept(inBefore, SnapshotOf(sample.in.path()), {});
}

TEST(OutputFaults, ADiskThatFillsUpUnderSeveralThreadsIsReportedFileByFile) {
    // 72 spectra go to several threads, which write side by side until 256 KiB are full. Which
    // files fail then depends on the threads' timing; each must be told as on one thread.
    VorkSample sample(72);
    ChildOutcome child = RunInChild(PrivateTmpfs(sample.out.path(), 256), [&] {
        std::string reply = Serialise(sample.Convert());
        for (const fs::directory_entry& entry : fs::directory_iterator(sample.out.path())) {
            reply += "file " + entry.path().filename().string() + " " +
                     IntegerText(static_cast<std::int64_t>(entry.file_size())) + "\n";
        }
        return reply;
    });
    if (!child.skipReason.empty()) GTEST_SKIP() << child.skipReason;

    RunRecord run = ParseRunRecord(child.output);
    const std::string incomplete =
        "Could not write the whole data file (" + IntegerText(GsasFileBytes) + " bytes)!";
    int whole = 0, failed = 0;
    for (int p = 0; p < 72; ++p) {
        const std::string name = VorkSpectrumFileName("steel", 0, p);
        const std::string data = "steel_A" + name.substr(7) + ".gda";
        auto at = std::find(run.protocol.begin(), run.protocol.end(), "  " + data);
        ASSERT_NE(at, run.protocol.end()) << data;
        ASSERT_EQ(at[1], "Bytes written:") << data;
        const bool reportedIncomplete = at[3] == "   !!!ERROR!!!" && at[4] == incomplete;
        const bool onDiskWhole =
            child.output.find("file " + data + " " + IntegerText(GsasFileBytes) + "\n") !=
            std::string::npos;
        EXPECT_NE(reportedIncomplete, onDiskWhole) << data;
        (reportedIncomplete ? failed : whole) += 1;
    }
    EXPECT_GT(whole, 0);
    EXPECT_GT(failed, 0);
    const bool scriptFailed =
        std::find_if(run.protocol.begin(), run.protocol.end(), [](const std::string& line) {
            return line.rfind("Could not write the whole MAUD script file", 0) == 0;
        }) != run.protocol.end();
    ExpectErrorsCounted(run, failed + (scriptFailed ? 1 : 0));
}

}  // namespace
}  // namespace vdx::faults
