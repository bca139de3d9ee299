// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>
#include <QDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "ui/main_window.h"
#include "ui/program_state.h"
#include "ui/vork_setup_dialog.h"
#include "widget_test_support.h"

// The question before a VORK run whose spectra look read in the wrong byte order: each answer
// does what it says before anything is written, and a sample of the right type is not asked.

namespace vdx {
namespace {

namespace fs = std::filesystem;
namespace names = main_window_names;
using test::Control;
using test::ScriptedUiHost;
using test::TempFolder;

constexpr const char* Question =
    "The spectra look like VORK 'prepared' (little-endian) files. Convert them as that type?";

// Positions 00 to 02 of detector A, in the given byte order, with counts whose low-order bytes
// are 128 and more in about half of the channels.
void WriteSample(const fs::path& folder, bool prepared) {
    for (const char* name : {"prep.A00", "prep.A01", "prep.A02"}) {
        test::WriteBytes(folder / name, test::VorkBytes(test::RampCounts(37, 300), prepared));
    }
}

std::string FileText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

struct QuestionRun {
    TempFolder data, out;
    ProgramState state;
    ScriptedUiHost host;
    TForm1 window;

    explicit QuestionRun(bool preparedFiles)
        : host({.dataFiles = {(data / "prep.A00").string()}, .outputFolder = out.str()}),
          window(state, host) {
        WriteSample(data.path(), preparedFiles);
        state.settings.vork.lastDetector = "A";
        state.settings.vork.lastPosition = 2;
    }
    // "Select files and convert!", and the wait until the run, on its own thread, has ended.
    void Convert() {
        QTest::mouseClick(Control<QPushButton>(window, names::ConvertButton), Qt::LeftButton);
        test::WaitUntil([&] { return !window.Running(); });
    }
};

TEST(QuestionBeforeARun, ConvertsAsTheTypeTheFilesLookLikeWithACopyOfTheSettings) {
    QuestionRun run(true);
    run.host.answers = {0, 0};  // as that type; then the set-up offered for later runs
    bool preparedSuggested = false;
    const std::optional<QString> opened = test::ModalOpenedBy(
        [&] { run.Convert(); },
        [&](QDialog& dialog) {
            preparedSuggested =
                Control<QRadioButton>(dialog, vork_setup_dialog_names::PreparedSpectraButton)
                    ->isChecked();
            dialog.reject();
        });
    ASSERT_EQ(run.host.questions.size(), 2u);
    EXPECT_EQ(run.host.questions[0], Question);
    EXPECT_EQ(run.host.questions[1],
              "The files were converted as VORK 'prepared' (little-endian) files. The set-up "
              "keeps VORK original spectra (big-endian) for later runs.");
    ASSERT_EQ(run.host.completions.size(), 1u);
    EXPECT_EQ(run.host.completions[0].lines.at(0), "Data conversion is completed!");
    EXPECT_TRUE(fs::exists(run.out / "prep_A02.gda"));
    // The protocol file tells the type the files were read as; later runs keep the settings'.
    const std::string protocol = FileText(run.out / "VELDRANOX_protocol.txt");
    EXPECT_NE(protocol.find("\r\n    'Prepared' spectra\r\n"), std::string::npos);
    EXPECT_FALSE(run.state.settings.vork.preparedSpectra);
    EXPECT_NE(std::find(run.state.summary.begin(), run.state.summary.end(), "    Original spectra"),
              run.state.summary.end());
    EXPECT_EQ(opened, QString(vork_setup_dialog_names::Window));
    EXPECT_TRUE(preparedSuggested);
}

TEST(QuestionBeforeARun, ConvertsAsChosenOrWritesNothingAsAnswered) {
    {
        QuestionRun run(true);
        run.host.answers = {1};  // as chosen
        run.Convert();
        // Asked once: the hint after the run does not ask again.
        EXPECT_EQ(run.host.questions, std::vector<std::string>{Question});
        ASSERT_EQ(run.host.completions.size(), 1u);
        EXPECT_NE(run.host.completions[0].lines.at(0), "Data conversion is completed!");
        EXPECT_TRUE(fs::exists(run.out / "prep_A02.gda"));
        EXPECT_NE(FileText(run.out / "VELDRANOX_protocol.txt").find("\r\n    Original spectra\r\n"),
                  std::string::npos);
    }
    for (const int answer : {2, -1}) {  // "Cancel", or the box closed
        QuestionRun run(true);
        run.host.answers = {answer};
        run.Convert();
        EXPECT_EQ(run.host.questions, std::vector<std::string>{Question});
        EXPECT_TRUE(run.host.completions.empty());
        EXPECT_TRUE(fs::is_empty(run.out.path())) << answer;
        EXPECT_FALSE(Control<QPushButton>(run.window, names::SampleViewButton)->isEnabled());
    }
}

TEST(QuestionBeforeARun, IsNotAskedForFilesOfTheChosenType) {
    QuestionRun run(false);
    run.Convert();
    EXPECT_TRUE(run.host.questions.empty());
    ASSERT_EQ(run.host.completions.size(), 1u);
    EXPECT_EQ(run.host.completions[0].lines.at(0), "Data conversion is completed!");
    EXPECT_TRUE(fs::exists(run.out / "prep_A02.gda"));
}

}  // namespace
}  // namespace vdx
