// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "core/run.h"
#include "instruments/instrument_registry.h"
#include "test_support.h"

// Whole VORK runs through the run's dialogs, on small hand-made samples.

namespace vdx {
namespace {

using test::ScriptedHost;
using test::TempFolder;

// Carries out complete conversions in temporary folders and compares the protocol, data files,
// script, progress and outcome with expected values. A test adjusts `settings`, writes spectra
// into `in` and calls Start(), which hands the chosen file and the output folder to the scripted
// host and keeps the result in `outcome`. Lines(), Body() and Output() then read back what the run
// left in `memory` and `out`, so they belong after Start(). MixedSample extends this with a large
// sample containing faults, which the thread and cancel tests convert on one thread and on
// several. The last tests cover the mode that converts a single chosen file.
struct VorkRun {
    TempFolder in, out;
    ConversionSettings settings;
    RunMemory memory;
    ScriptedHost host;
    RunOutcome outcome;

    VorkRun() { settings.makeProtocolFile = false; }

    void WriteSpectrum(const std::string& name, std::uint16_t level = 500) {
        // Channel i holds 3 * i + level, at most 9297 + 500 = 9797 by default, so the ramp does
        // not wrap at 30000 and the counts expected in a data file can be worked out by hand.
        test::WriteBytes(in / name, test::VorkBytes(test::RampCounts(3, level)));
    }
    // Settings have to be complete before this call, because the summary and the run both use them
    // as they are now. `chosen` need not exist in `in`; the path of a missing file is passed on
    // all the same. Each call replaces `outcome`, so a test that starts twice must copy what it
    // wants to compare.
    void Start(const std::string& chosen) {
        host.script().dataFiles = {(in / chosen).string()};
        host.script().outputFolder = out.str();
        auto summary = BuildParameterSummary(settings, CaptionOf(settings.diffractometer),
                                             CaptionOf(settings.vork.vanadiumSpectrum));
        outcome = RunSelectedInstrument(settings, memory, summary, host);
    }
    std::vector<std::string> Lines() const { return test::ProtocolLines(memory.protocol); }
    // The protocol between the header and the error summary.
    std::vector<std::string> Body() const {
        // Cuts ten lines at the front and five at the end, so the protocol must have at least 15
        // lines. When errors occurred, the line with their count is the sixth from the end and
        // therefore stays in the result as its last line.
        auto lines = Lines();
        return {lines.begin() + 10, lines.end() - 5};
    }
    std::vector<std::string> Output(const std::string& name) const {
        return test::SplitCrLf(test::ReadBytes(out / name));
    }
};

// The eight protocol lines of one spectrum converted without an error. 6200 is 3100 channels of
// two bytes; 25584 is 312 lines of 80 characters plus CR LF, or 312 * 82.
std::vector<std::string> CleanSpectrumLines(const std::string& input, const std::string& data) {
    return {"Trying to access the file:", "   " + input, "Bytes read:",    "   6200",
            "Writing to file:",           "  " + data,   "Bytes written:", "   25584"};
}

TEST(VorkMultiple, ConvertsEveryDetectorAndPositionOfTheRange) {
    VorkRun run;
    // The first detector and position keep their defaults, A and 0, so the range is A to B by 0 to
    // 1.
    run.settings.vork.lastDetector = "B";
    run.settings.vork.lastPosition = 1;
    for (const char* name : {"steel.A00", "steel.A01", "steel.B00", "steel.B01"}) {
        run.WriteSpectrum(name);
    }
    // The range comes from the settings, not from the chosen file: the run begins with A00
    // although A01 is chosen.
    run.Start("steel.A01");

    std::vector<std::string> expected = {"Sample position: 00",
                                         "Monitor counts: 1",
                                         "Sample position: 01",
                                         "Monitor counts: 1",
                                         "",
                                         "Monitor counts normalized to mean value:",
                                         "Sample position: 00",
                                         "Monitor counts: 1",
                                         "Sample position: 01",
                                         "Monitor counts: 1",
                                         "",
                                         "File conversion start..."};
    // Detectors form the outer loop and positions the inner one, in the protocol as in the script.
    for (const char* id : {"A00", "A01", "B00", "B01"}) {
        for (auto& line :
             CleanSpectrumLines(std::string("steel.") + id, std::string("steel_") + id + ".gda")) {
            expected.push_back(line);
        }
    }
    EXPECT_EQ(run.Body(), expected);
    EXPECT_EQ(run.outcome.errorCount, 0);
    EXPECT_EQ(run.host.progress().maximum(), 4);
    EXPECT_EQ(run.host.progress().position(), 4);

    auto data = run.Output("steel_B01.gda");
    // A title, a BANK line and 310 lines of ten counts make 312. The ASSERT ends the test before
    // entries of a shorter file are read.
    ASSERT_EQ(data.size(), 312u);
    EXPECT_EQ(data[0], "steel.B01" + std::string(71, ' '));
    EXPECT_EQ(data[1], "BANK 2 3100 310 CONST 64 64 0 0 STD" + std::string(45, ' '));
    // Ten right-aligned fields of eight characters hold 500 + 3 * i for channels 0 to 9, ending at
    // 527.
    EXPECT_EQ(data[2],
              "     500     503     506     509     512     515     518     521     524"
              "     527");
    // Compared as raw bytes, so the line ends count too. The first angle falls with the detector,
    // the second grows by 5 per position from a start that depends on the detector: B01 has 336.40
    // + 5 = 341.40.
    EXPECT_EQ(test::ReadBytes(run.out / "steel_MAUD_script.cif"),
              "loop_\r\n_riet_meas_datafile_name\r\n_pd_meas_orientation_chi\r\n"
              "_pd_meas_orientation_phi\r\n_pd_meas_counts_monitor\r\n"
              "  steel_A00.gda 89.99 0.00 1.00000000\r\n"
              "  steel_A01.gda 89.99 5.00 1.00000000\r\n"
              "  steel_B00.gda 85.00 336.40 1.00000000\r\n"
              "  steel_B01.gda 85.00 341.40 1.00000000\r\n");
}

TEST(VorkMultiple, MissingFilesAreReportedAndLeftOutOfTheScript) {
    VorkRun run;
    // S before R is a reversed range, which the run takes as R to S. With the last position left
    // at 71 it covers R70, R71, S70 and S71, of which R71 and S70 are not written.
    run.settings.vork.firstDetector = "S";
    run.settings.vork.lastDetector = "R";
    run.settings.vork.firstPosition = 70;
    // Without normalisation the script shows the plain counts, 1 and 1342, instead of coefficients
    // with eight decimals.
    run.settings.vork.normalizeMonitorsToMean = false;
    run.settings.vork.monitorCounts.counts[71] = 1342;
    run.WriteSpectrum("steel.R70");
    run.WriteSpectrum("steel.S71");
    run.Start("steel.S71");

    EXPECT_EQ(run.outcome.errorCount, 2);
    auto lines = run.Lines();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "   !!!ERROR!!!=File not found!"), 2);
    EXPECT_EQ(lines[lines.size() - 6], "Errors encountered:  2");
    // Missing files move the bar as well, so it still ends at four.
    EXPECT_EQ(run.host.progress().position(), 4);
    EXPECT_FALSE(std::filesystem::exists(run.out / "steel_R71.gda"));
    EXPECT_EQ(run.outcome.writtenFiles, (std::vector<std::string>{"steel_R70.gda", "steel_S71.gda",
                                                                  "steel_MAUD_script.cif"}));
    EXPECT_EQ(run.outcome.outputFolder, run.out.str());
    EXPECT_EQ(run.Output("steel_MAUD_script.cif"),
              (std::vector<std::string>{"loop_", "_riet_meas_datafile_name",
                                        "_pd_meas_orientation_chi", "_pd_meas_orientation_phi",
                                        "_pd_meas_counts_monitor", "  steel_R70.gda 5.00 262.50 1",
                                        "  steel_S71.gda 0.00 265.00 1342"}));
}

