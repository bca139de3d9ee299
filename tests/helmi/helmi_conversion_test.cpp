// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "core/run.h"
#include "core/spectrum.h"
#include "helmi_fixtures.h"
#include "instruments/instrument_registry.h"
#include "test_support.h"

// Whole HELMI runs through the run's dialogs, on small hand-made spectrum files.

namespace vdx {
namespace {

using test::ScriptedHost;
using test::TempFolder;

// Runs complete HELMI conversions and compares the protocol, the data files, the error count and
// the progress bar with what is expected. HelmiRun holds the folders, the settings and a scripted
// host; a test writes spectra into its input folder, assigns vanadium files and calls Start, after
// which the results can be read. Files are converted letter by letter and, within a letter, in the
// order chosen, so many expected lists differ from the order given to Start. Failures are mostly
// checked for two things: the message, and that the remaining files are converted all the same.
const std::string Blanks47(47, ' ');
// The text of a bank line takes 33 characters with a one-digit bank number and 34 with a two-digit
// one, so 47 or 46 blanks fill it up to 80.
const std::string Blanks46(46, ' ');

// The title may have at most 80 characters: with a longer one the unsigned subtraction wraps round
// and the string cannot be made.
std::string Padded(const std::string& title) {
    return title + std::string(80 - title.size(), ' ');
}

// A record of ten equal counts.
std::string Record(const std::string& field) {
    std::string record;
    // Each count is right-aligned in 8 columns, so "30" gets six blanks before it and ten fields
    // make a line of 80. A field of more than 8 characters would wrap the subtraction.
    for (int i = 0; i < 10; ++i) record += std::string(8 - field.size(), ' ') + field;
    return record;
}

// The protocol lines of a file converted without trouble. 15600 is 3900 channels of 4 bytes; 32144
// is 392 lines of 80 characters and CR LF, namely two header lines and 390 records of ten
// channels.
std::vector<std::string> FileLines(const std::string& shown, const std::string& data) {
    return {"Trying to access the file:", "   " + shown, "Bytes read:",    "   15600",
            "Writing to file:",           "  " + data,   "Bytes written:", "   32144"};
}

// One conversion set-up. Settings and memory live as long as the object, so a second run sees what
// the first one changed in them, such as a vanadium assignment that was taken away.
struct HelmiRun {
    TempFolder in, out;
    ConversionSettings settings;
    RunMemory memory;
    ScriptedHost host;
    RunOutcome outcome;

