// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "../helmi/helmi_fixtures.h"
#include "cli/commands.h"
#include "core/numbers.h"
#include "fault_support.h"
#include "helmi/helmi_script.h"
#include "instruments/instrument_registry.h"
#include "sum/detector_coefficients.h"
#include "sum/sum_inputs.h"
#include "sum/summation.h"
#include "test_support.h"
#include "vork/spectrum_file.h"
#include "vork/vork_setup.h"

// Faults of the input side: files that vanish after they were chosen, cannot be read, are
// empty, are folders, or are gigabytes long (sparse, so they cost no disk space).

namespace vdx::faults {
namespace {

namespace fs = std::filesystem;

// Sets up damaged, missing, endless and oversized inputs and checks that conversion runs, the
// summation and the text file readers report them and carry on. Each test builds its folders in
// the parent, does the work in a child process and compares the text that comes back with the
// expected messages. Where a file is made unreadable, the child first gives up root, and the test
// is skipped if that fails. Most tests also take folder snapshots, which must come after the
// set-up and before the child starts. The size here does not fit in 32 bits.
constexpr std::uintmax_t FiveGiB = std::uintmax_t{5} << 30;

// Makes `path` unreadable for everyone but root (who is given up in the child runs).
void MakeUnreadable(const fs::path& path) {
    // Mode 000 shuts out the owner too, so the file is also unreadable when the tests run as an
    // ordinary user and there is no root to give up.
    fs::permissions(path, fs::perms::none);
}

// Lets the unprivileged child create and remove files in `folder`: the output folder, and an
// input folder in which a file vanishes mid-run.
void LetAnyoneWrite(const fs::path& folder) {
    // Removing a file needs write permission on its folder, not on the file, so the child can
    // delete a file that root created.
    fs::permissions(folder, fs::perms::all);
}

// Only steel.A00 is chosen; the run finds positions 1 to 6 by name. Positions 0 and 6 are good, 1
// is empty, 2 a folder, 3 unreadable, 4 far too long, and 5 is good until the hook removes it. The
// good file at the end shows that the run goes on after the last fault.
TEST(InputFaults, AVorkRunReportsEveryBadSpectrumFileAndGoesOn) {
    test::TempFolder in, out;
    for (int p : {0, 3, 5, 6}) {
        test::WriteBytes(in / VorkSpectrumFileName("steel", 0, p),
                         test::VorkBytes(test::RampCounts()));
    }
    test::WriteBytes(in / "steel.A01", "");
    fs::create_directory(in / "steel.A02");
    MakeUnreadable(in / "steel.A03");
    MakeSparseFile(in / "steel.A04", FiveGiB);
    LetAnyoneWrite(in.path());
    LetAnyoneWrite(out.path());
    ConversionSettings settings;
    (void)ApplyDiffractometerSelection(settings, DiffractometerKind::VorkBefore2011);
    // One detector and positions 0 to 6 make exactly seven file names, so each expected message
    // belongs to one prepared file.
    settings.vork.firstDetector = settings.vork.lastDetector = "A";
    settings.vork.lastPosition = 6;
    // Taken after the permissions are set, because modes and times of change are part of a
    // snapshot.
    const Snapshot inBefore = SnapshotOf(in.path());
    const Snapshot outBefore = SnapshotOf(out.path());

    // The settings and paths reach the child as its copy of the parent's memory. What the child
    // changes in memory is lost, so the run comes back as text, while changes on disk stay for the
    // snapshots below.
    ChildOutcome child = RunInChild(GiveUpRoot, [&] {
        return Serialise(RunConversion(settings, {(in / "steel.A00").string()}, out.str(),
                                       [&] { fs::remove(in / "steel.A05"); }));
    });
    if (!child.skipReason.empty()) GTEST_SKIP() << child.skipReason;

    RunRecord run = ParseRunRecord(child.output);
    const std::string sizeError = "File size is not equal to 6200";
    const std::string notFound = "   !!!ERROR!!!=File not found!";
    // The two kinds of fault look different: a file that cannot be opened gives one line with the
    // mark and the reason, a wrong size gives the mark alone, then the reason, and the file is
    // still converted.
    ExpectInOrder(run.protocol,
                  {"   steel.A00",    "Bytes read:",    "   6200",
                   "  steel_A00.gda", "   steel.A01",   "   !!!ERROR!!!",
                   sizeError,         "Bytes read:",    "   0",
                   "  steel_A01.gda",                               // empty: converted as zeros
                   "   steel.A02",    notFound,                     // a folder
                   "   steel.A03",    notFound,                     // unreadable
                   "   steel.A04",    "   !!!ERROR!!!", sizeError,  // 5 GiB: its first 6200 bytes
                   "Bytes read:",     "   6200",        "  steel_A04.gda",
                   "   steel.A05",    notFound,  // vanished after it was chosen
                   "   steel.A06",    "Bytes read:",    "   6200",
                   "  steel_A06.gda"});
    // One error for each of A01 to A05.
    ExpectErrorsCounted(run, 5);
    EXPECT_FALSE(run.protocolFileFailed);

    // A05 was removed by the hook, not by the run.
    ExpectUnchangedExcept(inBefore, SnapshotOf(in.path()), {"steel.A05"});
    // A02, A03 and A05 are absent from this list, so an output file for any of them fails the
    // test. The list only permits the other files; the protocol lines above show that they were
    // written.
    ExpectUnchangedExcept(outBefore, SnapshotOf(out.path()),
                          {"steel_A00.gda", "steel_A01.gda", "steel_A04.gda", "steel_A06.gda",
                           "steel_MAUD_script.cif", "VELDRANOX_protocol.txt"});
}

// Each data file carries its own fault: b is empty, c is a folder, d is far too long. Data file a
// is sound, but its vanadium file is unreadable, and the vanadium file of b vanishes after the
// choice. Unlike in the VORK run, a folder is reported here as a wrong size with 0 bytes read.
TEST(InputFaults, AHelmiRunReportsBadDataAndVanadiumFilesAndGoesOn) {
    test::TempFolder in, out;
    test::WriteBytes(in / "run0042a.dat", test::HelmiBytes({-5, 0, 3}));
    test::WriteBytes(in / "run0042b.dat", "");
    fs::create_directory(in / "run0042c.dat");
    MakeSparseFile(in / "run0042d.dat", FiveGiB);
    test::WriteBytes(in / "vanadium_a.dat", test::HelmiBytes({100}));
    test::WriteBytes(in / "vanadium_b.dat", test::HelmiBytes({100}));
    MakeUnreadable(in / "vanadium_a.dat");
    LetAnyoneWrite(in.path());
    LetAnyoneWrite(out.path());
    const std::string vanadiumA = (in / "vanadium_a.dat").string();
    const std::string vanadiumB = (in / "vanadium_b.dat").string();
    ConversionSettings settings;
    (void)ApplyDiffractometerSelection(settings, DiffractometerKind::Helmi);
    settings.helmi.vanadiumFiles[0] = vanadiumA;
    settings.helmi.vanadiumFiles[1] = vanadiumB;
    // The index is the letter and the value the vanadium file: a uses file 0, b uses file 1.
    settings.helmi.vanadiumOf[0] = 0;
    settings.helmi.vanadiumOf[1] = 1;
    std::vector<std::string> chosen;
    // Chosen in reverse, while the protocol is expected from a to d, so the test also covers the
    // order in which the run takes the files.
    for (const char* name : {"run0042d.dat", "run0042c.dat", "run0042b.dat", "run0042a.dat"}) {
        chosen.push_back((in / name).string());
    }
    const Snapshot inBefore = SnapshotOf(in.path());
    const Snapshot outBefore = SnapshotOf(out.path());

    ChildOutcome child = RunInChild(GiveUpRoot, [&] {
        return Serialise(
            RunConversion(settings, chosen, out.str(), [&] { fs::remove(in / "vanadium_b.dat"); }));
    });
    if (!child.skipReason.empty()) GTEST_SKIP() << child.skipReason;

    RunRecord run = ParseRunRecord(child.output);
    const std::string sizeError = "File size is not equal to 15600";
    // Each vanadium error stands directly before the data file of its letter, a before
    // run0042a.dat and b before run0042b.dat, and neither keeps that data file from being
    // converted.
    ExpectInOrder(run.protocol, {"Number of files to convert: 4",
                                 "   !!!ERROR!!!",
                                 "Could not access vanadium spectrum " + vanadiumA,  // unreadable
                                 "   run0042a.dat",
                                 "Bytes read:",
                                 "   15600",
                                 "  run0042a_dat.gda",
                                 "   !!!ERROR!!!",
                                 "Could not access vanadium spectrum " + vanadiumB,  // vanished
                                 "   run0042b.dat",
                                 "   !!!ERROR!!!",
                                 sizeError,
                                 "Bytes read:",
                                 "   0",
                                 "  run0042b_dat.gda",  // empty
                                 "   run0042c.dat",
                                 "   !!!ERROR!!!",
                                 sizeError,
                                 "Bytes read:",
                                 "   0",
                                 "  run0042c_dat.gda",  // a folder
                                 "   run0042d.dat",
                                 "   !!!ERROR!!!",
                                 sizeError,
                                 "Bytes read:",
                                 "   15600",
                                 "  run0042d_dat.gda",  // 5 GiB: its first 15600 bytes
                                 "   !!!ERROR!!!",
                                 "No detector name assignment for 'd' datafiles"});
    // Two vanadium files, three wrong sizes (b, c and d) and the missing detector name for d make
    // six.
    ExpectErrorsCounted(run, 6);

    ExpectUnchangedExcept(inBefore, SnapshotOf(in.path()), {"vanadium_b.dat"});
    // All four data files have an output here, the empty one and the folder included.
    ExpectUnchangedExcept(outBefore, SnapshotOf(out.path()),
                          {"run0042a_dat.gda", "run0042b_dat.gda", "run0042c_dat.gda",
                           "run0042d_dat.gda", "VELDRANOX_protocol.txt"});
}

TEST(InputFaults, FifosAndDevicesUnderSampleNamesArePassedOverWithoutWaiting) {
    // A FIFO opened as a file waits for a writer for good; a device may never end. Files found
    // by their name are read only when they are regular files; files the user chose (a HELMI
    // data file here) may be pipes, which are read to their end.
    test::TempFolder in, out, elsewhere;
    for (int p : {0, 4}) {
        test::WriteBytes(in / VorkSpectrumFileName("steel", 0, p),
                         test::VorkBytes(test::RampCounts()));
    }
    // Nothing ever opens this FIFO for writing, so a plain open for reading would block.
    ASSERT_EQ(mkfifo((in / "steel.A01").c_str(), 0600), 0);
    // A link to a device without an end: a reader that went on until the end of the file would
    // never finish.
    fs::create_symlink("/dev/zero", in / "steel.A02");
    ASSERT_EQ(mkfifo((elsewhere / "fifo").c_str(), 0600), 0);
    // The type has to be judged at the target of the link, as the link itself is neither a FIFO
    // nor a regular file.
    fs::create_symlink(elsewhere / "fifo", in / "steel.A03");
    ASSERT_EQ(mkfifo((in / "run0042a.dat").c_str(), 0600), 0);
    ConversionSettings vork;
    (void)ApplyDiffractometerSelection(vork, DiffractometerKind::VorkBefore2011);
    vork.vork.firstDetector = vork.vork.lastDetector = "A";
    vork.vork.lastPosition = 4;
    ConversionSettings helmi;
    (void)ApplyDiffractometerSelection(helmi, DiffractometerKind::Helmi);
    // This run is given no vanadium file, so it converts without normalizing.
    helmi.helmi.normalizeSpectra = false;

    ChildOutcome child = RunInChild(
        [] {
            // SIGALRM kills the child by default, and RunInChild then returns "child failed: it
            // ended abnormally". The alarm is set in the child, so the test process is not hit.
            alarm(60);  // a run that waits fails the test instead of hanging it
            return std::optional<std::string>();
        },
        [&] {
            // The reply has three parts in a fixed order: the VORK record, one line "sum: N", and
            // the HELMI record. The parent cuts it apart at the "sum: " line.
            std::string reply =
                Serialise(RunConversion(vork, {(in / "steel.A00").string()}, out.str()));
            SumInputs inputs;
            (void)SelectDataFile(inputs, 1, (in / "steel.A00").string());
            SelectOutputFolder(inputs, out.str());
            NullProgress progress;
            reply +=
                "sum: " + IntegerText(SumUp(inputs, {}, {}, "", progress).FilesWritten()) + "\n";
            // The user chose the FIFO: it is read when a writer comes.
            std::thread writer(
                [&] { test::WriteBytes(in / "run0042a.dat", test::HelmiBytes({7})); });
            // Opening a FIFO for writing blocks until a reader opens it, and the other way round,
            // so the writer needs a thread of its own beside the run.
            RunRecord record = RunConversion(helmi, {(in / "run0042a.dat").string()}, out.str());
            // The thread must be joined before the lambda returns, since destroying a joinable
            // std::thread ends the process. If the run never opened the FIFO, this would wait
            // until the alarm.
            writer.join();
            return reply + Serialise(record);
        });
    // The preparation here gives no reason to skip, so a skip would be a failure.
    ASSERT_TRUE(child.skipReason.empty()) << child.skipReason;
    const std::size_t helmiStart = child.output.find("sum: ");
    ASSERT_NE(helmiStart, std::string::npos) << child.output;
    // Everything before "sum: " is the first record. Its protocol lines end where the sum line
    // begins.
    RunRecord run = ParseRunRecord(child.output.substr(0, helmiStart));
    const std::string notFound = "   !!!ERROR!!!=File not found!";
    ExpectInOrder(run.protocol, {"   steel.A00", "Bytes read:", "  steel_A00.gda", "   steel.A01",
                                 notFound, "   steel.A02", notFound, "   steel.A03", notFound,
                                 "   steel.A04", "Bytes read:", "  steel_A04.gda"});
    // A01, A02 and A03 count one error each; A00 and A04 are converted.
    ExpectErrorsCounted(run, 3);
    // Two files written: the summation also takes only positions 0 and 4 and passes over the FIFO,
    // the device and the link.
    EXPECT_EQ(child.output.substr(helmiStart, child.output.find('\n', helmiStart) - helmiStart),
              "sum: 2");
    RunRecord pipe = ParseRunRecord(child.output.substr(child.output.find('\n', helmiStart) + 1));
    ExpectInOrder(pipe.protocol, {"   run0042a.dat", "Bytes read:", "   15600",
                                  "  run0042a_dat.gda", "Program encountered no errors!"});
    EXPECT_EQ(pipe.errorCount, 0);
}

// The readers of whole text files outside a run: what the set-up dialogs show and what the
// command line says for each bad file.
TEST(InputFaults, TheTextFileReadersRefuseBadFilesWithTheirMessages) {
    // The child runs each bad file through four readers and writes what each one shows as lines of
    // text. The parent builds the same text from the expected messages and compares the two as a
    // whole, so an extra or missing line anywhere fails the test.
    test::TempFolder in;
    test::WriteBytes(in / "steel.A00", test::VorkBytes(test::RampCounts()));
    test::WriteBytes(in / "empty.txt", "");
    fs::create_directory(in / "folder.txt");
    test::WriteBytes(in / "locked.txt", " 1500 $07\r\n");
    MakeUnreadable(in / "locked.txt");
    MakeSparseFile(in / "huge.txt", FiveGiB);
    struct Fault {
        const char* file;
        const char* cliSum;  // what the sum command says about it as a coefficients file
    } faults[] = {
        {"empty.txt", "is in neither form"},
        {"folder.txt", "is a folder, not a file"},
        {"locked.txt", "cannot be read"},
        {"missing.txt", "does not exist"},
        {"huge.txt", "is larger than 268435456 bytes and is not read"},
    };
    const Snapshot before = SnapshotOf(in.path());

    ChildOutcome child = RunInChild(GiveUpRoot, [&] {
        std::ostringstream out;
        for (const Fault& fault : faults) {
            const std::string path = (in / fault.file).string();
            out << fault.file << "\n";

            VorkMonitorReading reading;
            // The view starts with a known line, so the output shows whether a reader kept the
            // earlier content or replaced it.
            TextView listing{"(earlier listing)"};
            (void)ReadMonitorFileForSetup(reading, path, listing);
            for (const std::string& line : listing) out << "  protocol: " << line << "\n";

            HelmiAssignmentDraft draft;
            TextView view{"(earlier listing)"};
            (void)ReadScriptIntoDraft(draft, path, view, false);
            for (const std::string& line : view) out << "  script: " << line << "\n";

            SumInputs inputs;
            const bool read = static_cast<bool>(SelectCoefficientsFile(inputs, 1, path, '.'));
            // A refused file must leave the sample's coefficients at their defaults, not partly
            // overwritten.
            out << "  coefficients: success " << read << ", all 1 "
                << (inputs.samples[0].coefficientsByDetector == DetectorCoefficients{}.values)
                << "\n";

            std::ostringstream cliOut, cliErr;
            // Clock and date are fixed functions, so the command's output does not depend on when
            // the test runs.
            cli::CliEnvironment environment{cliOut,
                                            cliErr,
                                            [] { return std::string("10:00:00"); },
                                            [] { return std::string("01.02.2026"); },
                                            '.',
                                            false};
            // The sample file is sound, so the coefficients file is the only thing the command can
            // object to.
            const std::vector<std::string> args{"sum", "--sample",
                                                "1=" + (in / "steel.A00").string(),
                                                "--coefficients", "1=" + path};
            const int status = cli::RunCli(args, environment);
            const bool said = cliErr.str().find(fault.cliSum) != std::string::npos;
            // The error text is printed only when the expected phrase is missing. The expected
            // output then stays free of paths, and a mismatch still shows what was said.
            out << "  cli sum: exit " << status << (said ? ", says why" : ", says: ")
                << (said ? "" : cliErr.str()) << "\n";
        }
        return out.str();
    });
    if (!child.skipReason.empty()) GTEST_SKIP() << child.skipReason;

    // A file that is not read leaves the earlier listing, then the dialogs' two error lines.
    // One that is opened shows its name, size and the bytes read first (none when too large).
    auto opened = [&](const char* file, const char* reader, std::uintmax_t size) {
        const std::string path = (in / file).string();
        // The reader's name in the output also selects the wording: "protocol" gives "VORK
        // protocol", anything else "HELMI script".
        const std::string kind =
            std::string(reader) == "protocol" ? "VORK protocol" : "HELMI script";
        return "  " + std::string(reader) + ": " + kind + " file name: " + path + "\n  " + reader +
               ": " + kind + " file size: " + IntegerText(static_cast<std::int64_t>(size)) +
               " bytes\n  " + reader + ": " + kind + " bytes read: 0 bytes\n";
    };
    // Two lines under one reader's name. It takes any pair of lines, which the last branch below
    // uses for the earlier listing and the first error line.
    auto refused = [](const char* reader, const char* first, const char* second) {
        return "  " + std::string(reader) + ": " + first + "\n  " + reader + ": " + second + "\n";
    };
    // A bool is streamed as 0 or 1, so this says that the selection failed, the coefficients are
    // still the defaults, and the command exits with 2 and names the reason. It is the same for
    // all five files.
    const std::string notRead = "  coefficients: success 0, all 1 1\n  cli sum: exit 2, says why\n";
    std::string expected;
    for (const Fault& fault : faults) {
        const std::string name = fault.file;
        expected += name + "\n";
        // The two readers differ on an empty file: the protocol reader accepts it, while the
        // script reader shows its size and then refuses it.
        if (name == "empty.txt") {
            // An empty protocol file holds no marker: read, nothing found, no error.
            expected += opened(fault.file, "protocol", 0);
            expected += opened(fault.file, "script", 0);
        } else if (name == "huge.txt") {
            // The size is shown before the file is refused: 5 GiB is beyond the limit of 268435456
            // bytes, so 0 bytes are read.
            expected += opened(fault.file, "protocol", FiveGiB) +
                        refused("protocol", "Protocol file read ERROR!!!", "Check this file!");
            expected += opened(fault.file, "script", FiveGiB);
        } else {
            // The folder, the locked and the missing file end here. They are never opened, so no
            // name or size appears and the earlier listing stays on top of the errors.
            expected += refused("protocol", "(earlier listing)", "Protocol file read ERROR!!!") +
                        "  protocol: Check this file!\n";
            expected += "  script: (earlier listing)\n";
        }
        // The script reader refuses all five files, so its two error lines close every case, after
        // whatever the branch above put before them.
        expected += refused("script", "Script file read ERROR!!!", "Check this file!") + notRead;
    }
    EXPECT_EQ(child.output, expected);
    // With nothing allowed to change, even a new time of change on one of the inputs would fail.
    ExpectUnchangedExcept(before, SnapshotOf(in.path()), {});
}

}  // namespace
}  // namespace vdx::faults
