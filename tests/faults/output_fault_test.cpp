// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "core/numbers.h"
#include "fault_support.h"
#include "instruments/instrument_registry.h"
#include "sum/sum_inputs.h"
#include "sum/summation.h"
#include "test_support.h"
#include "vork/spectrum_file.h"

// Faults of the output side: a folder the run may not write into, links, FIFOs and folders
// under the names a run writes, and a small file system that fills up part-way through a run.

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
        settings.vork.firstDetector = settings.vork.lastDetector = "A";
        settings.vork.lastPosition = positions - 1;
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
        return reply + "sum: " + IntegerText(sum.FilesWritten()) +
               " written, not written: " + Names(sum.filesNotWritten) + "\n" +
               UnwrittenFilesMessage(sum) + "\nsum's reason: " + sum.writeFailure + "\n";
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
    // The protocol's lines stay as they were; the run's report gives the system's reason once.
    EXPECT_EQ(run.writeFailure, std::strerror(EACCES));
    EXPECT_NE(child.output.find("sum: 0 written, not written: SumSample.A00 SumSample.A01 \n"
                                "2 summed files could not be written to the folder " +
                                sample.out.str() + "!"),
              std::string::npos)
        << child.output;
    EXPECT_NE(child.output.find("\nsum's reason: " + std::string(std::strerror(EACCES)) + "\n"),
              std::string::npos)
        << child.output;

    ExpectUnchangedExcept(inBefore, SnapshotOf(sample.in.path()), {});
    ExpectUnchangedExcept(outBefore, SnapshotOf(sample.out.path()), {});
}

TEST(OutputFaults, TheSumGivesTheReasonWhenTheDiskFillsUp) {
    // A summed file takes two pages of a tmpfs: two of the four fit into 16 KiB.
    VorkSample sample(4);
    ChildOutcome child = RunInChild(PrivateTmpfs(sample.out.path(), 16), [&] {
        SumResult sum = SumInto(sample, sample.out.str());
        return IntegerText(sum.FilesWritten()) + " written\n" + sum.writeFailure + "\n" +
               SumCompletionReport(sum).back() + "\n";
    });
    if (!child.skipReason.empty()) GTEST_SKIP() << child.skipReason;

    const std::string reason = std::strerror(ENOSPC);
    EXPECT_EQ(child.output,
              "2 written\n" + reason + "\nFiles could not be written: " + reason + "\n");
}

TEST(OutputFaults, LinksAndSpecialFilesUnderOutputNamesAreReplacedNeverWrittenThrough) {
    // What a shared instrument folder may hold under the names a run writes: links to files
    // elsewhere (one of them to a raw spectrum of the sample itself), a hard link, a link to a
    // device, a FIFO (whose opening would wait for a writer for good) and a folder.
    VorkSample sample(4);
    test::TempFolder elsewhere;
    test::WriteBytes(elsewhere / "victim.txt", "another file");
    test::WriteBytes(elsewhere / "linked.gda", "another link's data");
    fs::create_symlink(elsewhere / "victim.txt", sample.out / "steel_A00.gda");
    fs::create_symlink(sample.in / "steel.A01", sample.out / "steel_A01.gda");
    fs::create_hard_link(elsewhere / "linked.gda", sample.out / "steel_A02.gda");
    fs::create_symlink("/dev/full", sample.out / "steel_MAUD_script.cif");
    ASSERT_EQ(mkfifo((sample.out / "VELDRANOX_protocol.txt").c_str(), 0600), 0);
    fs::create_directory(sample.out / "steel_A03.gda");
    test::WriteBytes(sample.out / "steel_A03.gda" / "notes.txt", "the user's own file");
    fs::create_symlink(sample.in / "steel.A00", sample.out / "SumSample.A00");
    ASSERT_EQ(mkfifo((sample.out / "SumSample.A01").c_str(), 0600), 0);
    fs::create_directory(sample.out / "SumSample.A02");
    const Snapshot inBefore = SnapshotOf(sample.in.path());
    const Snapshot elsewhereBefore = SnapshotOf(elsewhere.path());
    const Snapshot outBefore = SnapshotOf(sample.out.path());

    // In a child that an alarm ends, so that a run waiting on a FIFO fails instead of hanging.
    ChildOutcome child = RunInChild(
        [] {
            alarm(60);
            return std::optional<std::string>();
        },
        [&] {
            std::string reply = Serialise(sample.Convert());
            SumResult sum = SumInto(sample, sample.out.str());
            return reply + "sum: " + IntegerText(sum.FilesWritten()) +
                   " written, not written: " + Names(sum.filesNotWritten) + "\n";
        });
    ASSERT_TRUE(child.skipReason.empty()) << child.skipReason;
    RunRecord run = ParseRunRecord(child.output);
    ExpectInOrder(run.protocol,
                  {"  steel_A00.gda", "   " + IntegerText(GsasFileBytes), "  steel_A03.gda",
                   "Bytes written:", "   " + IntegerText(GsasFileBytes), "   !!!ERROR!!!",
                   "Could not write the data file: a folder of that name stands in the output "
                   "folder!"});
    ExpectErrorsCounted(run, 1);
    EXPECT_FALSE(run.protocolFileFailed);
    EXPECT_NE(child.output.find("sum: 3 written, not written: SumSample.A02 \n"), std::string::npos)
        << child.output;

    // Every name now holds the run's own complete file; nothing outside the output folder, and
    // none of the raw spectra, was touched; the folders stand as they were.
    ExpectUnchangedExcept(inBefore, SnapshotOf(sample.in.path()), {});
    ExpectUnchangedExcept(elsewhereBefore, SnapshotOf(elsewhere.path()), {});
    const std::set<std::string> replaced = {
        "steel_A00.gda", "steel_A01.gda",         "steel_A02.gda",
        "SumSample.A00", "steel_MAUD_script.cif", "VELDRANOX_protocol.txt",
        "SumSample.A01", "SumSample.A03",         "SumSample_protocol.txt"};
    ExpectUnchangedExcept(outBefore, SnapshotOf(sample.out.path()), replaced);
    for (const std::string& name : replaced) {
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(sample.out / name))) << name;
        EXPECT_EQ(fs::hard_link_count(sample.out / name), 1u) << name;
    }
    EXPECT_EQ(fs::file_size(sample.out / "steel_A01.gda"), GsasFileBytes);
    EXPECT_EQ(fs::file_size(sample.out / "SumSample.A00"), 6200u);
    EXPECT_EQ(test::ReadBytes(sample.out / "steel_A03.gda" / "notes.txt"), "the user's own file");
}

