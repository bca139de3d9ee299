// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "cli/cli_host.h"
#include "cli_process.h"
#include "core/files.h"
#include "core/numbers.h"
#include "core/work_parts.h"
#include "fault_support.h"
#include "test_support.h"
#include "vork/spectrum_file.h"

// Faults that only the whole program meets: a run killed at any moment, a file-size limit, a
// standard output that is full or closed, a monitor file that is a pipe, and a second run into
// a folder in use. Each runs the built veldranox-cli as a process of its own.

namespace vdx::faults {
namespace {

namespace fs = std::filesystem;
using Files = std::map<std::string, std::string>;

constexpr std::size_t GsasFileBytes = 312 * 82;

bool IsTemporary(const std::string& name) {
    return name.rfind(".veldranox-", 0) == 0;
}

// Every file of the folder with its bytes (read plainly: a full sample is read many times); a
// folder (the temporary folder of a run's thread) is listed without bytes.
Files FilesIn(const fs::path& folder) {
    Files files;
    for (const auto& entry : fs::directory_iterator(folder)) {
        std::string& bytes = files[entry.path().filename().string()];
        if (entry.is_directory()) continue;
        if (std::FILE* file = std::fopen(entry.path().c_str(), "rb")) {
            bytes.resize(static_cast<std::size_t>(entry.file_size()));
            bytes.resize(std::fread(bytes.data(), 1, bytes.size(), file));
            std::fclose(file);
        }
    }
    return files;
}

// The protocol file without its two lines of the clock, which differ from run to run.
std::string WithoutTimes(const std::string& protocolFile) {
    std::vector<std::string> lines = test::SplitCrLf(protocolFile);
    if (lines.size() < 2) return protocolFile;
    lines[1] = lines.back() = "(time)";
    std::string text;
    for (const std::string& line : lines) text += line + "\r\n";
    return text;
}

bool SameFile(const std::string& name, const std::string& a, const std::string& b) {
    return name == ProtocolFileName ? WithoutTimes(a) == WithoutTimes(b) : a == b;
}

// A VORK sample of `positions` positions of each of `detectors` detectors in root/sample, and
// an output folder root/out.
struct SampleAndOutput {
    test::TempFolder root;
    fs::path out = root / "out";
    std::string chosen;  // the sample's file A00
    int positions;