TEST(VorkMultiple, MonitorCoefficientsAreCountsOverTheirMean) {
    VorkRun run;
    run.settings.vork.firstDetector = "T";  // not a VORK letter: the range starts at A
    run.settings.vork.lastDetector = "A";
    run.settings.vork.lastPosition = 1;
    // The mean over the two positions of the range is 200, which gives 100 / 200 = 0.5 and 300 /
    // 200 = 1.5.
    run.settings.vork.monitorCounts.counts[0] = 100;
    run.settings.vork.monitorCounts.counts[1] = 300;
    run.settings.vork.singleBank = true;
    run.settings.makeProtocolFile = true;
    // The host's separator appears in the protocol (0,5), while the script keeps the point
    // (0.50000000).
    run.host.script().decimalSeparator = ',';
    run.WriteSpectrum("s.A00");
    run.WriteSpectrum("s.A01");
    run.Start("s.A00");

    auto body = run.Body();
    // Entries 0 to 4 hold the counts as entered and a blank line; the normalised block starts at
    // 5.
    EXPECT_EQ(std::vector<std::string>(body.begin() + 5, body.begin() + 11),
              (std::vector<std::string>{
                  "Monitor counts normalized to mean value:", "Sample position: 00",
                  "Monitor counts: 0,5", "Sample position: 01", "Monitor counts: 1,5", ""}));
    auto script = run.Output("s_MAUD_script.cif");
    EXPECT_EQ(script[5], "  s_A00.gda 89.99 0.00 0.50000000");
    EXPECT_EQ(script[6], "  s_A01.gda 89.99 5.00 1.50000000");
    EXPECT_EQ(run.Output("s_A01.gda")[1].substr(0, 7), "BANK 1 ");
    auto file = run.Output("VELDRANOX_protocol.txt");
    EXPECT_EQ(file.size(), run.Lines().size() + 21);
}

