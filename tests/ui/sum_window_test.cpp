// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <QTextEdit>
#include <cerrno>
#include <cstring>
#include <filesystem>

#include "sum/summation.h"
#include "ui/client_size.h"
#include "ui/program_state.h"
#include "ui/sum_window.h"
#include "ui/vork_setup_dialog.h"
#include "widget_test_support.h"

namespace vdx {
namespace {

namespace fs = std::filesystem;
using test::ScriptedUiHost;
using test::TempFolder;
using Lines = std::vector<std::string>;
namespace names = sum_window_names;
// The array counts from 0 while the window and the tests number the samples from 1, so sample n
// has its control names at index n - 1.
const names::SampleNames& Sample1 = names::Samples[0];
const names::SampleNames& Sample2 = names::Samples[1];
const names::SampleNames& Sample3 = names::Samples[2];

// What the folder label reads until a folder is chosen or sample 1's data file supplies one.
constexpr const char* NoFolderLabel = "No output folder selected!";

// A VORK spectrum file of 3100 channels all holding `count`: high byte first as the
// instrument writes it, low byte first when 'prepared'.
void WriteSpectrum(const fs::path& path, int count, bool prepared = false) {
    // Two bytes for each of the 3100 channels make 6200, the size that the summed files are
    // checked against as well.
    std::string bytes(6200, '\0');
    // The count is split into two bytes and anything above 16 bits is dropped. 200 is 0x00C8, so
    // high is 0x00 and low is 0xC8.
    const char high = static_cast<char>((count >> 8) & 0xff);
    const char low = static_cast<char>(count & 0xff);
    for (std::size_t channel = 0; channel < 3100; ++channel) {
        // For 200 the pair is 00 C8 in an original file and C8 00 in a 'prepared' one. Read in the
        // wrong order, either pair gives 0xC800, which is 51200.
        bytes[2 * channel] = prepared ? low : high;
        bytes[2 * channel + 1] = prepared ? high : low;
    }
    test::WriteBytes(path, bytes);
}

// The first and the last channel of a summed ('prepared') file, and its size.
struct Summed {
    // WriteSpectrum gives all channels of a file the same count, so the two ends stand for the
    // whole: a shifted or cut-off sum shows in the size or in one of them.
    std::size_t size;
    int first;
    int last;
    // Lets EXPECT_EQ compare size and both channels in one step.
    bool operator==(const Summed&) const = default;
};
Summed ReadSummed(const fs::path& path) {
    // The whole file is read at once. The checked at() throws std::out_of_range when the file is
    // too short to hold a channel, so an empty file fails the test and does not read past the
    // buffer.
    const std::string bytes = test::ReadBytes(path);
    // Joins the low byte at the offset with the high byte after it. The step through uint8_t
    // matters where char is signed: 0xC8 would otherwise widen to a negative number whose sign
    // bits overwrite the high byte. The int16_t then makes the result signed, so FF FF reads as
    // -1.
    auto at = [&](std::size_t offset) {
        return static_cast<int>(
            static_cast<std::int16_t>(static_cast<std::uint8_t>(bytes.at(offset)) |
                                      (static_cast<std::uint8_t>(bytes.at(offset + 1)) << 8)));
    };
    // The last channel starts two bytes before the end, at offset 6198 in a file of 6200 bytes.
    return {bytes.size(), at(0), at(bytes.size() - 2)};
}

// Counts the direct entries of the folder, subfolders included, without descending into them. A
// default-constructed directory_iterator is the end of the range.
std::size_t FilesIn(const fs::path& folder) {
    return static_cast<std::size_t>(
        std::distance(fs::directory_iterator(folder), fs::directory_iterator()));
}

// A sum window as the main window opens it; the host outlives it, like the program's.
struct SumWindow {
    // Both references belong to the test. A test can therefore destroy one window and open another
    // on the same state, which is how the reopening test sees what is kept.
    ProgramState& state;
    ScriptedUiHost& host;
    TForm3 form;

    // The window is shown at once, because the simulated clicks and the visibility checks need it
    // on screen.
    SumWindow(ProgramState& programState, ScriptedUiHost& uiHost)
        : state(programState), host(uiHost), form(programState, uiHost) {
        form.show();
    }