    SampleAndOutput(int detectors, int positionCount) : positions(positionCount) {
        fs::create_directory(out);
        const fs::path sample = root / "sample";
        fs::create_directory(sample);
        for (int d = 0; d < detectors; ++d) {
            for (int p = 0; p < positions; ++p) {
                test::WriteBytes(sample / VorkSpectrumFileName("steel", d, p),
                                 test::VorkBytes(test::RampCounts(static_cast<std::uint32_t>(d + 1),
                                                                  static_cast<std::uint32_t>(p))));
            }
        }
        chosen = (sample / "steel.A00").string();
    }
    // The command that converts the sample's detector A into the output folder.
    std::vector<std::string> VorkOfDetectorA() const {
        return {"vork", "--detectors", "A-A", "--positions", "0-" + std::to_string(positions - 1),
                "-o",   out.string(),  chosen};
    }
};

TEST(ProcessFaults, ARunKilledAtAnyMomentLeavesEachFileTheEarlierOrTheNewOneWhole) {
    const SampleAndOutput f(VorkDetectorCount, PositionCount);
    const fs::path& out = f.out;
    const std::vector<std::string> run = {"vork", "-o", out.string(), f.chosen};
    // The earlier run's files differ from the new run's in every file: titles, script rows,
    // the protocol's settings.
    const std::vector<std::string> earlierRun = {"vork", "--vanadium", "2004",  "--no-mean",
                                                 "-o",   out.string(), f.chosen};

    const auto start = std::chrono::steady_clock::now();
    ASSERT_EQ(RunCliProcess({.args = run}).status, 0);
    const auto duration = std::chrono::steady_clock::now() - start;
    const Files fresh = FilesIn(out);
    ASSERT_EQ(fresh.size(), 1368u + 2u);
    ASSERT_LE(RunCliProcess({.args = earlierRun}).status, 1);
    const Files earlier = FilesIn(out);
    ASSERT_EQ(earlier.size(), fresh.size());

    // Kills spread over the run, from its start to its end, by the signals a logout, a Ctrl-C
    // and an out-of-memory killer send. SIGKILL ends the program where it stands; SIGTERM and
    // SIGINT let it stop after the files in progress, so that its MAUD script (listing the data
    // files it wrote) and its protocol (saying that it was cancelled) are written whole too.
    constexpr int Kills = 12;
    constexpr int Signals[] = {SIGKILL, SIGTERM, SIGINT};
    const std::string script = "steel_MAUD_script.cif";
    const std::string protocolFile(ProtocolFileName);
    int killedMidway = 0;
    for (int k = 0; k < Kills; ++k) {
        const int signal = Signals[k % 3];
        const std::string trial =
            "kill " + std::to_string(k) + " (signal " + std::to_string(signal) + ")";
        const pid_t process = StartCliProcess(run);
        std::this_thread::sleep_for(duration * (k + 0.5) / Kills);
        ::kill(process, signal);
        WaitForProcess(process);

        int fromNew = 0, fromEarlier = 0;
        std::string newDataFiles;  // the script rows of the data files from the new run
        Files cancelledRun;        // the script and protocol of a run that stopped at the signal
        for (const auto& [name, bytes] : FilesIn(out)) {
            if (IsTemporary(name)) {
                // The file being written when the signal came, or the temporary folder of a
                // thread that held one: never under a final name.
                fs::remove_all(out / name);
                continue;
            }
            const auto before = earlier.find(name);
            ASSERT_NE(before, earlier.end()) << trial << ": " << name;
            if (SameFile(name, bytes, fresh.at(name))) {
                ++fromNew;
                if (name.ends_with(".gda")) newDataFiles += "  " + name + " ";
                test::WriteBytes(out / name, before->second);  // back to the earlier state
            } else if (SameFile(name, bytes, before->second)) {
                ++fromEarlier;
            } else if (signal != SIGKILL && (name == script || name == protocolFile)) {
                cancelledRun[name] = bytes;
                test::WriteBytes(out / name, before->second);
            } else {
                ADD_FAILURE() << trial << ": " << name << " is neither whole file";
            }
        }
        EXPECT_EQ(fromNew + fromEarlier + static_cast<int>(cancelledRun.size()),
                  static_cast<int>(earlier.size()))
            << trial;
        if (!cancelledRun.empty()) {
            // Both files of the stopped run, the script listing exactly the new data files.
            ASSERT_EQ(cancelledRun.size(), 2u) << trial;
            std::string rows;
            for (const std::string& line : test::SplitCrLf(cancelledRun[script])) {
                if (line.rfind("  ", 0) == 0) rows += line.substr(0, line.find(' ', 2) + 1);
            }
            EXPECT_EQ(rows, newDataFiles) << trial;
            // The new data files and the script (the one file written when the signal came
            // before the first data file).
            const int written = fromNew + 1;
            const std::string cancelled =
                "Data conversion cancelled by the user after " + std::to_string(written) +
                (written == 1 ? " file was written!" : " files were written!");
            EXPECT_NE(cancelledRun[protocolFile].find(cancelled), std::string::npos) << trial;
        }
        if (fromNew > 0 && fromEarlier > 0) ++killedMidway;
    }
    // Some kills must have come while files were being written, or nothing was tested.
    EXPECT_GT(killedMidway, 0);
}

TEST(ProcessFaults, AFileSizeLimitIsAWriteFailureThatKeepsTheEarlierFiles) {
    const SampleAndOutput f(1, 2);
    test::WriteBytes(f.out / "steel_A00.gda", "the earlier steel_A00.gda");
    // Data files are 25584 bytes; the script and the protocol file are far smaller.
    const CliExit exit = RunCliProcess({.args = f.VorkOfDetectorA(), .fileSizeLimit = 20000});
    EXPECT_EQ(exit.signal, 0) << "SIGXFSZ must not end the program";
    EXPECT_EQ(exit.status, 1);
    const std::string failed =
        "Could not write the whole data file (" + IntegerText(GsasFileBytes) + " bytes)!\n";
    EXPECT_NE(exit.out.find(failed), std::string::npos) << exit.out;
    EXPECT_NE(exit.out.find("Errors encountered:  2\n"), std::string::npos) << exit.out;
    const Files files = FilesIn(f.out);
    EXPECT_EQ(files.at("steel_A00.gda"), "the earlier steel_A00.gda");
    EXPECT_EQ(files.count("steel_A01.gda"), 0u);
    EXPECT_EQ(files.count("steel_MAUD_script.cif"), 1u);
    EXPECT_EQ(files.count(std::string(ProtocolFileName)), 1u);
    EXPECT_EQ(files.size(), 3u) << "no temporary file is left";
}

TEST(ProcessFaults, TheSumTellsOnceWhyItsFilesCouldNotBeWritten) {
    const SampleAndOutput f(1, 2);
    // Summed files are 6200 bytes and the sum's protocol is larger: none of them fits.
    const CliExit exit =
        RunCliProcess({.args = {"sum", "--sample", "1=" + f.chosen, "-o", f.out.string()},
                       .fileSizeLimit = 1000});
    EXPECT_EQ(exit.signal, 0) << "SIGXFSZ must not end the program";
    EXPECT_EQ(exit.status, 1);
    const std::string reason =
        "veldranox-cli: files could not be written: " + std::string(std::strerror(EFBIG)) + "\n";
    const std::size_t at = exit.err.find(reason);
    EXPECT_NE(at, std::string::npos) << exit.err;
    EXPECT_EQ(exit.err.find(reason, at + 1), std::string::npos) << exit.err;
    EXPECT_NE(exit.err.find("2 summed files could not be written to the folder "),
              std::string::npos)
        << exit.err;
    EXPECT_TRUE(FilesIn(f.out).empty()) << "no temporary file is left";
}

TEST(ProcessFaults, MemoryRunningOutAnywhereEndsTheRunWithItsMessageAndNoFragmentOfAProtocol) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "a sanitizer's runtime reserves more address space than the limits leave";
#endif
    // A sample read in the wrong byte order, on several threads: every spectrum makes hundreds
    // of protocol lines, so that under rising limits (`ulimit -v`) memory runs out everywhere
    // in turn: as the program starts, at the protocol's header, in the conversion, while the
    // threads' chunks wait to be joined and while the protocol is printed. The protocol goes
    // out as it comes, so that little more than the program itself suffices: the limits rise
    // in small steps, until a half MiB of them in a row sufficed.
    const SampleAndOutput f(1, PositionCount);
    std::vector<std::string> args = f.VorkOfDetectorA();
    args.insert(args.begin() + 1, "--prepared");
    const fs::path protocolFile = f.out / ProtocolFileName;
    const std::string earlier = "the earlier run's whole protocol\r\n";
    int ranOut = 0;
    int sufficedInARow = 0;
    for (std::uint64_t kib = 4096; kib <= 512 * 1024 && sufficedInARow < 16; kib += 32) {
        const std::string trial = "ulimit -v " + std::to_string(kib);
        test::WriteBytes(protocolFile, earlier);
        const CliExit exit = RunCliProcess({.args = args,
                                            .fileSizeLimit = std::uint64_t{64} << 20,
                                            .addressSpaceLimit = kib << 10,
                                            .timeLimit = std::chrono::seconds(30)});
        ASSERT_FALSE(exit.timedOut) << trial << ": the program never ended";
        // Below some limit the system cannot even load the program.
        // The dynamic loader then names the libraries or its own thread set-up.
        if (exit.status == 127 &&
            (exit.err.find("error while loading shared libraries") != std::string::npos ||
             exit.err.find("cannot allocate TLS data structures") != std::string::npos)) {
            continue;
        }
        ASSERT_EQ(exit.signal, 0) << trial << ": " << exit.err;
        const bool outOfMemory =
            exit.err.find("veldranox-cli: Out of memory ") != std::string::npos;
        // The spectra make error events: that is the status when memory sufficed.
        EXPECT_EQ(exit.status, outOfMemory ? cli::ExitToolFailure : cli::ExitErrorEvents)
            << trial << ": " << exit.err;
        ranOut += outOfMemory;
        sufficedInARow = outOfMemory ? 0 : sufficedInARow + 1;
        if (outOfMemory) {
            EXPECT_EQ(exit.err.find("no error events"), std::string::npos) << trial << exit.err;
        }
        const std::string protocol = test::ReadBytes(protocolFile);
        if (protocol != earlier) {
            const std::vector<std::string> lines = test::SplitCrLf(protocol);
            ASSERT_GE(lines.size(), 4u) << trial;
            EXPECT_EQ(lines.front(), "VELDRANOX protocol file start at") << trial;
            EXPECT_EQ(lines[lines.size() - 2], "VELDRANOX protocol file end at") << trial;
        }
        if (HasFailure()) return;  // one limit's findings are enough
    }
    EXPECT_EQ(sufficedInARow, 16) << "no limits let the run end without running out of memory";
    EXPECT_GT(ranOut, 20);
}

TEST(ProcessFaults, LimitsOfTheSystemAreNamedAsWhatTheyAre) {
    const SampleAndOutput f(1, 2 * static_cast<int>(ItemsPerWorkThread));
#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
    // (A sanitizer's runtime needs descriptors of its own, which this limit does not leave.)
    // `ulimit -n 5` leaves the run one or two descriptors: the spectra that exist are not
    // "File not found!", and the run stops at the limit instead of reporting every later file.
    const CliExit limited = RunCliProcess({.args = f.VorkOfDetectorA(), .openFileLimit = 5});
    EXPECT_EQ(limited.status, cli::ExitToolFailure);
    EXPECT_NE(limited.err.find("veldranox-cli: The limit on open files was reached: the run was "
                               "stopped. The files written until then are whole.\n"),
              std::string::npos)
        << limited.err;
    EXPECT_NE(limited.out.find("Too many open files!\n"), std::string::npos) << limited.out;
    EXPECT_EQ(limited.out.find("File not found!"), std::string::npos) << limited.out;
    const std::size_t errorsAt = limited.out.find("Errors encountered:  ");
    ASSERT_NE(errorsAt, std::string::npos);
    EXPECT_LE(std::stoi(limited.out.substr(errorsAt + 21)), 10) << "one event a thread or so";
#endif

    // A name too long for the file system is not a short write. The spectrum's name leaves
    // room for its data file's name, not for its script's ("..._MAUD_script.cif").
    const std::string name(245, 's');
    test::WriteBytes(f.root / "sample" / (name + ".A00"), test::VorkBytes(test::RampCounts()));
    const CliExit longName =
        RunCliProcess({.args = {"vork", "--single", "-o", f.out.string(),
                                (f.root / "sample" / (name + ".A00")).string()}});
    EXPECT_EQ(longName.status, cli::ExitErrorEvents);
    EXPECT_NE(longName.out.find("\nCould not put the MAUD script file in place: File name too "
                                "long!\n"),
              std::string::npos)
        << longName.out;
    EXPECT_EQ(longName.out.find("bytes written)"), std::string::npos) << longName.out;
}

TEST(ProcessFaults, StandardOutputThatCannotBeWrittenIsReportedAndAClosedPipeIsQuiet) {
    const SampleAndOutput f(1, 1);
    const fs::path& out = f.out;
    const std::vector<std::string> run = f.VorkOfDetectorA();

    const CliExit full = RunCliProcess({.args = run, .standardOutput = StandardOutput::FullDevice});
    EXPECT_EQ(full.status, 3) << "a failure of the tool, not of the data";
    EXPECT_NE(full.err.find("veldranox-cli: standard output could not be written\n"),
              std::string::npos)
        << full.err;
    EXPECT_TRUE(fs::exists(out / ProtocolFileName)) << "the protocol file is written first";
    const CliExit help =
        RunCliProcess({.args = {"--help"}, .standardOutput = StandardOutput::FullDevice});
    EXPECT_EQ(help.status, 3);

    // A reader that has gone (`| head`) is no error of the program's: it ends without a word,
    // whatever it inherited for SIGPIPE. The protocol file was written before.
    fs::remove(out / ProtocolFileName);
    const CliExit closed =
        RunCliProcess({.args = run, .standardOutput = StandardOutput::ClosedPipe});
    EXPECT_EQ(closed.err, "");
    EXPECT_EQ(closed.signal, SIGPIPE);
    EXPECT_TRUE(fs::exists(out / ProtocolFileName));
}

TEST(ProcessFaults, AProtocolThatFailsInTheMiddleOfTheRunLeavesEverythingElseWhole) {
    // Read in the wrong byte order, each spectrum gives some 100 KiB of protocol lines, which go
    // to the protocol file and standard output while the run goes on.
    const SampleAndOutput f(1, 6);
    std::vector<std::string> args = f.VorkOfDetectorA();
    args.insert(args.begin() + 1, "--prepared");
    const fs::path protocolFile = f.out / ProtocolFileName;
    const CliExit reference = RunCliProcess({.args = args});
    ASSERT_EQ(reference.status, 1) << reference.err;
    ASSERT_GT(reference.out.size(), std::size_t{512} << 10);
    const Files whole = FilesIn(f.out);
    const std::string earlier = "the earlier run's whole protocol\r\n";

    // A full disk under the protocol file (`ulimit -f`, which the data files stay below): the
    // earlier protocol file stays, and the tool says that it failed.
    test::WriteBytes(protocolFile, earlier);
    args.insert(args.begin() + 1, "-q");
    const CliExit filled = RunCliProcess({.args = args, .fileSizeLimit = 128 << 10});
    EXPECT_EQ(filled.status, cli::ExitToolFailure) << filled.err;
    EXPECT_NE(
        filled.err.find("the protocol file " + protocolFile.string() + " could not be written\n"),
        std::string::npos)
        << filled.err;
    Files after = FilesIn(f.out);
    EXPECT_EQ(after.at(std::string(ProtocolFileName)), earlier);
    after.erase(std::string(ProtocolFileName));
    for (const auto& [name, bytes] : after) {
        EXPECT_TRUE(whole.count(name) == 1 && bytes == whole.at(name)) << name;
    }
    EXPECT_EQ(after.size() + 1, whole.size()) << "no temporary file is left";
    args.erase(args.begin() + 1);

    // Standard output that fails (a full device) or whose reader has gone (`| head`) from its
    // first write on: the run converts every file and writes the whole protocol file all the
    // same; the closed pipe then ends the tool quietly, as it ends any program.
    for (StandardOutput output : {StandardOutput::FullDevice, StandardOutput::ClosedPipe}) {
        fs::remove(protocolFile);
        const CliExit failed = RunCliProcess({.args = args, .standardOutput = output});
        if (output == StandardOutput::FullDevice) {
            EXPECT_EQ(failed.status, cli::ExitToolFailure);
            EXPECT_NE(failed.err.find("veldranox-cli: standard output could not be written\n"),
                      std::string::npos)
                << failed.err;
        } else {
            // The byte-order warning before the run, no summary after it.
            EXPECT_EQ(failed.signal, SIGPIPE);
            EXPECT_EQ(failed.err, reference.err.substr(0, reference.err.find('\n') + 1));
        }
        const Files now = FilesIn(f.out);
        ASSERT_EQ(now.size(), whole.size());
        for (const auto& [name, bytes] : now) {
            EXPECT_TRUE(whole.count(name) == 1 && SameFile(name, bytes, whole.at(name))) << name;
        }
    }
}

TEST(ProcessFaults, MonitorAndCoefficientsFilesFromAPipeAreReadToTheirEnd) {
    const SampleAndOutput f(1, 3);
    // More than a pipe's buffer: the reader must wait for every part of it.
    std::string monitors = " 1500 $00 2500 $01 ";
    monitors.insert(0, std::string(100000, 'x') + " ");
    // "-" names standard input, as /dev/stdin does.
    for (const char* path : {"/dev/stdin", "-"}) {
        const CliExit vork = RunCliProcess(
            {.args = {"vork", "--detectors", "A-A", "--positions", "0-2", "--no-mean", "--monitors",
                      path, "--no-protocol-file", "-o", f.out.string(), f.chosen},
             .standardInput = monitors});
        EXPECT_EQ(vork.status, 0) << vork.err;
        EXPECT_NE(
            vork.out.find("Monitor counts: 1500\nSample position: 01\nMonitor counts: 2500\n"),
            std::string::npos)
            << vork.out;
        EXPECT_EQ(vork.err.rfind("veldranox-cli: the monitor file /dev/stdin gives monitor counts "
                                 "for 2 of the 3 positions 00 to 02; the others count as 1\n",
                                 0),
                  0u)
            << vork.err;
    }

    // A coefficients file in neither form is refused from what was read: it is not opened a
    // second time, which for a pipe would wait for a writer that never comes.
    const CliExit sum = RunCliProcess({.args = {"sum", "--sample", "1=" + f.chosen,
                                                "--coefficients", "1=-", "-o", f.out.string()},
                                       .standardInput = "no coefficients here\n"});
    EXPECT_EQ(sum.status, 2);
    EXPECT_NE(sum.err.find("is in neither form"), std::string::npos) << sum.err;
}

TEST(ProcessFaults, ASecondRunIntoAFolderInUseIsRefusedWithoutTouchingIt) {
    const SampleAndOutput f(1, 2);
    const fs::path& out = f.out;
    test::WriteBytes(out / "steel_A00.gda", "the other run's file");
    const std::vector<std::string> run = f.VorkOfDetectorA();
    const std::vector<std::string> sum = {"sum", "--sample", "1=" + f.chosen, "-o", out.string()};
    const Snapshot before = SnapshotOf(out);
    {
        const FolderLock otherRun(out.string());
        for (const auto& args : {run, sum}) {
            const CliExit refused = RunCliProcess({.args = args});
            EXPECT_EQ(refused.status, 2) << args[0];
            EXPECT_EQ(refused.err, "veldranox-cli: " + FolderInUseMessage(out.string()) + "\n");
            EXPECT_EQ(refused.out, "");
        }
        ExpectUnchangedExcept(before, SnapshotOf(out), {});
    }
    EXPECT_EQ(RunCliProcess({.args = run}).status, 0) << "the folder is free once the run ends";
    EXPECT_EQ(fs::file_size(out / "steel_A00.gda"), GsasFileBytes);
}

TEST(ProcessFaults, AWriteOnlyFolderIsLockedThroughALockFileAndANoLockIsSaid) {
    const SampleAndOutput f(1, 2);
    // A drop folder: its users may put files in, not list it, so it cannot be opened to lock.
    fs::permissions(f.out, fs::perms(0333));
    fs::create_directory(f.root / "closed");
    fs::permissions(f.root / "closed", fs::perms(0111));
    const std::vector<std::string> run = f.VorkOfDetectorA();
    std::vector<std::string> intoClosed = run;
    intoClosed[intoClosed.size() - 2] = (f.root / "closed").string();
    const ChildOutcome child = RunInChild(GiveUpRoot, [&] {
        std::string reply;
        {
            const FolderLock otherRun(f.out.string());
            const CliExit refused = RunCliProcess({.args = run});
            reply += std::to_string(otherRun.Held()) + " " + std::to_string(refused.status) + "\n" +
                     refused.err;
        }
        const CliExit free = RunCliProcess({.args = run});
        reply += std::to_string(free.status) +
                 (free.err.find("no lock") == std::string::npos ? " locked\n" : " not locked\n");
        const CliExit closed = RunCliProcess({.args = intoClosed});
        return reply + closed.err.substr(closed.err.rfind("veldranox-cli: "));
    });
    if (!child.skipReason.empty()) GTEST_SKIP() << child.skipReason;
    EXPECT_EQ(child.output, "1 2\nveldranox-cli: " + FolderInUseMessage(f.out.string()) +
                                "\n0 locked\nveldranox-cli: " +
                                FolderNotLockedMessage((f.root / "closed").string()) + "\n");
    fs::permissions(f.out, fs::perms(0755));
    EXPECT_FALSE(fs::exists(f.out / std::string(platform::FolderLockFileName)))
        << "removed with the lock";
    EXPECT_EQ(fs::file_size(f.out / "steel_A00.gda"), GsasFileBytes);
    fs::permissions(f.root / "closed", fs::perms(0755));
}

}  // namespace
}  // namespace vdx::faults