TEST(VorkMultiple, MonitorCountsThatSumToZeroAreOneErrorAndCoefficientOne) {
    VorkRun run;
    run.settings.vork.lastDetector = "A";
    run.settings.vork.firstPosition = 5;
    run.settings.vork.lastPosition = 6;
    // The mean of positions 5 and 6 is 0, so no count can be divided by it. Positions outside the
    // range keep their default count of 1 and do not enter the sum.
    run.settings.vork.monitorCounts.counts[5] = 0;
    run.settings.vork.monitorCounts.counts[6] = 0;
    run.WriteSpectrum("z.A05");
    run.WriteSpectrum("z.A06");
    run.Start("z.A05");
    // One error stands for the whole range, not one for each position.
    EXPECT_EQ(run.outcome.errorCount, 1);
    auto body = run.Body();
    EXPECT_EQ(body[6], "   !!!ERROR!!!");
    EXPECT_EQ(body[7],
              "Monitor counts of positions 05 to 06 sum to 0: all monitor coefficients "
              "set to 1");
    EXPECT_EQ(body[9], "Monitor counts: 1");
    EXPECT_EQ(run.Output("z_MAUD_script.cif")[5], "  z_A05.gda 89.99 25.00 1.00000000");
}

TEST(VorkMultiple, NormalisationMarksTheTitle) {
    VorkRun run;
    run.settings.vork.lastDetector = "A";
    run.settings.vork.lastPosition = 0;
    run.settings.vork.normalizeSpectra = true;
    run.settings.vork.multiplier = 250;
    run.settings.vork.vanadiumShift = -3;
    run.WriteSpectrum("steel.A00");
    run.Start("steel.A00");
    // Multiplier and signed shift join the file name in the title; 41 characters and 39 blanks
    // keep the line at 80.
    EXPECT_EQ(run.Output("steel_A00.gda")[0],
              "steel.A00 Normalized*250 VanadiumShift=-3" + std::string(39, ' '));
}