    HelmiRun() {
        ApplyDiffractometerSelection(settings, DiffractometerKind::Helmi);
        // Without the protocol file the output folder holds data files alone, which lets tests
        // count its entries.
        settings.makeProtocolFile = false;
    }
    std::string Write(const std::string& name, const std::string& bytes) {
        test::WriteBytes(in / name, bytes);
        return (in / name).string();
    }
    // Sets the path and the letter's slot directly, without looking at the file name, so any file
    // can serve any letter. The same slot used twice keeps the later path.
    void UseVanadium(int letter, int slot, const std::string& path) {
        settings.helmi.vanadiumFiles[static_cast<std::size_t>(slot)] = path;
        settings.helmi.vanadiumOf[static_cast<std::size_t>(letter)] = slot;
    }
    // Appends to the files chosen in the scripted dialog. Calling it again on the same object
    // chooses the earlier files once more unless dataFiles is cleared first.
    void Start(const std::vector<std::string>& names) {
        for (const auto& name : names) host.script().dataFiles.push_back((in / name).string());
        host.script().outputFolder = out.str();
        outcome = RunSelectedInstrument(settings, memory, {}, host);
    }
    std::vector<std::string> Lines() const { return test::ProtocolLines(memory.protocol); }
    // The conversion's own lines: after the header, before the error summary.
    std::vector<std::string> Body() const {
        // The end is found by the first line of the error summary, which reads differently with
        // and without errors.
        auto lines = Lines();
        auto summary = std::find_if(lines.begin(), lines.end(), [](const std::string& line) {
            return line.rfind("Errors encountered:", 0) == 0 ||
                   line == "Program encountered no errors!";
        });
        // Cuts off ten header lines and the one line just before the summary. The protocol must
        // therefore hold a summary and at least eleven lines ahead of it, or the range would run
        // backwards.
        return {lines.begin() + 10, summary - 1};
    }
    std::vector<std::string> Output(const std::string& name) const {
        return test::SplitCrLf(test::ReadBytes(out / name));
    }
};

TEST(HelmiConversion, ConvertsLetterByLetterThenInListOrder) {
    HelmiRun run;
    // A flat spectrum of 4 makes the maximum 4, which the corrected counts are scaled by.
    Spectrum vanadium(test::HelmiChannels, 4);
    vanadium[0] = 0;  // divides as 1
    const std::string vana = run.Write("vana_a.dat", test::HelmiBytes(vanadium));
    run.UseVanadium(0, 0, vana);
    run.settings.helmi.multiplier = 10;
    for (const char* name : {"runb.dat", "runa.dat", "run5.dat"}) {
        run.Write(name, test::HelmiBytes({3}));
    }
    // "b" is chosen first but comes last: runa.dat and run5.dat, which counts as an "a" file, are
    // converted before it in the order they were chosen.
    run.Start({"runb.dat", "runa.dat", "run5.dat"});

    // The bad file name is told before any conversion, and the vanadium spectrum once, ahead of
    // the first "a" file, not again for run5.dat.
    std::vector<std::string> expected = {
        "Number of files to convert: 3",
        "",
        "   !!!ERROR!!!",
        "Filename of run5.dat does not end with a proper letter!",
        "It will be considered as an 'a' file",
        "'a' datafiles will be normalized to vanadium spectrum",
        "   " + vana,
        "   With MAX intensity of 4",
    };
    for (const char* name : {"runa", "run5", "runb"}) {
        for (const auto& line :
             FileLines(name + std::string(".dat"), name + std::string("_dat.gda"))) {
            expected.push_back(line);
        }
    }
    EXPECT_EQ(run.Body(), expected);
    EXPECT_EQ(run.outcome.errorCount, 1);
    EXPECT_EQ(run.host.progress().maximum(), 3);
    EXPECT_EQ(run.host.progress().position(), 3);

    // 4 x 10 x 3 / 4 = 30, and 4 x 10 x 3 / 1 = 120 where the vanadium holds 0.
    auto a = run.Output("runa_dat.gda");
    ASSERT_EQ(a.size(), 392u);
    EXPECT_EQ(a[0], Padded("runa.dat Normalized to: vana_a.dat * 10"));
    EXPECT_EQ(a[1], "BANK 6 3900 390 CONST 2 2 0 0 STD" + Blanks47);
    // Only channel 0 has the zero vanadium count, so the first field is 120 and the other nine are
    // 30; substr(8) drops the first field of a full record.
    EXPECT_EQ(a[2], "     120" + Record("30").substr(8));
    EXPECT_EQ(run.Output("run5_dat.gda")[0], Padded("run5.dat Normalized to: vana_a.dat * 10"));
    // Normalisation on but no vanadium for "b": written as read, without a word.
    auto b = run.Output("runb_dat.gda");
    EXPECT_EQ(b[0], Padded("runb.dat"));
    EXPECT_EQ(b[1], "BANK 7 3900 390 CONST 2 2 0 0 STD" + Blanks47);
    EXPECT_EQ(b[391], Record("3"));
}

TEST(HelmiConversion, BankLinesAreEightyCharactersForOneAndTwoDigitBanks) {
    HelmiRun run;
    run.settings.helmi.detectorOf[0] = 15;  // BS
    run.settings.helmi.normalizeSpectra = false;
    // The lowest count is -5, so 5 is added to every channel: -5, 0 and 3 become 0, 5 and 8.
    Spectrum values(test::HelmiChannels, 3);
    values[0] = -5;
    values[1] = 0;
    run.Write("run12a.dat", test::HelmiBytes(values));
    run.Write("run12b.dat", test::HelmiBytes({0}));
    run.Start({"run12a.dat", "run12b.dat"});

    EXPECT_EQ(run.outcome.errorCount, 0);
    auto a = run.Output("run12a_dat.gda");
    EXPECT_EQ(a[0], Padded("run12a.dat"));
    EXPECT_EQ(a[1], "BANK 15 3900 390 CONST 2 2 0 0 STD" + Blanks46);
    EXPECT_EQ(a[1].size(), 80u);
    // Lifted by 5 although normalisation is off.
    EXPECT_EQ(a[2], "       0       5" + Record("8").substr(16));
    auto b = run.Output("run12b_dat.gda");
    EXPECT_EQ(b[1].size(), 80u);
    // The total of 392 lines of 82 bytes leaves no room for a short or an extra line anywhere,
    // even in a file holding nothing but zeros.
    EXPECT_EQ(test::ReadBytes(run.out / "run12b_dat.gda").size(), 392u * 82u);
}

TEST(HelmiConversion, AVanadiumFileThatCannotBeOpenedLosesItsAssignment) {
    HelmiRun run;
    // The path is assigned but no file is ever written there.
    const std::string missing = (run.in / "vana_a.dat").string();
    run.UseVanadium(0, 0, missing);
    // Must have no effect: without a vanadium spectrum the count 3 is written as 3, not as 30.
    run.settings.helmi.multiplier = 10;
    run.Write("runa.dat", test::HelmiBytes({3}));
    run.Start({"runa.dat"});

    auto body = run.Body();
    ASSERT_GE(body.size(), 4u);
    EXPECT_EQ(body[2], "   !!!ERROR!!!");
    EXPECT_EQ(body[3], "Could not access vanadium spectrum " + missing);
    EXPECT_EQ(body[4], "Trying to access the file:");
    EXPECT_EQ(run.outcome.errorCount, 1);
    EXPECT_EQ(run.Output("runa_dat.gda")[0], Padded("runa.dat"));
    EXPECT_EQ(run.Output("runa_dat.gda")[2], Record("3"));
    // The run changes the caller's settings, which is why later summaries and runs do not meet the
    // lost file again.
    EXPECT_EQ(run.settings.helmi.vanadiumOf[0], NotAssigned);

    auto summary = BuildParameterSummary(run.settings, CaptionOf(run.settings.diffractometer),
                                         CaptionOf(run.settings.vork.vanadiumSpectrum));
    EXPECT_NE(std::find(summary.begin(), summary.end(), "    'a' is QueltL6"), summary.end());

    // The next run no longer tries the file.
    run.outcome = RunSelectedInstrument(run.settings, run.memory, {}, run.host);
    EXPECT_EQ(run.outcome.errorCount, 0);
}

TEST(HelmiConversion, AVanadiumFileNotOfOneSpectrumsSizeIsRefused) {
    // Random bytes of another size are no vanadium spectrum: dividing by them would give
    // plausible counts that mean nothing.
    for (std::size_t size : {std::size_t{200'000}, std::size_t{3900 * 4 - 1}, std::size_t{0}}) {
        HelmiRun run;
        std::string garbage(size, '\0');
        // A fixed formula instead of a random generator gives the same bytes in each test run.
        for (std::size_t i = 0; i < size; ++i) garbage[i] = static_cast<char>((i * 131 + 7) % 251);
        const std::string path = run.Write("garbage.txt", garbage);
        run.UseVanadium(0, 0, path);
        run.Write("runa.dat", test::HelmiBytes({3}));
        run.Start({"runa.dat"});

        auto body = run.Body();
        ASSERT_GE(body.size(), 4u) << size;
        EXPECT_EQ(body[2], "   !!!ERROR!!!");
        EXPECT_EQ(body[3], "Vanadium spectrum " + path + " holds " + std::to_string(size) +
                               " bytes, not the 15600 bytes of one spectrum: it is not used");
        EXPECT_EQ(run.outcome.errorCount, 1);
        EXPECT_EQ(run.Output("runa_dat.gda")[0], Padded("runa.dat"));
        // The raw 3 shows that nothing was divided by the refused bytes.
        EXPECT_EQ(run.Output("runa_dat.gda")[2], Record("3"));
        EXPECT_EQ(run.settings.helmi.vanadiumOf[0], NotAssigned);
    }
}

TEST(HelmiConversion, AFileWhoseDataFileIsTakenIsNotWrittenOverIt) {
    // Files of two folders with one name, and names whose "." and "_" change places, give one
    // data file name: the file converted later would replace the earlier one's data file.
    HelmiRun run;
    // Two files of one name need two folders; Write then takes the folder as part of the name.
    std::filesystem::create_directory(run.in / "a");
    std::filesystem::create_directory(run.in / "b");
    const std::string first = run.Write("a/run1a.dat", test::HelmiBytes({1}));
    const std::string second = run.Write("b/run1a.dat", test::HelmiBytes({2}));
    const std::string dotFirst = run.Write("r1a.b_c", test::HelmiBytes({3}));
    const std::string underscoreFirst = run.Write("r1a_b.c", test::HelmiBytes({4}));
    // Although r1a_b.c is chosen before r1a.b_c, it loses the data file name. The base name of
    // r1a.b_c is "r1a", an "a" file, while that of r1a_b.c is "r1a_b", a "b" file, so the former
    // is converted first. Both names give r1a_b_c.gda, as the dot turns into an underscore.
    run.Start({"a/run1a.dat", "r1a_b.c", "b/run1a.dat", "r1a.b_c"});

    std::vector<std::string> expected = {"Number of files to convert: 4", ""};
    for (const auto& line : FileLines("run1a.dat", "run1a_dat.gda")) expected.push_back(line);
    expected.push_back("   !!!ERROR!!!");
    expected.push_back("Data file run1a_dat.gda is made from " + first + " already: " + second +
                       " is not converted");
    for (const auto& line : FileLines("r1a.b_c", "r1a_b_c.gda")) expected.push_back(line);
    expected.push_back("   !!!ERROR!!!");
    expected.push_back("Data file r1a_b_c.gda is made from " + dotFirst +
                       " already: " + underscoreFirst + " is not converted");
    EXPECT_EQ(run.Body(), expected);
    EXPECT_EQ(run.outcome.errorCount, 2);
    // The two refused files move the bar too, so that it reaches its end.
    EXPECT_EQ(run.host.progress().position(), 4);
    // The counts differ in each input, so the values tell which file the data came from: 1 and 3
    // belong to the files converted first.
    EXPECT_EQ(run.Output("run1a_dat.gda")[2], Record("1"));
    EXPECT_EQ(run.Output("r1a_b_c.gda")[2], Record("3"));
    EXPECT_EQ(run.outcome.writtenFiles, (std::vector<std::string>{"run1a_dat.gda", "r1a_b_c.gda"}));
}

TEST(HelmiConversion, ReportsSizeCreationAndAssignmentFailuresAndGoesOn) {
    HelmiRun run;
    run.Write("runb.dat", test::HelmiBytes({9}));
    run.Write("runc.dat", test::HelmiBytes({5}, 10));  // ten channels: the rest reads as 0
    run.Write("rund.dat", test::HelmiBytes({1}));      // no detector for "d"
    // One byte too many: the size is reported as wrong, yet the first 15600 bytes are read and
    // converted.
    run.Write("rune.dat", test::HelmiBytes({1}) + "x");
    // Gives "e" a detector, so that its file fails by its size alone.
    run.settings.helmi.detectorOf[4] = 12;
    // A folder under the data file's name is left alone: the file cannot be put in its place.
    std::filesystem::create_directory(run.out / "runb_dat.gda");
    // Chosen in reverse, the files are still converted from "b" to "e".
    run.Start({"rune.dat", "rund.dat", "runc.dat", "runb.dat"});

    // The place of each error line matters. A wrong size is told before the bytes read and a
    // missing detector before the bytes written, but the folder in the way comes after "Bytes
    // written", because it is met only when the finished file is to take its name.
    const std::vector<std::string> expected = {
        "Number of files to convert: 4",
        "",
        "Trying to access the file:",
        "   runb.dat",
        "Bytes read:",
        "   15600",
        "Writing to file:",
        "  runb_dat.gda",
        "Bytes written:",
        "   32144",
        "   !!!ERROR!!!",
        "Could not write the data file: a folder of that name stands in the output folder!",
        "Trying to access the file:",
        "   runc.dat",
        "   !!!ERROR!!!",
        "File size is not equal to 15600",
        "Bytes read:",
        "   40",
        "Writing to file:",
        "  runc_dat.gda",
        "Bytes written:",
        "   32144",
        "Trying to access the file:",
        "   rund.dat",
        "Bytes read:",
        "   15600",
        "Writing to file:",
        "  rund_dat.gda",
        "   !!!ERROR!!!",
        "No detector name assignment for 'd' datafiles",
        "QueltL1 will be used (i.e., Bank No. 1)",
        "Bytes written:",
        "   32144",
        "Trying to access the file:",
        "   rune.dat",
        "   !!!ERROR!!!",
        "File size is not equal to 15600",
        "Bytes read:",
        "   15600",
        "Writing to file:",
        "  rune_dat.gda",
        "Bytes written:",
        "   32144",
    };
    EXPECT_EQ(run.Body(), expected);
    // One each: the folder in the way, the short file, the missing detector and the long file.
    EXPECT_EQ(run.outcome.errorCount, 4);
    EXPECT_EQ(run.host.progress().position(), 4);

    auto c = run.Output("runc_dat.gda");
    EXPECT_EQ(c[2], Record("5"));
    EXPECT_EQ(c[3], Record("0"));  // not the 9s of the file before
    // Without a detector for "d" the file is still written, with bank 1 in place of a number of
    // its own.
    EXPECT_EQ(run.Output("rund_dat.gda")[1], "BANK 1 3900 390 CONST 2 2 0 0 STD" + Blanks47);
    EXPECT_EQ(run.Output("rune_dat.gda")[1], "BANK 12 3900 390 CONST 2 2 0 0 STD" + Blanks46);
}

TEST(HelmiConversion, AMissingDataFileIsConvertedAsAnEmptyOne) {
    HelmiRun run;
    // The file is chosen but was never written. It reads as 0 bytes, so the one error is its size
    // and all its channels are 0.
    run.Start({"gonea.dat"});
    EXPECT_EQ(run.outcome.errorCount, 1);
    EXPECT_EQ(run.Body(),
              (std::vector<std::string>{
                  "Number of files to convert: 1", "", "Trying to access the file:", "   gonea.dat",
                  "   !!!ERROR!!!", "File size is not equal to 15600", "Bytes read:", "   0",
                  "Writing to file:", "  gonea_dat.gda", "Bytes written:", "   32144"}));
    EXPECT_EQ(run.Output("gonea_dat.gda")[2], Record("0"));
}

TEST(HelmiConversion, VanadiumChannelsHoldingZeroDivideByOne) {
    HelmiRun run;
    Spectrum vanadium(test::HelmiChannels, 0);
    vanadium[0] = 8;
    // Slot 3 serves letter "a", which shows that the slot number need not match the letter. The
    // multiplier stays at its default, which the title shows as 1.
    run.UseVanadium(0, 3, run.Write("vana.dat", test::HelmiBytes(vanadium)));
    run.Write("runa.dat", test::HelmiBytes({2}));
    run.Start({"runa.dat"});
    EXPECT_EQ(run.outcome.errorCount, 0);
    auto a = run.Output("runa_dat.gda");
    EXPECT_EQ(a[0], Padded("runa.dat Normalized to: vana.dat * 1"));
    EXPECT_EQ(a[2].substr(0, 16), "       2      16");  // 8 x 2 / 8, then 8 x 2 / 1
    EXPECT_EQ(a[3], Record("16"));
}

TEST(HelmiConversion, ClampingIsOneErrorEventPerFile) {
    HelmiRun run;
    Spectrum vanadium(test::HelmiChannels, 1);
    vanadium[0] = 2000000000;  // M; every other channel divides by 1
    run.UseVanadium(0, 0, run.Write("vana_a.dat", test::HelmiBytes(vanadium)));
    // With M = 2000000000 a count of 1 becomes 2000000000 x 100000 x 1 / 1, far above 2147483647,
    // and -1 falls as far below the lowest value.
    run.settings.helmi.multiplier = 100000;
    // Lifting would move the negative value up to 0 and so hide the clamping at the lower end.
    run.settings.helmi.fixNegative = false;
    Spectrum overflowing(test::HelmiChannels, 0);
    overflowing[5] = 1;
    overflowing[7] = -1;
    run.Write("runa.dat", test::HelmiBytes(overflowing));
    // Also an "a" file and normalised alike, but its zeros stay 0, so it must add no clamping
    // message.
    run.Write("calma.dat", test::HelmiBytes({0}));
    run.Start({"runa.dat", "calma.dat"});

    auto lines = run.Lines();
    // One message covers both channels: it names the first, 5, and gives the number of them.
    EXPECT_EQ(std::count(lines.begin(), lines.end(),
                         "Intensity out of the 32-bit range at channel 5 (2 channels set to the "
                         "nearest 32-bit value)"),
              1);
    auto a = run.Output("runa_dat.gda");
    // Column 40 is where the sixth field starts. Numbers wider than 8 characters are written
    // whole, so they touch their neighbours and push the rest of the record to the right.
    EXPECT_EQ(a[2].substr(40), "2147483647       0-2147483648       0       0");
    // One clamping event and one unreadable-count warning of the GSAS writer.
    EXPECT_EQ(run.outcome.errorCount, 2);
}

TEST(HelmiConversion, CancelStopsAfterTheFilesInProgressAndLeavesLaterLettersAlone) {
    // 40 files of letter "a", then one of "b" whose vanadium the protocol never tells.
    auto prepare = [](HelmiRun& run) {
        run.UseVanadium(1, 1, run.Write("vana_b.dat", test::HelmiBytes({1})));
        std::vector<std::string> names;
        for (int k = 0; k < 40; ++k) {
            names.push_back("run" + std::to_string(100 + k) + "a.dat");
            run.Write(names.back(), test::HelmiBytes({k}));
        }
        names.push_back("run200b.dat");
        run.Write(names.back(), test::HelmiBytes({1}));
        // The Cancel comes when the bar reaches 3, from within the run itself.
        run.host.progress().CancelAt(3, run.host.cancellation());
        return names;
    };
    {
        // On one thread the outcome is exact: three files written, then the stop. The limit is an
        // object of this block, so the run after it is made without it.
        test::WorkThreadLimit limit(1);
        HelmiRun run;
        run.Start(prepare(run));
        EXPECT_TRUE(run.outcome.cancelled);
        EXPECT_EQ(
            run.outcome.writtenFiles,
            (std::vector<std::string>{"run100a_dat.gda", "run101a_dat.gda", "run102a_dat.gda"}));
        auto body = run.Body();
        ASSERT_GE(body.size(), 4u);
        // The cancel message follows straight after the third file's lines, so nothing about "b"
        // is told in between.
        EXPECT_EQ(std::vector<std::string>(body.end() - 4, body.end()),
                  (std::vector<std::string>{
                      "Bytes written:", "   32144", "",
                      "Data conversion cancelled by the user after 3 files were written!"}));
        EXPECT_EQ(test::FilesIn(run.out.path()).size(), 3u);
        EXPECT_EQ(run.host.progress().position(), 3);
    }

    // On several threads each thread stops after its file in progress. The threads take the
    // files in chunks while the bar moves on the calling thread: those that came to b before
    // the Cancel have told its vanadium, and a Cancel that comes when the other threads have
    // done every file leaves a completed run.
    HelmiRun run;
    run.Start(prepare(run));
    const auto& written = run.outcome.writtenFiles;
    // The Cancel needs the bar at 3, so three files are done by then at the least; how many more
    // follow depends on the threads.
    EXPECT_GE(written.size(), 3u);
    // The run counts as cancelled exactly when some of the 41 files were not written.
    EXPECT_EQ(written.size() < 41u, run.outcome.cancelled);
    const auto files = test::FilesIn(run.out.path());
    EXPECT_EQ(files.size(), written.size());
    // A cancelled run must leave no partly written file: each one listed exists, since at() throws
    // otherwise, and has its full length.
    for (const std::string& name : written) EXPECT_EQ(files.at(name).size(), 32144u) << name;
    const auto lines = run.Lines();
    EXPECT_EQ(std::count(lines.begin(), lines.end(),
                         "Data conversion cancelled by the user after " +
                             std::to_string(written.size()) + " files were written!"),
              run.outcome.cancelled ? 1 : 0);
    const auto toldB = std::count(lines.begin(), lines.end(),
                                  "'b' datafiles will be normalized to vanadium spectrum");
    EXPECT_LE(toldB, 1);
    // A written "b" file was normalised, so its vanadium must have been told; the reverse need not
    // hold, as the Cancel can come between the two.
    if (files.count("run200b_dat.gda") != 0) {
        EXPECT_EQ(toldB, 1);
    }
}

TEST(HelmiConversion, ManyFilesConvertAlikeOnOneThreadAndOnSeveral) {
    // Enough files of letters "a", "b" and "c" for several threads, with failures spread over
    // the list. The letters' files are converted in one list: the lines of b's vanadium
    // spectrum and of c's refused one stand at their letters' boundaries.
    HelmiRun run;
    Spectrum vanadium(test::HelmiChannels, 1000);
    // The low channel makes the scaling there 1000 times stronger than in the others, which file
    // 60 below uses to clamp just one channel.
    vanadium[7] = 1;
    run.UseVanadium(0, 0, run.Write("vana_a.dat", test::HelmiBytes(vanadium)));
    run.UseVanadium(1, 1,
                    run.Write("vana_b.dat", test::HelmiBytes(Spectrum(test::HelmiChannels, 500))));
    const std::string refused = run.Write("vana_c.dat", std::string(10, '\0'));
    run.settings.helmi.multiplier = 10;
    // With the protocol file on, its bytes are compared between the two runs as well.
    run.settings.makeProtocolFile = true;
    std::vector<std::string> names;
    for (int k = 0; k < 100; ++k) {
        // "b" is tested first, so k = 29 is a "b" file although it ends in 9, while k = 9 is a "c"
        // file. At k = 50 the added "x" is no proper letter, and the file counts as an "a" file.
        const char* letter = k % 3 == 2 ? "b" : (k % 10 == 9 ? "c" : "a");
        const std::string name =
            "run" + std::to_string(1000 + k) + letter + (k == 50 ? "x" : "") + ".dat";
        names.push_back(name);
        std::vector<std::int32_t> counts = {k, -k, 3 * k + 1, 0};
        // The last value is repeated to the end of the spectrum, so all channels hold 300000.
        // Channel 7 gives 3000000000, above 2147483647; the others give 1000 x 10 x 300000 / 1000
        // = 3000000, seven digits and too wide for GSAS.
        if (k == 60) counts.assign(8, 300000);  // channel 7: 1000 x 10 x 300000 / 1 clamps
        // Skips the writing only: the name is in the list already.
        if (k == 40) continue;                  // chosen but missing
        run.Write(name, k == 17 ? std::string(100, '\0') : test::HelmiBytes(counts));
    }

    std::vector<std::string> oneThread;
    std::map<std::string, std::string> oneThreadFiles;
    std::vector<std::string> oneThreadWritten;
    {
        test::WorkThreadLimit limit(1);
        run.UseVanadium(2, 2, refused);
        run.Start(names);
        oneThread = run.Lines();
        oneThreadFiles = test::FilesIn(run.out.path());
        oneThreadWritten = run.outcome.writtenFiles;
    }
    const std::int64_t errors = run.outcome.errorCount;
    // No letter, short, missing, clamped and then too wide for GSAS, c's vanadium refused.
    EXPECT_EQ(errors, 6);
    EXPECT_EQ(std::count(oneThread.begin(), oneThread.end(),
                         "'b' datafiles will be normalized to vanadium spectrum"),
              1);
    // Empties the output folder, so that files left by the first run cannot pass for those of the
    // second.
    for (const auto& entry : std::filesystem::directory_iterator(run.out.path())) {
        std::filesystem::remove(entry.path());
    }
    // Start appends, so without this the second run would get 200 names.
    run.host.script().dataFiles.clear();
    run.UseVanadium(2, 2, refused);  // the refusal took it away
    run.Start(names);

    // The protocol must match line by line, whichever thread finishes first.
    EXPECT_EQ(run.Lines(), oneThread);
    EXPECT_EQ(run.outcome.errorCount, errors);
    EXPECT_EQ(run.host.progress().position(), 100);
    EXPECT_EQ(test::FilesIn(run.out.path()), oneThreadFiles);
    EXPECT_EQ(oneThreadFiles.size(), 101u);  // 100 data files and the protocol file
    // Nothing else: the threads' temporary folders are gone.
    EXPECT_EQ(test::EntryNames(run.out.path()).size(), oneThreadFiles.size());
    EXPECT_EQ(run.outcome.writtenFiles, oneThreadWritten);
    // The missing and the short file yield data files too; the protocol file is not among the
    // written files listed.
    EXPECT_EQ(oneThreadWritten.size(), 100u);
}
}  // namespace
}  // namespace vdx
