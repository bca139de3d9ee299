// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's part in seeing the data: the menu "View", the sample view of the last
// run's files, and the hint after a run whose spectra look read in the wrong byte order.

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>

#include "core/paths.h"
#include "ui/main_window.h"
#include "ui/pole_figure_window.h"
#include "ui/sample_view.h"
#include "ui/spectrum_plot_window.h"
#include "ui/window_kit.h"
#include "vork/byte_order_hint.h"
#include "vork/pole_coverage.h"

namespace vdx {

namespace {

namespace names = main_window_names;

}  // namespace

// Connects the View menu and the end of a conversion run to the windows that show data. A run
// leaves its file list and a copy of its settings behind, which the last-run view reads later,
// while the menu's choosers take the settings current at that moment. The choosers share one file
// dialog helper, which remembers the folder between them. An empty file list means that nothing is
// opened.
void TForm1::BuildViewMenu(QMenuBar& bar) {
    QMenu* view = AddNamedMenu(bar, names::ViewMenu, "&View");
    connect(AddNamedItem(*view, names::SampleViewItem, "&Sample view..."), &QAction::triggered,
            this, &TForm1::ChooseSampleToView);
    connect(AddNamedItem(*view, names::SpectrumPlotItem, "Spectrum &plot..."), &QAction::triggered,
            this, &TForm1::ChooseSpectraToPlot);
    connect(AddNamedItem(*view, names::PoleFigureItem, "P&ole figure..."), &QAction::triggered,
            this, &TForm1::ChoosePoleFigureSample);
}

void TForm1::AfterRun(const RunOutcome& outcome) {
    if (!outcome.started) return;
    lastRunFiles_ = outcome.chosenFiles;
    lastRunSettings_ = state_.settings;
    sampleViewButton_->setEnabled(true);
    if (outcome.typeChoice == TypeChoice::AsOther) {
        const VorkByteOrder kept = ByteOrderOf(state_.settings.vork);
        SetByteOrder(lastRunSettings_.vork, OtherByteOrder(kept));
        OfferTheTypeForLaterRuns(kept);
    } else if (!outcome.typeChoice) {
        // A user who chose to convert as chosen before the run has been asked already.
        OfferByteOrderHint(outcome);
    }
}

void TForm1::OfferTheTypeForLaterRuns(VorkByteOrder kept) {
    const int answer = host_.AskWithButtons(
        "The files were converted as " + std::string(VorkFileKind(OtherByteOrder(kept))) +
            " files. The set-up keeps " + std::string(VorkSpectraCaption(kept)) +
            " for later runs.",
        {"Set up the conversion parameters", "Close"});
    if (answer == 0) OpenVorkSetupDialog(kept == VorkByteOrder::Original);
}

void TForm1::OfferByteOrderHint(const RunOutcome& outcome) {
    if (JudgeByteOrder(outcome.byteOrder) != ByteOrderVerdict::LooksSwapped) return;
    const VorkByteOrder chosen = ByteOrderOf(state_.settings.vork);
    const int answer = host_.AskWithButtons(ConvertAgainQuestion(chosen),
                                            {"Set up the conversion parameters", "Close"});
    if (answer == 0) OpenVorkSetupDialog(chosen == VorkByteOrder::Original);
}

void TForm1::OpenLastRunSampleView() {
    if (lastRunFiles_.empty()) return;
    OpenSampleView(lastRunFiles_, lastRunSettings_, state_, host_, *this);
}

std::vector<std::string> TForm1::ChooseFilesToView(std::string_view title, bool several) {
    // The folder last viewed from comes first; until there is one, the dialog starts in the input
    // folder of the run memory.
    const std::string& start =
        state_.viewFolder.empty() ? state_.runMemory.inputFolder : state_.viewFolder;
    std::vector<std::string> files = host_.ChooseFilesToView(title, several, start);
    // An empty choice keeps the remembered folder.
    if (!files.empty()) state_.viewFolder = FolderOf(files.front());
    return files;
}

void TForm1::ChooseSampleToView() {
    const bool helmi = state_.settings.diffractometer == DiffractometerKind::Helmi;
    const std::vector<std::string> files = ChooseFilesToView(
        helmi ? "Select HELMI spectrum files to look at" : "Select any file of a VORK sample",
        helmi);
    if (!files.empty()) OpenSampleView(files, state_.settings, state_, host_, *this);
}

void TForm1::ChooseSpectraToPlot() {
    const std::vector<std::string> files =
        ChooseFilesToView("Select spectrum or GSAS data files to plot", true);
    if (files.empty()) return;
    std::optional<std::vector<SpectrumPlotData>> plots =
        ReadSpectrumPlots(*this, state_.reads, files, state_.settings);
    if (!plots) return;
    auto* plot = new SpectrumPlotWindow(state_.settings, state_, host_, this);
    plot->ShowPlots(files, std::move(*plots), false);
    plot->show();
}

void TForm1::ChoosePoleFigureSample() {
    if (state_.settings.diffractometer == DiffractometerKind::Helmi) {
        host_.ShowWarning(
            "The pole figure shows VORK samples: select a VORK diffractometer first.");
        return;
    }
    const std::vector<std::string> files =
        ChooseFilesToView("Select any file of a VORK sample", false);
    if (files.empty()) return;
    std::optional<SampleInspection> sample =
        ReadDataFiles(*this, state_.reads, files, state_.settings);
    if (!sample) return;
    PoleFigureCoverage coverage = VorkSampleCoverage(*sample);
    auto* window = new PoleFigureWindow(std::move(coverage), std::move(*sample), state_.settings,
                                        state_, host_, this);
    window->show();
}

}  // namespace vdx