// A sample of detectors A to D at every position, enough spectra for several threads, with
// files that are missing, short, too long or hold counts above 32767 spread over the list,
// and a folder in the way of one data file.
struct MixedSample : VorkRun {
    MixedSample() {
        settings.vork.lastDetector = "D";
        settings.vork.normalizeSpectra = true;
        settings.makeProtocolFile = true;
        for (std::size_t p = 0; p < PositionCount; ++p) {
            // Each position has its own count, so a coefficient matched to the wrong position
            // would change the script.
            settings.vork.monitorCounts.counts[p] = 1000 + static_cast<std::int32_t>(7 * p);
        }
        for (int d = 0; d < 4; ++d) {
            for (int p = 0; p < 72; ++p) {
                const std::string name = Name(d, p);
                if (name == "steel.A10" || name == "steel.C50" || name == "steel.D71") continue;
                // Counts below 1000, so that the normalised ones fit the data files.
                std::vector<std::uint16_t> counts = test::RampCounts(3 + d, p);
                for (std::uint16_t& count : counts) count %= 1000;
                std::string bytes = test::VorkBytes(counts);
                // This file ends after 50 channels, while B40 gets one byte too many, 6201. Both
                // are still converted, each with an error of its own.
                if (name == "steel.B05") bytes.resize(100);
                if (name == "steel.B40") bytes += "x";
                // Byte 20 is the high byte of channel 10, whose count is (10 * 6 + 70) % 1000 =
                // 130, or 0x0082. The change makes it 0x9082, which is 36994.
                if (name == "steel.D70") bytes[20] = '\x90';  // channel 10 above 32767
                test::WriteBytes(in / name, bytes);
            }
        }
        // A directory of this name keeps the data file from being created, though its spectrum can
        // be read.
        std::filesystem::create_directory(out / "steel_C20.gda");
    }
    static std::string Name(int d, int p) {
        return "steel." + std::string(1, static_cast<char>('A' + d)) + (p < 10 ? "0" : "") +
               std::to_string(p);
    }
    void EmptyOutput() {
        // The listing leaves out the directory steel_C20.gda, so it stays in place and a second
        // run meets the same obstacle as the first.
        for (const auto& [name, bytes] : test::FilesIn(out.path())) {
            std::filesystem::remove(out / name);
        }
    }
};

TEST(VorkMultiple, ConvertsAlikeOnOneThreadAndOnSeveral) {
    MixedSample run;
    std::vector<std::string> oneThread;
    std::map<std::string, std::string> oneThreadFiles;
    std::vector<std::string> oneThreadWritten;
    {
        // The limit lasts until the end of this block; the second run lies outside it.
        test::WorkThreadLimit limit(1);
        run.Start("steel.A00");
        oneThread = run.Lines();
        oneThreadFiles = test::FilesIn(run.out.path());
        oneThreadWritten = run.outcome.writtenFiles;
    }
    const std::int64_t errors = run.outcome.errorCount;
    // Copied because the second Start() overwrites `outcome`.
    const ByteOrderTally byteOrder = run.outcome.byteOrder;
    // The short and the long file count here too; only the three missing ones do not.
    EXPECT_EQ(byteOrder.files, 4 * 72 - 3);
    EXPECT_EQ(byteOrder.flaggedAsChosen, 1);  // steel.D70
    // Three missing, one short, one long, one high count, one data file not created.
    EXPECT_EQ(errors, 7);
    EXPECT_EQ(oneThreadWritten.size(), 4u * 72 - 3 - 1 + 1);        // data files and the script
    EXPECT_EQ(oneThreadFiles.size(), oneThreadWritten.size() + 1);  // and the protocol file
    run.EmptyOutput();
    run.Start("steel.A00");

    // Line order is part of the comparison, so the results of the threads must be joined in the
    // order of the spectra, not in the order in which they finish.
    EXPECT_EQ(run.Lines(), oneThread);
    EXPECT_EQ(run.outcome.errorCount, errors);
    EXPECT_EQ(run.outcome.writtenFiles, oneThreadWritten);
    EXPECT_EQ(run.outcome.byteOrder, byteOrder);
    EXPECT_EQ(run.host.progress().position(), 4 * 72);
    EXPECT_EQ(run.host.progress().maximum(), 4 * 72);
    const auto files = test::FilesIn(run.out.path());
    EXPECT_EQ(files.size(), oneThreadFiles.size());
    for (const auto& [name, bytes] : oneThreadFiles) {
        auto found = files.find(name);
        ASSERT_NE(found, files.end()) << name;
        // EXPECT_EQ would print both files in full on a mismatch; the name is enough to find the
        // one that differs.
        EXPECT_TRUE(found->second == bytes) << name;
    }
    // Besides them only the folder in the way: the threads' temporary folders are gone.
    EXPECT_EQ(test::EntryNames(run.out.path()).size(), files.size() + 1);
}

