// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/run.h"
#include "instruments/instrument_registry.h"
#include "test_support.h"

// The run's sequence for the entries that convert nothing, so that it is seen apart from any
// conversion: dialogs, header, error summary, end lines, protocol file, messages.

namespace vdx {
namespace {

using test::RecordingProgress;
using test::ScriptedHost;
using test::TempFolder;

// The time is fixed, as the scripted host supplies the same one on each call. The ten lines also
// serve as a measure: HeaderLines("", "").size() is the index of the first protocol line after the
// header.
std::vector<std::string> HeaderLines(const std::string& in, const std::string& out) {
    return {"VELDRANOX protocol file start at",
            "14:03:27 (21.12.2011)",
            "",
            "",
            "Reading data from the folder:",
            "   " + in,
            "",
            "Writing data to the folder:",
            "   " + out,
            ""};
}

// The five closing lines of a run without errors. A run with errors has a different summary in
// place of the second line, so tests of such runs spell out their ending.
std::vector<std::string> EndLines() {
    return {"", "Program encountered no errors!", "", "VELDRANOX protocol file end at",
            "14:03:27 (21.12.2011)"};
}

TEST(ConversionRun, VorkAfter2011SaysNotImplementedAndWritesTheProtocolFile) {
    // Separate folders, so that a mix-up of input and output in the header or in the place of the
    // protocol file would show.
    TempFolder in, out;
    ConversionSettings settings;
    ApplyDiffractometerSelection(settings, DiffractometerKind::VorkAfter2011);
    // The vanadium caption can be empty because this entry has no instrument section in its
    // summary.
    auto summary = BuildParameterSummary(settings, CaptionOf(settings.diffractometer), "");
    // Holds what outlasts a single run: the protocol and the folders used last. Tests that run
    // twice pass the same object again.
    RunMemory memory;
    ScriptedHost host({.dataFiles = {(in / "x.A00").string()}, .outputFolder = out.str()});
    RunOutcome outcome = RunSelectedInstrument(settings, memory, summary, host);

    std::vector<std::string> expected = HeaderLines(in.str(), out.str());
    // The notice takes the place of the conversion's lines, between header and end lines. It is
    // plain text and no error event, so the error count stays 0.
    expected.push_back("Sorry, this is not yet implemented!");
    for (auto& line : EndLines()) expected.push_back(line);
    EXPECT_EQ(test::ProtocolLines(memory.protocol), expected);
    EXPECT_TRUE(outcome.started);
    EXPECT_EQ(outcome.errorCount, 0);
    EXPECT_EQ(host.messages(), std::vector<std::string>{"Data conversion is completed!"});
    EXPECT_EQ(host.browseDialogs(), 0);

    // The file: the first three protocol lines, the summary, then the rest.
    auto file = test::SplitCrLf(test::ReadBytes(out / "VELDRANOX_protocol.txt"));
    // The summary goes into the file but not into the protocol in memory, so the file is longer by
    // exactly the summary's lines.
    ASSERT_EQ(file.size(), expected.size() + summary.size());
    EXPECT_EQ(file[2], "");
    EXPECT_EQ(file[3], summary.front());
    EXPECT_EQ(file[3 + summary.size()], "");
    EXPECT_EQ(file.back(), expected.back());
    // The text has 32 characters, and CR and LF make 34. The raw bytes are compared because the
    // line ends are no longer visible after SplitCrLf.
    EXPECT_EQ(test::ReadBytes(out / "VELDRANOX_protocol.txt").substr(0, 34),
              "VELDRANOX protocol file start at\r\n");
}

TEST(ConversionRun, GenericTestBrowsesForAFolderAfterTheRun) {
    TempFolder in;
    ConversionSettings settings;
    ApplyDiffractometerSelection(settings, DiffractometerKind::GenericTest);
    settings.makeProtocolFile = false;
    RunMemory memory;
    ScriptedHost host({.dataFiles = {(in / "x.dat").string()},
                       .outputFolder = in.str(),
                       .browsedFolder = "/tmp"});
    RunSelectedInstrument(settings, memory, {}, host);

    auto lines = test::ProtocolLines(memory.protocol);
    ASSERT_GE(lines.size(), 2u);
    // The end time is second to last, so the test entry adds its line after the run has closed its
    // protocol, not within it.
    EXPECT_EQ(lines[lines.size() - 2], "14:03:27 (21.12.2011)");
    EXPECT_EQ(lines.back(), "This option is for test purposes only!");
    // The order matters: the completion message comes first, the folder dialog and its result
    // after it.
    EXPECT_EQ(host.messages(),
              (std::vector<std::string>{"Data conversion is completed!", "Path is /tmp"}));
    EXPECT_FALSE(std::filesystem::exists(in / "VELDRANOX_protocol.txt"));
}

TEST(ConversionRun, CancellingTheDataDialogLeavesTheOldProtocol) {
    ConversionSettings settings;
    RunMemory memory;
    memory.protocol.Append("old protocol");
    // A host without data files answers the data-file dialog as a cancel does.
    ScriptedHost host;
    RunOutcome outcome = RunSelectedInstrument(settings, memory, {}, host);
    EXPECT_FALSE(outcome.started);
    // The old protocol may be cleared only once the dialogs have been answered; clearing it at the
    // start of the run would lose it here.
    EXPECT_EQ(test::ProtocolLines(memory.protocol), std::vector<std::string>{"old protocol"});
    EXPECT_TRUE(host.messages().empty());
    EXPECT_EQ(host.outputDialogs(), 0);

    // With the test entry the folder dialog still follows, and its line is appended.
    ApplyDiffractometerSelection(settings, DiffractometerKind::GenericTest);
    RunSelectedInstrument(settings, memory, {}, host);
    EXPECT_EQ(test::ProtocolLines(memory.protocol),
              (std::vector<std::string>{"old protocol", "This option is for test purposes only!"}));
    EXPECT_EQ(host.browseDialogs(), 1);
    // The host has no folder to give, so the folder dialog counts as opened but no "Path is"
    // message follows.
    EXPECT_TRUE(host.messages().empty());
}

// Cancelling the output folder ends the run as cancelling the data file does: nothing of the
// earlier run's output folder is replaced, and the folder stays for the next run.
TEST(ConversionRun, CancellingTheOutputDialogEndsTheRunBeforeAnythingIsWritten) {
    TempFolder first, second, out;
    ConversionSettings settings;
    ApplyDiffractometerSelection(settings, DiffractometerKind::VorkAfter2011);
    RunMemory memory;
    // The slash at the end is deliberate: the stored folder is expected without it below.
    ScriptedHost host({.dataFiles = {(first / "a.A00").string()}, .outputFolder = out.str() + "/"});
    EXPECT_TRUE(RunSelectedInstrument(settings, memory, {}, host).started);
    EXPECT_EQ(memory.outputFolder, out.str());
    // File and protocol are copied after the good run, so that a cancelled run that rewrites
    // either of them is noticed.
    const std::string protocolFile = test::ReadBytes(out / "VELDRANOX_protocol.txt");
    const std::vector<std::string> protocol = test::ProtocolLines(memory.protocol);

    host.script().dataFiles = {(second / "b.A00").string()};
    // An empty optional stands for a cancelled output dialog. The data-file dialog is still
    // answered, with a file from another folder.
    host.script().outputFolder.reset();
    for (DiffractometerKind kind :
         {DiffractometerKind::VorkAfter2011, DiffractometerKind::GenericTest}) {
        ApplyDiffractometerSelection(settings, kind);
        EXPECT_FALSE(RunSelectedInstrument(settings, memory, {}, host).started);
    }
    // The one message comes from the first run; neither cancelled run adds another.
    EXPECT_EQ(host.messages(), std::vector<std::string>{"Data conversion is completed!"});
    EXPECT_EQ(test::ReadBytes(out / "VELDRANOX_protocol.txt"), protocolFile);
    EXPECT_FALSE(std::filesystem::exists(second / "VELDRANOX_protocol.txt"));
    // The old protocol stays; the test entry still browses and adds its line.
    std::vector<std::string> expected = protocol;
    // Two cancelled runs add one line between them, because the entry that is not yet implemented
    // stops before its notice.
    expected.push_back("This option is for test purposes only!");
    EXPECT_EQ(test::ProtocolLines(memory.protocol), expected);
    EXPECT_EQ(host.browseDialogs(), 1);
    EXPECT_EQ(memory.outputFolder, out.str());
    // The input folder is remembered as soon as the data file is chosen, even though the run ends
    // at the next dialog. The output folder above keeps its earlier value.
    EXPECT_EQ(memory.inputFolder, second.str());  // the next data-file dialog opens there
}

// The report is computed from the outcome alone, so the rows fill in a RunOutcome by hand and no
// run is needed.
TEST(ConversionRun, CompletionReportGivesTheRunsFigures) {
    struct Case {
        const char* what;
        // Two written names, one of them the MAUD script, count as 1 data file plus the script.
        // The protocol file is not among the names: it is mentioned when its path is set and its
        // writing did not fail, which is why the second row leaves it out despite the path.
        RunOutcome outcome;
        // When nothing was converted the reason replaces the completion line, and the error count
        // is left out.
        std::vector<std::string> lines;
    } cases[] = {
        {"clean run with protocol file",
         {.started = true,
          .protocolFilePath = "/out/VELDRANOX_protocol.txt",
          .outputFolder = "/out",
          .writtenFiles = {"steel_A00.gda", "steel_MAUD_script.cif"}},
         {"Data conversion is completed!", "Errors encountered: 0", "Output folder: /out",
          "Files written: 1 data file, the MAUD script file and the protocol file"}},
        {"errors, protocol file failed",
         {.started = true,
          .errorCount = 2000000,
          .protocolFileFailed = true,
          .protocolFilePath = "/out/VELDRANOX_protocol.txt",
          .outputFolder = "/out",
          .writtenFiles = {"steel_A00.gda"}},
         {"Data conversion is completed with 2000000 error events!", "Errors encountered: 2000000",
          "Output folder: /out", "Files written: 1 data file",
          "The protocol's \"Errors only\" lists the error events, \"First error\" goes to the "
          "first."}},
        {"no protocol file wanted",
         {.started = true, .outputFolder = "/"},
         {"Data conversion is completed!", "Errors encountered: 0", "Output folder: /",
          "Files written: 0 data files"}},
        {"a diffractometer that converts nothing",
         {.started = true,
          .protocolFilePath = "/out/VELDRANOX_protocol.txt",
          .outputFolder = "/out",
          .nothingConverted = "it has no conversion."},
         {"Nothing was converted: it has no conversion.", "Output folder: /out",
          "Files written: the protocol file"}},
    };
    for (const Case& c : cases) EXPECT_EQ(CompletionReport(c.outcome), c.lines) << c.what;
}

// Every line of an error event is marked, explanation lines too, so a view can show them
// without reading the text; the marks follow the lines when protocols are joined.
TEST(ConversionRun, ErrorEventsMarkTheirLines) {
    Protocol protocol;
    RecordingProgress progress;
    // The qualified name is needed: a TEST body is a member of a class derived from testing::Test,
    // which has a member function called Run that would be found first.
    vdx::Run run{protocol, progress};
    protocol.Append("Trying to access the file:");
    ReportError(run, {ErrorMark, "No detector name assignment for 'd' datafiles",
                      "QueltL1 will be used (i.e., Bank No. 1)"});
    protocol.Append("Writing to file:");
    ReportErrorLine(run, {"   !!!ERROR!!!=", "File not found!"});
    // Events are counted and not lines: four lines are marked for two events.
    EXPECT_EQ(run.errorCount, 2);
    EXPECT_EQ(protocol.ErrorLines(), (std::vector<std::uint32_t>{1, 2, 3, 5}));
    EXPECT_TRUE(protocol.IsErrorLine(3));
    EXPECT_FALSE(protocol.IsErrorLine(4));

    Protocol joined;
    joined.Append("header");
    // One line is there already, so each mark moves up by one: 1, 2, 3, 5 become 2, 3, 4, 6. The
    // source is left empty.
    joined.MoveLinesFrom(protocol);
    EXPECT_EQ(protocol.LineCount(), 0u);
    EXPECT_EQ(joined.ErrorLines(), (std::vector<std::uint32_t>{2, 3, 4, 6}));
    // The marks have to go with the lines, or the next protocol would show errors at the old
    // positions.
    joined.Clear();
    EXPECT_TRUE(joined.ErrorLines().empty());
}

TEST(ConversionRun, AProtocolFileThatCannotBeCreatedChangesNothingElse) {
    TempFolder in;
    ConversionSettings settings;
    ApplyDiffractometerSelection(settings, DiffractometerKind::VorkAfter2011);
    RunMemory memory;
    ScriptedHost host(
        {.dataFiles = {(in / "x.A00").string()}, .outputFolder = (in / "no-such-folder").string()});
    RunOutcome outcome = RunSelectedInstrument(settings, memory, {}, host);
    // The failure has a flag of its own and is not counted as an error event, so the closing lines
    // still speak of a run without errors.
    EXPECT_TRUE(outcome.protocolFileFailed);
    EXPECT_EQ(outcome.errorCount, 0);
    // The closing lines are five, the first of them empty, so the second is the fourth from the
    // end.
    EXPECT_EQ(memory.protocol.Line(memory.protocol.LineCount() - 4),
              "Program encountered no errors!");
    EXPECT_EQ(host.messages(), std::vector<std::string>{"Data conversion is completed!"});
}

TEST(ConversionRun, AFolderInUseByAnotherRunRefusesTheRunBeforeItReadsOrWrites) {
    TempFolder in, out;
    ConversionSettings settings;
    ApplyDiffractometerSelection(settings, DiffractometerKind::VorkAfter2011);
    RunMemory memory;
    memory.protocol.Append("earlier protocol");
    ScriptedHost host({.dataFiles = {(in / "x.A00").string()}, .outputFolder = out.str()});
    {
        // Stands for the other run. The inner block sets its lifetime: the lock is released at the
        // closing brace, before the second attempt.
        const FolderLock otherRun(out.str());
        RunOutcome outcome = RunSelectedInstrument(settings, memory, {}, host);
        // A refused run still counts as started, since its dialogs were answered. A caller has to
        // look at the refusal text to tell it from a run that went through.
        EXPECT_TRUE(outcome.started);
        EXPECT_EQ(outcome.refusal, FolderInUseMessage(out.str()));
        EXPECT_TRUE(host.messages().empty());
        // The check comes before the old protocol is cleared, so a refusal costs the user nothing.
        EXPECT_EQ(test::ProtocolLines(memory.protocol),
                  std::vector<std::string>{"earlier protocol"});
        // Checked while the lock is held, so holding it leaves no entry in the folder either.
        EXPECT_TRUE(std::filesystem::is_empty(out.path()));
    }
    // Once the other run has ended the folder is free again; no lock file stays behind.
    RunOutcome outcome = RunSelectedInstrument(settings, memory, {}, host);
    EXPECT_TRUE(outcome.refusal.empty());
    EXPECT_EQ(host.messages(), std::vector<std::string>{"Data conversion is completed!"});
    // The one entry is the protocol file of the run that has just ended.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(out.path()), {}), 1);
    // The temporary lock ends with this statement. Not being in use means that the finished run
    // gave its own lock back.
    EXPECT_FALSE(FolderLock(out.str()).InUse());
}

TEST(ConversionRun, ConvertsWithTheStepItIsGiven) {
    // The conversion is a plain function handed in from outside, so ConversionRun can be tested
    // without an instrument.
    const RunSteps steps{
        .convert =
            [](vdx::Run& run) {
                run.protocol.Append({"converted ", run.chosenFile()});
            },
    };
    // The common settings are enough here: ConversionRun does not need to know the diffractometer.
    CommonSettings settings;
    settings.makeProtocolFile = false;
    RunMemory memory;
    ScriptedHost host({.dataFiles = {"/data/x.A00"}, .outputFolder = "/out"});
    ConversionRun(steps, settings, memory, {}, host);
    // Index 10, the first line after the ten of the header, is where the step's output begins.
    EXPECT_EQ(memory.protocol.Line(HeaderLines("", "").size()), "converted /data/x.A00");
    // Without a step the run converts nothing.
    ConversionRun(RunSteps{}, settings, memory, {}, host);
    // The second run has replaced the protocol of the first. With no step, the empty line that
    // opens the closing lines follows the header directly.
    EXPECT_EQ(memory.protocol.Line(HeaderLines("", "").size()), "");
    EXPECT_EQ(memory.protocol.Line(HeaderLines("", "").size() + 1),
              "Program encountered no errors!");
}

TEST(InstrumentRegistry, RunsTheConversionOfTheSelectedDiffractometer) {
    struct Case {
        DiffractometerKind kind;
        bool multipleFiles;
        const char* line;  // the line after the header
        bool severalDataFiles;
    } cases[] = {
        {DiffractometerKind::VorkBefore2011, true, "Sample position: 00", false},
        {DiffractometerKind::VorkBefore2011, false, "File conversion start...", false},
        {DiffractometerKind::Helmi, true, "Number of files to convert: 1", true},
        {DiffractometerKind::GenericTest, true, "", true},  // keeps the previous dialog mode
        {DiffractometerKind::VorkAfter2011, true, "Sorry, this is not yet implemented!", false},
    };
    // Shared by the rows on purpose, which makes their order matter: the test entry keeps the
    // dialog mode of the row before it, and it expects true because HELMI has just set it.
    RunMemory memory;
    for (const Case& c : cases) {
        TempFolder out;
        ConversionSettings settings;
        settings.makeProtocolFile = false;
        settings.vork.multipleFiles = c.multipleFiles;
        // Unlike ApplyDiffractometerSelection this also updates the memory, where the choice
        // between one and several data files is kept.
        SelectDiffractometer(settings, memory, c.kind);
        EXPECT_EQ(memory.severalDataFiles, c.severalDataFiles) << c.line;
        // The test does not create the data file. Just the first line after the header is
        // compared, whatever the conversion reports later.
        ScriptedHost host({.dataFiles = {"/data/x.A00"}, .outputFolder = out.str()});
        RunSelectedInstrument(settings, memory, {}, host);
        // Checks that the mode stored in the memory really reaches the dialog.
        EXPECT_EQ(host.lastDialogAllowedSeveral(), c.severalDataFiles) << c.line;
        EXPECT_EQ(memory.protocol.Line(HeaderLines("", "").size()), c.line) << c.line;
    }
}

TEST(ConversionRun, ACancelledRunSaysSoAndEndsAsUsual) {
    // A conversion of three files that asks before each whether to stop; the user presses
    // Cancel when the bar reaches `cancelAt`.
    const RunSteps steps{
        .convert =
            [](vdx::Run& run) {
                run.progress.Start(3);
                for (int file = 1; file <= 3; ++file) {
                    // Asked before a file is begun, so a cancel never leaves a file half done. The
                    // return is an ordinary one; the run itself writes the cancel line and the
                    // closing lines.
                    if (run.StopRequested()) return;
                    run.protocol.Append({"file ", std::to_string(file)});
                    // The number of names collected here gives the "after 2 files were written" of
                    // the cancel line.
                    run.writtenFiles.push_back(std::to_string(file));
                    // An error in the second file shows that the cancel line and the error summary
                    // can stand together, in that order.
                    if (file == 2) ReportError(run, {ErrorMark, "second file"});
                    // The scripted cancel strikes in this call. With cancelAt 1 it comes after
                    // file 1, and the question before file 2 is the first to see it.
                    run.progress.Step();
                }
            },
    };
    struct Case {
        int cancelAt;
        std::vector<std::string> ending;  // the lines after the header, before the end lines
        // False for cancelAt 3: that press comes after the last question, so it has no effect and
        // the run is complete.
        bool cancelled;
    } cases[] = {
        {1,
         {"file 1", "", "Data conversion cancelled by the user after 1 file was written!", "",
          "Program encountered no errors!"},
         true},
        {2,
         {"file 1", "file 2", "   !!!ERROR!!!", "second file", "",
          "Data conversion cancelled by the user after 2 files were written!", "",
          "Errors encountered:  1", "It may be due to absent datafiles, wrong data format, etc.",
          "Look for instances of !!!ERROR!!! in protocol"},
         true},
        // After the last file there is nothing left to cancel.
        {3,
         {"file 1", "file 2", "   !!!ERROR!!!", "second file", "file 3", "",
          "Errors encountered:  1", "It may be due to absent datafiles, wrong data format, etc.",
          "Look for instances of !!!ERROR!!! in protocol"},
         false},
    };
    for (const Case& c : cases) {
        TempFolder out;
        ConversionSettings settings;
        RunMemory memory;
        ScriptedHost host({.dataFiles = {"/data/x.A00"}, .outputFolder = out.str()});
        // Has to be set up before the run starts, as nothing can press Cancel from outside while
        // ConversionRun is working.
        host.progress().CancelAt(c.cancelAt, host.cancellation());
        RunOutcome outcome = ConversionRun(steps, settings, memory, {}, host);

        // The folder in the header is the one that holds the chosen data file.
        std::vector<std::string> expected = HeaderLines("/data", out.str());
        expected.insert(expected.end(), c.ending.begin(), c.ending.end());
        // These three lines close cancelled and complete runs alike, with or without errors, so
        // the table leaves them out.
        for (const char* line : {"", "VELDRANOX protocol file end at", "14:03:27 (21.12.2011)"}) {
            expected.push_back(line);
        }
        EXPECT_EQ(test::ProtocolLines(memory.protocol), expected) << c.cancelAt;
        EXPECT_EQ(outcome.cancelled, c.cancelled) << c.cancelAt;
        EXPECT_EQ(host.messages(),
                  std::vector<std::string>{c.cancelled ? "Data conversion is cancelled!"
                                                       : "Data conversion is completed!"});
        // The protocol file is written for a cancelled run too, with the same lines.
        EXPECT_EQ(test::SplitCrLf(test::ReadBytes(out / "VELDRANOX_protocol.txt")), expected);
    }
}

}  // namespace
}  // namespace vdx