    // Looks a control up by its object name below the form. The type defaults to QWidget, which is
    // enough for clicking. A test names the concrete type when it needs that class's own methods.
    template <typename Widget = QWidget>
    Widget* Get(const char* name) {
        return test::Control<Widget>(form, name);
    }
    void Click(const char* name) { QTest::mouseClick(Get(name), Qt::LeftButton); }
    // "Sum up!", and the wait until the summation, on its own thread, has ended.
    void SumUp() {
        // The click returns while the summation still runs on its thread. When the window refuses
        // to sum, Summing() is already false and the wait ends at once, so refused cases can use
        // this method too.
        Click(names::SumButton);
        test::WaitUntil([&] { return !form.Summing(); });
    }
    Lines Log() { return test::TextLines(Get<QPlainTextEdit>(names::InputListing)->toPlainText()); }
    QString FolderLabel() { return Get<QLabel>(names::OutputFolderLabel)->text(); }
    void TypeInto(const char* name, const char* keys) { test::Retype(*Get(name), keys); }
};

// Compares the freshly opened window with fixed captions, ranges and sizes. The state is new, so
// nothing shown here can come from an earlier choice.
TEST(SumWindow, OpensWithItsControlsAtTheirDefaults) {
    ProgramState state;
    ScriptedUiHost host;
    SumWindow window(state, host);
    // The size of 866 by 650 belongs to the client area inside the form, not to the form with its
    // frame and menu.
    QWidget* client = window.Get(names::ClientArea);
    EXPECT_EQ(window.form.windowTitle(), "VORK sum");
    EXPECT_EQ(client->size(), QSize(866, 650));
    EXPECT_TRUE(LayoutFits(*client));
    // It shows the client area whole and grows no larger; on a smaller screen it may be made
    // smaller and scrolls.
    EXPECT_EQ(window.form.size(), window.form.maximumSize());
    // A minimum height below that of the client area is what allows the form to shrink on a low
    // screen and scroll.
    EXPECT_LT(window.form.minimumSizeHint().height(), 650);
    EXPECT_TRUE(window.form.windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(window.form.windowFlags() & Qt::WindowMaximizeButtonHint);

    // The menu bar is flattened into one string, each menu as its title and items, so a single
    // comparison covers names, order and any surplus entry.
    QStringList menus;
    for (QAction* menu : window.Get<QMenuBar>(names::MenuBar)->actions()) {
        QStringList items;
        for (QAction* item : menu->menu()->actions()) items << item->text().remove('&');
        menus << menu->text().remove('&') + ": " + items.join(", ");
    }
    EXPECT_EQ(menus.join(" | "), "File: Exit");

    auto* tabs = window.Get<QTabWidget>(names::Pages);
    // An assertion that stops the test, because the lines after it read page 1, and widget(1)
    // would be null if there were no such page.
    ASSERT_EQ(tabs->count(), 2);
    EXPECT_EQ(tabs->tabText(0), "Sum several samples into one");
    EXPECT_EQ(tabs->tabText(1), "Sum several spectra into one");
    EXPECT_TRUE(tabs->widget(1)->findChildren<QWidget*>().isEmpty());

    // The explanation keeps its eight lines, the blanks at their ends included, and shows
    // them whole.
    auto* memo1 = window.Get<QTextEdit>(names::Explanation);
    EXPECT_TRUE(memo1->isReadOnly());
    EXPECT_EQ(test::TextLines(memo1->toPlainText()),
              (Lines{"Using this tab you may sum up corresponding spectra from up to 3 samples "
                     "measured at VORK prior to year ",
                     "2011 (you will get a set of files SumSample.A00, A01, ..., S71, where "
                     "SumSample.A00 = sample1.A00 + ",
                     "sample2.A00 + sample3.A00, SumSample.A01 = sample1.A01 + sample2.A01 + "
                     "sample3.A01, etc.), e.g., to ",
                     "increase grain statistics, taking into account monitor and detector "
                     "coefficients. Also it is possible to \"rotate\" ",
                     "data around the centre of the pole figure (rotation of -5 deg. means that "
                     "*.?01 files of that sample will be ",
                     "used instead of *.?00, +10 deg. means that *.?70 files of that sample will "
                     "be used instead of *.?00, etc.).",
                     "Output is in the VORK 'prepared' format (little-endian). Set monitor and "
                     "detector coefficients to 1 in MAUD!",
                     "Do not use unless you're absolutly confident in what you're doing!"}));
    // The laid-out text must be no higher than the viewport, otherwise its last lines could be
    // reached only by scrolling.
    EXPECT_LE(memo1->document()->size().height(), memo1->viewport()->height());

    // Controls that occur once in the window. Those repeated for the three samples follow in a
    // loop of their own.
    struct Case {
        const char* name;
        const char* caption;
    } cases[] = {
        {Sample1.group, "Sample No.1"},
        {Sample2.group, "Sample No.2"},
        {Sample3.group, "Sample No.3"},
        {names::OutputGroup, "Summed spectra"},
        {names::OutputNameLabel, "Output filename (no extension)"},
        {names::OutputNameEdit, "SumSample"},
        {names::OutputFolderButton, "Output folder"},
        {names::OutputFolderLabel, NoFolderLabel},
        {names::SumButton, "Sum up!"},
        {names::ExitButton, "Exit"},
    };
    for (const Case& c : cases) {
        QWidget* control = window.Get(c.name);
        ASSERT_NE(control, nullptr) << c.name;
        EXPECT_EQ(test::ShownCaption(*control), c.caption) << c.name;
    }
    // The three groups must have the same captions and defaults, so one table serves them all.
    for (const names::SampleNames& sample : names::Samples) {
        const std::pair<const char*, const char*> captions[] = {
            {sample.datafilesButton, "Datafiles"},
            {sample.monitorFileButton, "VORK monitor file"},
            {sample.coefficientsButton, "Detector coefficients"},
            {sample.checkInputButton, "Check input!"},
            {sample.fileTypeLabel, "Type of datafiles:"},
            {sample.rotationLabel,
             "Rotation around pole figure's centre (phi angle, 5 deg. steps):"},
            {sample.originalButton, "VORK original spectra (big-endian)"},
            {sample.preparedButton, "VORK 'prepared' spectra (little-endian)"},
        };
        auto* group = window.Get(sample.group);
        for (const auto& [control, caption] : captions) {
            // Searched inside the sample's own group and not in the whole form, so a control
            // placed in another sample's group is reported as missing.
            auto* widget = group->findChild<QWidget*>(QString::fromLatin1(control));
            ASSERT_NE(widget, nullptr) << control;
            EXPECT_EQ(test::ShownCaption(*widget), caption) << control;
        }
        EXPECT_TRUE(window.Get<QRadioButton>(sample.originalButton)->isChecked());
        auto* rotation = window.Get<QSpinBox>(sample.rotationEdit);
        // One step of 5 degrees is one position, and 72 positions make the full circle. The range
        // therefore reaches 36 positions either way.
        EXPECT_EQ(rotation->minimum(), -180);
        EXPECT_EQ(rotation->maximum(), 180);
        EXPECT_EQ(rotation->singleStep(), 5);
        EXPECT_EQ(rotation->value(), 0);
    }
    // The label must end before the edit field begins, so a caption too wide for its place would
    // show here as an overlap.
    EXPECT_LT(window.Get(names::OutputNameLabel)->geometry().right(),
              window.Get(names::OutputNameEdit)->geometry().left());

    auto* bar = window.Get<QProgressBar>(names::ProgressBar);
    // The range of 0 to 100 stays until a summation announces its own number of steps. The refused
    // sums further down are recognised by it.
    EXPECT_EQ(bar->minimum(), 0);
    EXPECT_EQ(bar->maximum(), 100);
    EXPECT_EQ(bar->value(), 0);
    auto* log = window.Get<QPlainTextEdit>(names::InputListing);
    EXPECT_TRUE(log->toPlainText().isEmpty());
    EXPECT_TRUE(log->isReadOnly());  // only "Check input!" writes it
    // With this set, Tab moves on to the next control and the keyboard focus is not caught in the
    // log.
    EXPECT_TRUE(log->tabChangesFocus());
    EXPECT_EQ(log->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
}

TEST(SumWindow, FileButtonsFillTheirSampleThroughOneChooser) {
    TempFolder folder;
    const std::string monitors = (folder / "steel_protocol.txt").string();
    // A count stands before the position it belongs to, which is marked by a dollar sign. Two
    // pairs on one line, uneven blanks and a heading without any pair check that the reading does
    // not depend on the layout.
    test::WriteBytes(monitors, "Log of sample steel\r\n 1500 $07 and  2200   $12\r\n");
    const std::string coefficients = (folder / "coefficients.txt").string();
    // The lines fill the detectors in order, the number first and a remark after the semicolon:
    // 0.5 goes to index 0 and 2 to index 1.
    test::WriteBytes(coefficients, " 0.5 ;A\r\n 2 ;B\r\n");
    // These data files and their folders are not created. Choosing one has to work from the path
    // alone, while the monitor and coefficient files are read on the click and must exist.
    auto dataFile = [&](int sample) {
        return (folder / ('s' + std::to_string(sample)) / "steel.A00").string();
    };
    ProgramState state;
    ScriptedUiHost host;
    SumWindow window(state, host);

    // Sample 2 first: only sample 1's data file sets the output folder.
    for (int sample : {2, 1, 3}) {
        // The scripted host answers each chooser with the next entry, so the order here must match
        // the order of the buttons clicked below.
        host.openFiles = {dataFile(sample), monitors, coefficients};
        const names::SampleNames& controls = names::Samples[sample - 1];
        for (const char* button :
             {controls.datafilesButton, controls.monitorFileButton, controls.coefficientsButton}) {
            window.Click(button);
        }
        const SumSampleInput& input = SampleOf(state.sumInputs, sample);
        EXPECT_EQ(input.dataFile, dataFile(sample)) << sample;
        // The folder is derived from the chosen path: ".../s2/steel.A00" gives ".../s2".
        EXPECT_EQ(input.dataFolder, (folder / ('s' + std::to_string(sample))).string()) << sample;
        EXPECT_EQ(input.monitorFile, monitors) << sample;
        EXPECT_EQ(input.monitorsByPosition[7], 1500) << sample;
        EXPECT_EQ(input.monitorsByPosition[12], 2200) << sample;
        // A position that the monitor file does not name gets the neutral count 1, as does a
        // detector beyond the last line of the coefficients file.
        EXPECT_EQ(input.monitorsByPosition[0], 1) << sample;
        EXPECT_EQ(input.coefficientsFile, coefficients) << sample;
        EXPECT_EQ(input.coefficientsByDetector[0], 0.5) << sample;
        EXPECT_EQ(input.coefficientsByDetector[1], 2.0) << sample;
        EXPECT_EQ(input.coefficientsByDetector[2], 1.0) << sample;
        // After sample 2 the label still says that no folder is selected, after sample 1 it shows
        // s1, and sample 3 leaves it at s1.
        EXPECT_EQ(window.FolderLabel(), sample == 2 ? QString(NoFolderLabel)
                                                    : QString::fromStdString(folder.str() + "/s1"))
            << sample;
    }
    // Three samples with three buttons each make nine choosers, and all of them are opened with
    // the same title and filter.
    EXPECT_EQ(host.openFileTitles, Lines(9, "Select a file"));
    EXPECT_EQ(host.openFileFilters, Lines(9, ""));
    EXPECT_TRUE(host.errors.empty());

    // Cancelled choosers change nothing.
    for (const char* button :
         {Sample1.datafilesButton, Sample1.monitorFileButton, Sample1.coefficientsButton})
        window.Click(button);
    // The queued answers are used up by now, so the three clicks above got no file. The sample
    // must still hold what the loop gave it.
    EXPECT_EQ(SampleOf(state.sumInputs, 1).dataFile, dataFile(1));
    EXPECT_EQ(SampleOf(state.sumInputs, 1).monitorFile, monitors);
    EXPECT_EQ(SampleOf(state.sumInputs, 1).coefficientsFile, coefficients);
}

TEST(SumWindow, CheckInputReplacesTheLogWithOneSample) {
    ProgramState state;
    ScriptedUiHost host;
    SumWindow window(state, host);
    // The log is read-only, so these keys must leave no trace. The listing expected below starts
    // with the sample's own heading.
    QTest::keyClicks(window.Get(names::InputListing), "typed by the user");

    window.Click(Sample2.checkInputButton);
    const Lines nothingChosen = {"Sample No.2",
                                 "",
                                 "No data file selected!",
                                 "",
                                 "All monitor coefficients = 1",
                                 "",
                                 "All detector coefficients = 1"};
    EXPECT_EQ(window.Log(), nothingChosen);
    // A second click has to give the same seven lines. Appending would give fourteen.
    window.Click(Sample2.checkInputButton);
    EXPECT_EQ(window.Log(), nothingChosen);

    // The file does not exist, so the byte-order section has nothing to examine and says so. With
    // no data file chosen, as for sample 2 above, that section is left out altogether.
    host.openFiles = {"/data/steel/steel.A00"};
    window.Click(Sample1.datafilesButton);
    window.Click(Sample1.checkInputButton);
    // The listing ends with the byte-order check of the sample's files.
    EXPECT_EQ(window.Log(),
              (Lines{"Sample No.1", "", "Datafiles:", "/data/steel/steel.A00", "",
                     "All monitor coefficients = 1", "", "All detector coefficients = 1", "",
                     "Byte order of the data files:", "No data file of the sample was found."}));
}

TEST(SumWindow, OutputFolderButtonSetsTheFolderAndItsLabel) {
    ProgramState state;
    // The scripted folder is the answer that the output dialog gives until the test changes it.
    ScriptedUiHost host({.outputFolder = "/srv/sums"});
    SumWindow window(state, host);
    window.Click(names::OutputFolderButton);
    EXPECT_EQ(window.FolderLabel(), "/srv/sums");
    EXPECT_EQ(state.sumInputs.sumOutputFolder, "/srv/sums");

    // A chosen folder stays when sample 1's data file comes later, or the dialog is cancelled.
    host.openFiles = {"/data/steel/steel.A00"};
    // Sample 1's data file would set the folder to /data/steel if none had been chosen before.
    window.Click(Sample1.datafilesButton);
    // Without a scripted folder the next output dialog answers as if cancelled. It still counts as
    // opened, hence the two dialogs expected at the end.
    host.run().script().outputFolder.reset();
    window.Click(names::OutputFolderButton);
    EXPECT_EQ(window.FolderLabel(), "/srv/sums");
    EXPECT_EQ(state.sumInputs.sumOutputFolder, "/srv/sums");
    EXPECT_EQ(host.run().outputDialogs(), 2);
}

// Sample 1 original and sample 2 'prepared' and turned by 7 degrees (one position): output
// position 00 adds sample 1's A00 and sample 2's A71, output 01 has sample 2's A00 alone.
TEST(SumWindow, SumUpWritesTheSummedFilesWithTheWindowsChoices) {
    // Inputs and results have separate folders, so the number of files in the output folder is the
    // number of files the sum wrote.
    TempFolder one;
    TempFolder two;
    TempFolder out;
    WriteSpectrum(one / "one.A00", 100);
    // Turning by one position makes output 00 read position 71, going round from the first to the
    // last. A71 and A00 hold different counts, so a turn in the wrong direction changes the sums.
    WriteSpectrum(two / "two.A71", 20, true);
    WriteSpectrum(two / "two.A00", 30, true);
    ProgramState state;
    ScriptedUiHost host({.outputFolder = out.str()});
    SumWindow window(state, host);
    // The first answer goes to sample 1 and the second to sample 2, in the order of the two clicks
    // below.
    host.openFiles = {(one / "one.A00").string(), (two / "two.A00").string()};
    window.Click(Sample1.datafilesButton);
    window.Click(Sample2.datafilesButton);
    // Without this choice, the 20 stored low byte first would be read as 20 * 256 = 5120.
    window.Click(Sample2.preparedButton);
    window.TypeInto(Sample2.rotationEdit, "7");
    window.TypeInto(names::OutputNameEdit, "Total");
    window.Click(names::OutputFolderButton);

    window.SumUp();

    EXPECT_TRUE(host.warnings.empty());
    // Stops here if no box was shown, because the lines below read the first one.
    ASSERT_EQ(host.completions.size(), 1u);
    // Total.A01 holds sample 2 alone: the completion and the log say so, and warn.
    const std::string partial =
        "1 summed file holds fewer than both samples: its counts are those of the samples that "
        "had the file, lower than the others' (see Total_protocol.txt)";
    EXPECT_EQ(host.completions[0].lines,
              (Lines{"Summation is completed!", "Summed files written: 2",
                     "Output folder: " + out.str(), partial, "Protocol: Total_protocol.txt"}));
    // Nothing failed to be written, yet the box warns, because one of the two files is lower than
    // it would be with both samples. There is no error to show, so the button for it is not
    // offered.
    EXPECT_TRUE(host.completions[0].warns);
    EXPECT_FALSE(host.completions[0].offersFirstError);
    const QString log = window.Get<QPlainTextEdit>(names::InputListing)->toPlainText();
    EXPECT_TRUE(log.contains(QString::fromStdString(partial)));
    EXPECT_TRUE(log.contains(QStringLiteral("Total.A01: sample 2")));
    // Sample 1 gives 100 and the turned sample 2 gives 20, so each channel is 120. Position 01 has
    // nothing from sample 1 and stays at sample 2's 30.
    EXPECT_EQ(ReadSummed(out / "Total.A00"), (Summed{6200, 120, 120}));
    EXPECT_EQ(ReadSummed(out / "Total.A01"), (Summed{6200, 30, 30}));
    EXPECT_EQ(FilesIn(out.path()), 3u);  // and Total_protocol.txt
    // Each group shows the files chosen for its sample.
    EXPECT_EQ(window.Get<QLabel>(Sample2.chosenFilesLabel)->text(),
              QStringLiteral("Datafiles: two.A00    Monitor file: none    Coefficients: none"));
    EXPECT_EQ(window.Get<QLabel>(Sample3.chosenFilesLabel)->text(),
              QStringLiteral("Datafiles: none (the sample takes no part)"));

    // Scaled, the lone sample's file counts for both; left out, it is not written.
    auto* partialBox = window.Get<QComboBox>(names::PartialSumsBox);
    // Scaling multiplies by the number of samples taking part over the number that had the file:
    // 30 * 2 / 1 = 60. Total.A00 had both, so its factor is 1 and it stays at 120.
    partialBox->setCurrentIndex(1);
    window.SumUp();
    EXPECT_EQ(ReadSummed(out / "Total.A01"), (Summed{6200, 60, 60}));
    EXPECT_EQ(ReadSummed(out / "Total.A00"), (Summed{6200, 120, 120}));
    // The file of the previous sum has to go first. Left in place, it would be found below even if
    // this sum had skipped it.
    std::filesystem::remove(out / "Total.A01");
    partialBox->setCurrentIndex(2);
    window.SumUp();
    EXPECT_FALSE(std::filesystem::exists(out / "Total.A01"));
    // The window's choices reach the shared state with the summation, the method for partial sums
    // as well as the output name.
    EXPECT_EQ(state.sumInputs.partialSums, PartialSums::Skip);
    EXPECT_EQ(state.sumInputs.sumOutputName, "Total");
    auto* bar = window.Get<QProgressBar>(names::ProgressBar);
    // Each sample taking part counts 1368 steps, 19 detector letters times 72 positions, and one
    // more step follows. Two samples give 2737.
    EXPECT_EQ(bar->maximum(), 2 * 1368 + 1);
    EXPECT_EQ(bar->value(), bar->maximum());
}

TEST(SumWindow, RefusedAndUnwritableOutputsAreReported) {
    TempFolder folder;
    WriteSpectrum(folder / "one.A00", 100);
    // The folder is named but not created, so the system refuses each file in it with the "no such
    // file or directory" error.
    const std::string missing = (folder / "no such folder").string();
    struct Case {
        const char* what;
        const char* sampleButton;                 // the data file goes to this sample
        std::optional<std::string> outputFolder;  // nothing: the data file's folder
        // "ONE" differs from the data file's "one" in letter case alone and must still be refused,
        // because on a file system that ignores case the sum would overwrite its own input.
        const char* name;
        Lines warnings;
        Lines completion;  // the completion box, empty when none is shown
        // False where the click starts no summation: with a warning when the output would replace
        // the input, and without any box when sample 1 has no data file.
        bool ran;
    } cases[] = {
        {"the sample's own files",
         Sample1.datafilesButton,
         std::nullopt,
         "ONE",
         {"The output folder and filename are those of sample No.1: the summed files would "
          "replace its data files. Please choose another output folder or filename!"},
         {},
         false},
        {"a folder that does not exist",
         Sample1.datafilesButton,
         missing,
         "SumSample",
         {},
         {"Summation is completed!", "Summed files written: 0", "Output folder: " + missing,
          "1 summed file could not be written to the folder " + missing + "!",
          "The protocol SumSample_protocol.txt could not be written!",
          // The system's reason, once for all of them.
          "Files could not be written: " + std::string(std::strerror(ENOENT))},
         true},
        {"no sample 1", Sample2.datafilesButton, std::nullopt, "SumSample", {}, {}, false},
    };
    // Each case gets a new state, host and window. The folder is shared, so a file wrongly written
    // by one case would also show in the count of the next.
    for (const Case& c : cases) {
        ProgramState state;
        ScriptedUiHost host({.outputFolder = c.outputFolder});
        SumWindow window(state, host);
        host.openFiles = {(folder / "one.A00").string()};
        window.Click(c.sampleButton);
        // Without a folder of its own, a case keeps the one that sample 1's data file set, which
        // is what makes the first case collide with its input.
        if (c.outputFolder) window.Click(names::OutputFolderButton);
        window.TypeInto(names::OutputNameEdit, c.name);

        window.SumUp();

        EXPECT_EQ(host.warnings, c.warnings) << c.what;
        // Stays empty when no box was shown, so cases with and without a completion go through the
        // same comparison.
        Lines completion;
        if (!host.completions.empty()) completion = host.completions.back().lines;
        EXPECT_EQ(completion, c.completion) << c.what;
        EXPECT_EQ(host.completions.size(), c.completion.empty() ? 0u : 1u) << c.what;
        if (!host.completions.empty()) {
            EXPECT_TRUE(host.completions[0].warns) << c.what;
        }
        // The data file itself is the one entry: no case may leave a summed file or a protocol
        // beside it.
        EXPECT_EQ(FilesIn(folder.path()), 1u) << c.what;
        auto* bar = window.Get<QProgressBar>(names::ProgressBar);
        // A run over one sample announces 1368 + 1 = 1369 steps and reaches the end even when no
        // file could be written. A refused sum leaves the bar at 0 of 100.
        EXPECT_EQ(bar->maximum(), c.ran ? 1368 + 1 : 100) << c.what;
        EXPECT_EQ(bar->value(), c.ran ? bar->maximum() : 0) << c.what;
    }
}

// The summation works on a thread of its own; Escape, the Cancel button or closing the window
// stop it after the files in progress, with the window's choices disabled meanwhile.
TEST(SumWindow, EscapeCancelsSummingAndClosingDuringItClosesAfterIt) {
    TempFolder folder;
    TempFolder out;
    // The summation has to be still at work when it is stopped a few lines below, so it gets a
    // sample on disk and not just one file.
    test::WriteVorkSample(folder.path());
    // The first pass cancels with Escape, the second by closing the window. Both write to the same
    // folder, which is why the loop empties it at its end.
    for (bool closing : {false, true}) {
        ProgramState state;
        ScriptedUiHost host({.outputFolder = out.str()});
        SumWindow window(state, host);
        host.openFiles = {(folder / "steel.A00").string()};
        window.Click(Sample1.datafilesButton);
        window.Click(names::OutputFolderButton);
        auto* cancel = window.Get<QPushButton>(names::CancelButton);
        EXPECT_FALSE(cancel->isVisible());
        // Cancel appears where no button stood, and moves none.
        auto place = [&](const char* name) {
            QWidget* button = window.Get(name);
            // Mapped to the form's coordinates, because buttons may sit in different parent
            // widgets and their own positions could not be compared.
            return QRect(button->mapTo(&window.form, QPoint()), button->size());
        };
        // Recorded before the start, so that any shift caused by the Cancel button appearing can
        // be seen afterwards.
        const QRect poleFigure = place(names::PoleFigureButton);
        const QRect exit = place(names::ExitButton);

        window.Click(names::SumButton);
        // Everything below is about a run in progress, so the test stops here if there is none.
        ASSERT_TRUE(window.form.Summing());
        EXPECT_TRUE(cancel->isVisible());
        // A layout change caused by showing Cancel may wait in the event queue. It has to be
        // carried out before the places are compared.
        QCoreApplication::processEvents();
        EXPECT_EQ(place(names::PoleFigureButton), poleFigure);
        EXPECT_EQ(place(names::ExitButton), exit);
        EXPECT_FALSE(place(names::CancelButton).intersects(poleFigure) ||
                     place(names::CancelButton).intersects(exit));
        // Disabling a sample's group disables all controls in it, so the inputs cannot change
        // under the working thread.
        for (const char* name : {Sample1.group, names::OutputGroup, names::SumButton}) {
            EXPECT_FALSE(window.Get(name)->isEnabled()) << name;
        }
        if (closing) {
            // close() reports false because the window refuses to go while its thread works. It
            // remembers the request and closes once the summation has ended, as checked below.
            EXPECT_FALSE(window.form.close());
        } else {
            QTest::keyClick(&window.form, Qt::Key_Escape);
        }
        // One request is enough: after Escape or closing, the button can no longer be pressed.
        EXPECT_FALSE(cancel->isEnabled());
        test::WaitUntil([&] { return !window.form.Summing(); });

        // The summed files, besides the protocol of the stopped run.
        const std::size_t written = FilesIn(out.path()) - 1;
        EXPECT_TRUE(fs::exists(out / "SumSample_protocol.txt"));
        // Fewer files than the 1368 of a complete sum show that the run was really cut short.
        EXPECT_LT(written, 1368u);
        if (closing) {
            EXPECT_FALSE(window.form.isVisible());
            // The user wanted the window gone, so no completion box appears after closing. The
            // protocol is written all the same.
            EXPECT_TRUE(host.completions.empty());
        } else {
            EXPECT_TRUE(window.form.isVisible());
            ASSERT_EQ(host.completions.size(), 1u);
            EXPECT_EQ(host.completions[0].lines,
                      (Lines{"Summation is cancelled!",
                             "Summed files written: " + std::to_string(written),
                             "Output folder: " + out.str(), "Protocol: SumSample_protocol.txt"}));
            EXPECT_TRUE(window.Get(names::SumButton)->isEnabled());
            EXPECT_FALSE(cancel->isVisible());
        }
        // The protocol goes first because the loop below expects each remaining file to have the
        // full 6200 bytes. A stopped run may leave files out but must not leave one half written.
        fs::remove(out / "SumSample_protocol.txt");
        for (const auto& entry : fs::directory_iterator(out.path())) {
            EXPECT_EQ(fs::file_size(entry.path()), 6200u) << entry.path();
            fs::remove(entry.path());
        }
    }
}

// A reopened window shows what is set and reads each sample as it was left: a 'prepared'
// sample read as big-endian would sum to garbage (every count 200 would read as 51200).
TEST(SumWindow, ReopeningKeepsEachSamplesTypeRotationAndTheOutputFolder) {
    TempFolder folder;
    WriteSpectrum(folder / "one.A00", 200, true);
    ProgramState state;
    ScriptedUiHost host;
    {
        // The inner block destroys the first window, so the second can know only what the state
        // has kept.
        SumWindow window(state, host);
        host.openFiles = {(folder / "one.A00").string()};
        window.Click(Sample1.datafilesButton);
        window.Click(Sample1.preparedButton);
        window.TypeInto(Sample1.rotationEdit, "5");
        // Leaving the field finishes the edit, so the rotation is settled before the window
        // closes.
        test::LeaveField(*window.Get(Sample1.rotationEdit));
        // Typed but not used in a sum, this name is expected to be forgotten: the reopened window
        // shows the default again.
        window.TypeInto(names::OutputNameEdit, "Other");
        window.Click(Sample1.checkInputButton);
        ASSERT_EQ(window.FolderLabel(), QString::fromStdString(folder.str()));
        window.Click(names::ExitButton);
        EXPECT_FALSE(window.form.isVisible());
    }

    SumWindow reopened(state, host);
    // The listing belongs to the window and is not kept in the state, unlike the folder, the file
    // type and the rotation.
    EXPECT_TRUE(reopened.Log().empty());
    EXPECT_EQ(reopened.FolderLabel(), QString::fromStdString(folder.str()));
    EXPECT_EQ(reopened.Get<QLineEdit>(names::OutputNameEdit)->text(), "SumSample");  // no sum yet
    EXPECT_TRUE(reopened.Get<QRadioButton>(Sample1.preparedButton)->isChecked());
    EXPECT_EQ(reopened.Get<QSpinBox>(Sample1.rotationEdit)->value(), 5);
    EXPECT_TRUE(
        reopened.Get<QRadioButton>(Sample2.originalButton)->isChecked());  // sample 2 as new

    reopened.Click(Sample1.checkInputButton);
    ASSERT_GE(reopened.Log().size(), 4u);
    // The path is the fourth line of the listing, after the sample's heading, a blank line and
    // "Datafiles:". The size check before it guards this index.
    EXPECT_EQ(reopened.Log()[3], (folder / "one.A00").string());
    reopened.SumUp();
    // A rotation of 5 degrees moves A00 to output position 01. Output 00 would need A71, which the
    // sample does not have, so no such file is written. The 200 shows that the 'prepared' type was
    // kept as well.
    EXPECT_EQ(ReadSummed(folder / "SumSample.A01"), (Summed{6200, 200, 200}));
    EXPECT_FALSE(fs::exists(folder / "SumSample.A00"));

    // The menu item has to close the window just as the Exit button did above.
    reopened.Get<QAction>(names::ExitItem)->trigger();
    EXPECT_FALSE(reopened.form.isVisible());
}

// The sum tool's monitor files are its own: choosing one changes neither the counts nor the
// file that the VORK set-up dialog's next Apply takes over.
TEST(SumWindow, MonitorFilesLeaveTheVorkSetUpsCountsAlone) {
    // The two files name different positions, 05 and 07, so a count found in the wrong place tells
    // which reading it came from.
    TempFolder folder;
    const std::string vorkFile = (folder / "steel_protocol.txt").string();
    test::WriteBytes(vorkFile, "run 1500 $05\r\n");
    const std::string sumFile = (folder / "other_protocol.txt").string();
    test::WriteBytes(sumFile, "run 2500 $07\r\n");
    ProgramState state;
    ScriptedUiHost host;
    // Opens a new set-up dialog, reads a monitor file if one is given and applies. Without a file
    // it applies what the dialog took over from the state, which is where counts from the sum
    // window would slip in.
    auto applyVorkSetUp = [&](std::optional<std::string> monitorFile) {
        host.openFiles = {monitorFile};
        TForm2 dialog(state, host, [&] { RebuildSummary(state); });
        dialog.show();
        if (monitorFile) {
            QTest::mouseClick(test::Control(dialog, vork_setup_dialog_names::ReadMonitorsButton),
                              Qt::LeftButton);
        }
        QTest::mouseClick(test::Control(dialog, vork_setup_dialog_names::ApplyButton),
                          Qt::LeftButton);
    };
    applyVorkSetUp(vorkFile);
    {
        // The sum window reads its own file between the two Applies and is destroyed before the
        // second.
        SumWindow window(state, host);
        host.openFiles = {sumFile};
        window.Click(Sample1.monitorFileButton);
    }
    applyVorkSetUp(std::nullopt);

    // The second Apply read nothing, so the file and the count 1500 of the first must still stand.
    // Position 07 holds the neutral 1, where 2500 would mean that the sum window's reading had
    // come through.
    EXPECT_EQ(state.settings.vork.protocolFileName, vorkFile);
    EXPECT_EQ(state.settings.vork.monitorCounts.counts[5], 1500);
    EXPECT_EQ(state.settings.vork.monitorCounts.counts[7], 1);
    const SumSampleInput& sample = SampleOf(state.sumInputs, 1);
    // The sample has the opposite picture: 2500 at 07 from its own file and the neutral 1 at 05.
    EXPECT_EQ(sample.monitorsByPosition[7], 2500);
    EXPECT_EQ(sample.monitorsByPosition[5], 1);  // nothing of the set-up dialog's reading
}

// A number that does not convert ends the button's action with the error box; the sample
// keeps the table it had, under the new file's name, and the window goes on.
TEST(SumWindow, ConversionErrorsAreShownAndKeepTheSamplesTables) {
    TempFolder folder;
    // The same button reads the good file and then the bad one, so there is a table to keep when
    // the second reading fails.
    struct Case {
        const char* button;
        const char* good;
        // The monitor text has a valid pair, 2500 for position 07, before the number that fails.
        // As 1500 is expected there afterwards, a reading that breaks off must not hand over even
        // its valid part.
        const char* bad;
        const char* error;
    } cases[] = {
        {Sample1.coefficientsButton, " 0.5 ;A\r\n", " 1.0x ;A\r\n",
         "'1.0x' is not a valid floating point value"},
        {Sample1.monitorFileButton, " 1500 $07\r\n", " 2500 $07  x15 $08\r\n",
         "'x15' is not a valid integer value"},
    };
    for (const Case& c : cases) {
        const std::string good = (folder / "good.txt").string();
        const std::string bad = (folder / "bad.txt").string();
        test::WriteBytes(good, c.good);
        test::WriteBytes(bad, c.bad);
        // A new state for each case, so the table that the case does not read is in its initial
        // condition.
        ProgramState state;
        ScriptedUiHost host;
        SumWindow window(state, host);
        host.openFiles = {good, bad};
        window.Click(c.button);
        window.Click(c.button);

        // Exactly one message: the good reading adds none, and the bad one stops at its first
        // number that does not convert.
        EXPECT_EQ(host.errors, Lines{c.error}) << c.button;
        const SumSampleInput& input = SampleOf(state.sumInputs, 1);
        // The table of the clicked button keeps the good file's value. The other one was not read
        // in this case and still holds 0, unlike a table that was read, which holds 1 where its
        // file says nothing.
        EXPECT_EQ(input.coefficientsByDetector[0],
                  c.button == std::string(Sample1.coefficientsButton) ? 0.5 : 0.0);
        EXPECT_EQ(input.monitorsByPosition[7],
                  c.button == std::string(Sample1.monitorFileButton) ? 1500 : 0);
        // The window must still respond after the error, and its listing names the file chosen
        // last although the values are those of the one before.
        window.Click(Sample1.checkInputButton);
        const Lines log = window.Log();
        EXPECT_NE(std::find(log.begin(), log.end(), bad), log.end()) << c.button;
    }
}

TEST(SumWindow, RotationFieldsSettleWhatWasTyped) {
    // Numbers outside the range go to the nearer limit, even 99999999999, which does not fit a
    // 32-bit int. Text that is no number becomes the minimum. The rest is cut to whole steps: 7 /
    // 5 is 1 and gives 5, -7 gives -5 and not -10, and 4 gives 0.
    struct Case {
        const char* typed;
        int value;
    } cases[] = {
        {"35", 35},
        {"500", 180},
        {"99999999999", 180},
        {"-999", -180},
        {"-", -180},
        {"", -180},
        {"1-2", -180},
        // The rotation the sum uses: whole positions, truncated toward zero.
        {"7", 5},
        {"-7", -5},
        {"4", 0},
    };
    ProgramState state;
    ScriptedUiHost host;
    SumWindow window(state, host);
    // One field serves all cases in turn, so each starts from the value that the case before it
    // left.
    auto* rotation = window.Get<QSpinBox>(Sample3.rotationEdit);
    for (const Case& c : cases) {
        window.TypeInto(Sample3.rotationEdit, c.typed);
        // The text is settled when the focus leaves the field. Value and text are then both
        // checked, because while typing the field can show something other than its value.
        test::LeaveField(*rotation);
        EXPECT_EQ(rotation->value(), c.value) << c.typed;
        EXPECT_EQ(rotation->text(), QString::number(c.value)) << c.typed;
    }
    // Read by "Sum up!" while still in the field, a text that is no number is the minimum.
    window.TypeInto(Sample3.rotationEdit, "-");
    // No sample has a data file here, so nothing is summed, but the click must still settle the
    // text left in the field.
    window.SumUp();
    EXPECT_EQ(rotation->text(), "-180");
}

}  // namespace
}  // namespace vdx