TEST(VorkMultiple, CancelStopsAfterTheFilesInProgressAndTheScriptListsThem) {
    // On one thread the run stops exactly where the user pressed Cancel.
    {
        test::WorkThreadLimit limit(1);
        MixedSample run;
        // Cancel comes when the bar reaches 5, after A00 to A04. None of these is faulty, so no
        // error lines follow the cancel message in Body().
        run.host.progress().CancelAt(5, run.host.cancellation());
        run.Start("steel.A00");
        EXPECT_TRUE(run.outcome.cancelled);
        EXPECT_EQ(run.host.messages(), std::vector<std::string>{"Data conversion is cancelled!"});
        const std::vector<std::string> written = {"steel_A00.gda", "steel_A01.gda",
                                                  "steel_A02.gda", "steel_A03.gda",
                                                  "steel_A04.gda", "steel_MAUD_script.cif"};
        EXPECT_EQ(run.outcome.writtenFiles, written);
        auto body = run.Body();
        ASSERT_GE(body.size(), 4u);
        // The six files of the message are the five data files and the script; the protocol file
        // is not counted.
        EXPECT_EQ(std::vector<std::string>(body.end() - 4, body.end()),
                  (std::vector<std::string>{
                      "Bytes written:", "   25584", "",
                      "Data conversion cancelled by the user after 6 files were written!"}));
        EXPECT_EQ(run.Output("steel_MAUD_script.cif").size(), 5u + 5);
        EXPECT_EQ(test::FilesIn(run.out.path()).size(), written.size() + 1);
    }

    // On several threads each thread stops after its file in progress: every file written is
    // whole, listed in the script and counted. The threads take the spectra in chunks while
    // the bar moves on the calling thread: a Cancel that comes when the other threads have
    // done every spectrum leaves a completed run.
    MixedSample run;
    run.host.progress().CancelAt(5, run.host.cancellation());
    run.Start("steel.A00");
    const auto& written = run.outcome.writtenFiles;
    // Five data files and the script are the least that may be left. The ASSERT also keeps back()
    // from being called on an empty list.
    ASSERT_GE(written.size(), 6u);
    // A completed run: all spectra but the three missing and the one a folder stands in the
    // way of, and the script.
    if (!run.outcome.cancelled) {
        EXPECT_EQ(written.size(), 4u * 72 - 4 + 1);
    }
    EXPECT_EQ(written.back(), "steel_MAUD_script.cif");
    const auto files = test::FilesIn(run.out.path());
    EXPECT_EQ(files.size(), written.size() + 1);
    // The script also keeps its row for the data file a folder stands in the way of (an error
    // of its own), when a part got that far.
    std::vector<std::string> rows = run.Output("steel_MAUD_script.cif");
    ASSERT_GE(rows.size(), 5u);
    // Drops the five heading lines, so that row i can be set against written file i.
    rows.erase(rows.begin(), rows.begin() + 5);
    std::erase_if(rows, [](const std::string& row) { return row.starts_with("  steel_C20.gda "); });
    ASSERT_EQ(rows.size(), written.size() - 1);
    // Stops one short of the end, because the script has no row for itself.
    for (std::size_t i = 0; i + 1 < written.size(); ++i) {
        // at() throws if a listed file is not on disk. The size is the same for each, since short
        // and long spectra also yield 312 full lines.
        EXPECT_EQ(files.at(written[i]).size(), 25584u) << written[i];
        EXPECT_EQ(rows[i].substr(0, 2 + written[i].size() + 1), "  " + written[i] + " ");
    }
    auto lines = run.Lines();
    // `written` includes the script, as the number in the message does. A completed run must not
    // contain this line.
    EXPECT_EQ(std::count(lines.begin(), lines.end(),
                         "Data conversion cancelled by the user after " +
                             std::to_string(written.size()) + " files were written!"),
              run.outcome.cancelled ? 1 : 0);
}