TEST(OutputFaults, ADiskThatFillsUpPartWayKeepsTheEarlierFilesAndLeavesNoPart) {
    // 64 KiB (16 pages) hold two data files of 25 KiB (7 pages each), the earlier file below
    // and one page more: the script fits, the data files after the second and the protocol
    // file do not. A file that does not fit leaves nothing behind, and an earlier file of its
    // name stays as it was.
    VorkSample sample(5);
    const Snapshot inBefore = SnapshotOf(sample.in.path());
    ChildOutcome child = RunInChild(PrivateTmpfs(sample.out.path(), 64), [&] {
        test::WriteBytes(sample.out / "steel_A03.gda", "the earlier steel_A03.gda");
        std::string reply = Serialise(sample.Convert());
        for (const fs::directory_entry& entry : fs::directory_iterator(sample.out.path())) {
            reply += "file " + entry.path().filename().string() + " " +
                     IntegerText(static_cast<std::int64_t>(entry.file_size())) + "\n";
        }
        return reply + "A03: " + test::ReadBytes(sample.out / "steel_A03.gda") + "\n";
    });
    if (!child.skipReason.empty()) GTEST_SKIP() << child.skipReason;

    RunRecord run = ParseRunRecord(child.output);
    const std::string incomplete =
        "Could not write the whole data file (" + IntegerText(GsasFileBytes) + " bytes)!";
    ExpectInOrder(run.protocol, {"  steel_A00.gda", "   " + IntegerText(GsasFileBytes),
                                 "  steel_A01.gda", "   " + IntegerText(GsasFileBytes),
                                 "  steel_A02.gda", incomplete, "  steel_A03.gda", incomplete,
                                 "  steel_A04.gda", incomplete, "Errors encountered:  3"});
    ExpectErrorsCounted(run, 3);
    EXPECT_TRUE(run.protocolFileFailed);
    EXPECT_EQ(run.writeFailure, std::strerror(ENOSPC));
    std::set<std::string> files;
    std::istringstream lines(child.output.substr(child.output.find("\nfile ") + 1));
    for (std::string line; std::getline(lines, line) && line.rfind("file ", 0) == 0;) {
        files.insert(line.substr(5));
    }
    // The script lists the two data files that stand whole, not the earlier steel_A03.gda.
    EXPECT_EQ(files, (std::set<std::string>{"steel_A00.gda " + IntegerText(GsasFileBytes),
                                            "steel_A01.gda " + IntegerText(GsasFileBytes),
                                            "steel_A03.gda 25", "steel_MAUD_script.cif 188"}))
        << child.output;
    EXPECT_NE(child.output.find("A03: the earlier steel_A03.gda\n"), std::string::npos);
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
