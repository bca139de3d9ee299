// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "../helmi/helmi_fixtures.h"
#include "cli_process.h"
#include "core/run.h"
#include "fault_support.h"
#include "test_support.h"
#include "vork/spectrum_file.h"

// Outputs that would replace a file the same run reads, under another name than the one the
// user gave for it: a second mount of a sample's folder, a HELMI data file named as another
// chosen file's output, a monitor file named as the protocol file. Each runs the built
// veldranox-cli, and proves that the input keeps its bytes.

namespace vdx::faults {
namespace {

namespace fs = std::filesystem;

// A small VORK sample root/sample (detector A, positions 00 to 02) and its protocol file.
struct Sample {
    test::TempFolder root;
    fs::path sample = root / "sample";
    fs::path out = root / "out";
    std::string monitors = " 1500 $00 2500 $01 3500 $02 ";

    Sample() {
        fs::create_directory(sample);
        fs::create_directory(out);
        for (int p = 0; p < 3; ++p) {
            test::WriteBytes(sample / VorkSpectrumFileName("steel", 0, p),
                             test::VorkBytes(test::RampCounts(1, static_cast<std::uint32_t>(p))));
        }
    }
    std::string Chosen() const { return (sample / "steel.A00").string(); }
};

TEST(ReplacedInputs, AMonitorFileUnderTheProtocolFilesNameIsRefusedBeforeAnythingIsWritten) {
    Sample f;
    const fs::path monitors = f.out / ProtocolFileName;
    test::WriteBytes(monitors, f.monitors);
    std::vector<std::string> vork = {
        "vork",       "--detectors",     "A-A", "--positions",  "0-2",
        "--monitors", monitors.string(), "-o",  f.out.string(), f.Chosen()};
    const Snapshot before = SnapshotOf(f.root.path());
    const CliExit refused = RunCliProcess({.args = vork});
    EXPECT_EQ(refused.status, 2);
    EXPECT_EQ(refused.err, "veldranox-cli: " + ProtocolFileReplacesInput(monitors.string()) + "\n");
    EXPECT_EQ(refused.out, "");
    ExpectUnchangedExcept(before, SnapshotOf(f.root.path()), {});

    // Without the protocol file the run has no output of that name and converts.
    std::vector<std::string> withoutProtocol = vork;
    withoutProtocol.insert(withoutProtocol.begin() + 1, "--no-protocol-file");
    EXPECT_EQ(RunCliProcess({.args = withoutProtocol}).status, 0);
    EXPECT_EQ(test::ReadBytes(monitors), f.monitors);

    // Another name of the same file (a hard link) is replaced, as any output name is: the file
    // keeps its bytes under the name the run read it by.
    fs::remove(monitors);
    const fs::path elsewhere = f.root / "steel_protocol.txt";
    test::WriteBytes(elsewhere, f.monitors);
    fs::create_hard_link(elsewhere, monitors);
    vork[6] = elsewhere.string();
    EXPECT_EQ(RunCliProcess({.args = vork}).status, 0);
    EXPECT_EQ(test::ReadBytes(elsewhere), f.monitors);
    EXPECT_NE(test::ReadBytes(monitors), f.monitors) << "the protocol file stands there now";
}

TEST(ReplacedInputs, AHelmiDataFileThatWouldReplaceAChosenFileIsNotWritten) {
    test::TempFolder folder;
    const std::string raw = test::HelmiBytes({5, 6, 7});
    const std::string other = test::HelmiBytes({9});
    test::WriteBytes(folder / "runa.b", raw);
    // Made from runa.b by its name, and chosen too: either order of the two.
    test::WriteBytes(folder / "runa_b.gda", other);
    // Files chosen before them put the two in later chunks of the list, on other threads.
    std::vector<std::string> fillers;
    for (int k = 0; k < 40; ++k) {
        fillers.push_back((folder / ("fill" + std::to_string(100 + k) + "a.dat")).string());
        test::WriteBytes(fillers.back(), test::HelmiBytes({k}));
    }
    for (const std::size_t before : {std::size_t{0}, fillers.size()}) {
        for (const bool outputFirst : {true, false}) {
            std::vector<std::string> chosen(fillers.begin(),
                                            fillers.begin() + static_cast<std::ptrdiff_t>(before));
            chosen.push_back((folder / "runa.b").string());
            chosen.push_back((folder / "runa_b.gda").string());
            if (!outputFirst) std::swap(chosen[before], chosen[before + 1]);
            std::vector<std::string> args = {"helmi", "-o", folder.str()};
            args.insert(args.end(), chosen.begin(), chosen.end());
            const CliExit run = RunCliProcess({.args = args});
            EXPECT_EQ(run.status, 1) << run.err;
            EXPECT_NE(run.out.find("   !!!ERROR!!!\nThe data file runa_b.gda would replace " +
                                   (folder / "runa_b.gda").string() +
                                   ", which this run reads: it is not written!\n"),
                      std::string::npos)
                << run.out;
            const std::string written =
                before == 0 ? "1 data file written" : std::to_string(before + 1) + " data files";
            EXPECT_NE(run.err.find(written), std::string::npos) << run.err;
            EXPECT_EQ(test::ReadBytes(folder / "runa_b.gda"), other);
            EXPECT_TRUE(fs::exists(folder / "runa_b_gda.gda"));
        }
    }
}

TEST(ReplacedInputs, ASumIntoASecondMountOfASamplesFolderIsRefused) {
    Sample f;
    const fs::path mounted = f.root / "mounted";
    fs::create_directory(mounted);
    const fs::path sample = f.sample;
    const ChildOutcome child = RunInChild(
        [&]() -> std::optional<std::string> {
            if (geteuid() != 0) return std::string("a bind mount needs root");
            if (unshare(CLONE_NEWNS) != 0 ||
                mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
                return std::string("no mount namespace of its own (") + std::strerror(errno) + ")";
            }
            if (mount(sample.c_str(), mounted.c_str(), nullptr, MS_BIND, nullptr) != 0) {
                return std::string("no bind mount here (") + std::strerror(errno) + ")";
            }
            return std::nullopt;
        },
        [&] {
            // Another name than the sample's folder's, whose files the sum would replace.
            const CliExit sum = RunCliProcess({.args = {"sum", "--sample", "1=" + f.Chosen(), "-o",
                                                        mounted.string(), "--name", "STEEL"}});
            return std::to_string(sum.status) + "\n" + sum.err;
        });
    if (!child.skipReason.empty()) GTEST_SKIP() << child.skipReason;
    EXPECT_EQ(child.output,
              "2\nveldranox-cli: The output folder and filename are those of sample No.1: the "
              "summed files would replace its data files. Please choose another output folder "
              "or filename!\n");
    EXPECT_EQ(test::ReadBytes(f.sample / "steel.A01"), test::VorkBytes(test::RampCounts(1, 1)));

    // A monitor file that a summed file would replace is refused as well.
    const fs::path monitors = f.out / "SUMSAMPLE.A02";
    test::WriteBytes(monitors, f.monitors);
    const CliExit sum = RunCliProcess({.args = {"sum", "--sample", "1=" + f.Chosen(), "--monitors",
                                                "1=" + monitors.string(), "-o", f.out.string()}});
    EXPECT_EQ(sum.status, 2);
    EXPECT_NE(sum.err.find("veldranox-cli: The summed file SumSample.A02 would replace " +
                           monitors.string() +
                           ", which the summation reads. Please choose another output folder "
                           "or filename!\n"),
              std::string::npos)
        << sum.err;
    EXPECT_EQ(test::EntryNames(f.out), std::vector<std::string>{"SUMSAMPLE.A02"});
}

}  // namespace
}  // namespace vdx::faults