TEST(VorkSingle, BankAndAnglesFollowTheExtension) {
    // The letter alone sets the bank, in either case: "dat" gives bank 4 through its D, while T
    // and X are not VORK letters and fall back to bank 1. Angles also need two digits after a
    // valid letter, else both are 0.00. The second angle is not reduced below 360 in this mode:
    // A05 has 385.00 here but 25.00 in a multiple-file run, and position 79 is accepted beyond the
    // usual 71.
    struct Case {
        const char* file;
        const char* data;
        bool singleBank;
        const char* bank;
        const char* angles;
    } cases[] = {
        {"steel.A05", "steel_A05.gda", false, "BANK 1 ", "89.99 385.00"},
        {"steel.b12", "steel_b12.gda", false, "BANK 2 ", "85.00 396.40"},
        {"steel.dat", "steel_dat.gda", false, "BANK 4 ", "0.00 0.00"},
        {"steel.txt", "steel_txt.gda", false, "BANK 1 ", "0.00 0.00"},
        {"steel.A5", "steel_A5.gda", false, "BANK 1 ", "0.00 0.00"},
        {"steel.C07", "steel_C07.gda", true, "BANK 3 ", "80.00 362.05"},
        {"steel.x07", "steel_x07.gda", false, "BANK 1 ", "0.00 0.00"},
        {"steel.s79", "steel_s79.gda", false, "BANK 19 ", "0.00 665.00"},
    };
    for (const auto& c : cases) {
        VorkRun run;
        run.settings.vork.multipleFiles = false;
        // Set for C07 alone, where the bank stays 3: the option has no effect on a single file.
        run.settings.vork.singleBank = c.singleBank;
        run.WriteSpectrum(c.file);
        run.Start(c.file);
        // The data file is named in the protocol as in the multiple-file mode.
        EXPECT_EQ(
            run.Body(),
            (std::vector<std::string>{
                "File conversion start...",
                "Trying to access the file:", std::string("   ") + c.file, "Bytes read:", "   6200",
                "Writing to file:", std::string("  ") + c.data, "Bytes written:", "   25584"}))
            << c.file;
        auto data = run.Output(c.data);
        ASSERT_EQ(data.size(), 312u) << c.file;
        EXPECT_EQ(data[1].substr(0, std::string(c.bank).size()), c.bank) << c.file;
        EXPECT_EQ(data[1].size(), 80u) << c.file;
        // The script has four heading lines here, as there is no monitor column in this mode.
        EXPECT_EQ(run.Output("steel_MAUD_script.cif"),
                  (std::vector<std::string>{"loop_", "_riet_meas_datafile_name",
                                            "_pd_meas_orientation_chi", "_pd_meas_orientation_phi",
                                            std::string("  ") + c.data + " " + c.angles}))
            << c.file;
        EXPECT_EQ(run.host.progress().position(), 1);
    }
}

TEST(VorkSingle, AFileThatCannotBeOpenedIsConvertedAsEmpty) {
    VorkRun run;
    run.settings.vork.multipleFiles = false;
    // No spectrum was written, so the path leads nowhere. A multiple-file run skips such a file,
    // but here a full data file of zeros is still produced, with a single error for the wrong size
    // of 0 bytes.
    run.Start("gone.A00");
    EXPECT_EQ(run.outcome.errorCount, 1);
    EXPECT_EQ(run.Body()[4], "File size is not equal to 6200");
    EXPECT_EQ(run.Body()[6], "   0");
    auto data = run.Output("gone_A00.gda");
    ASSERT_EQ(data.size(), 312u);
    EXPECT_EQ(data[2],
              "       0       0       0       0       0       0       0       0       0"
              "       0");
}

}  // namespace
}  // namespace vdx
