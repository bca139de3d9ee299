// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's conversion run of a whole VORK sample, as the user meets it: the time from
// "OK" in the output-folder dialog to the completion message, and the longest time the
// window's event loop was kept from running meanwhile (a timer on the window's thread that
// should fire every millisecond records the gaps). Once for the sample, once read with the
// wrong byte order (two million error lines for the protocol view). Prints figures; it is not
// a test. Runs on the platform given by QT_QPA_PLATFORM (offscreen by default).

#include <QApplication>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>

#include "bench_support.h"
#include "core/work_parts.h"
#include "ui/main_window.h"
#include "ui/program_state.h"
#include "ui/unattended_ui_host.h"
#include "workloads.h"

namespace {

using namespace vdx;
namespace fs = std::filesystem;

constexpr double GapTarget = 50.0;  // ms

// Answers the run's dialogs at once and notes when the output folder was confirmed and when
// the completion message came.
class BenchUiHost final : public UnattendedUiHost {
  public:
    QElapsedTimer confirmed;  // started at "OK" in the output-folder dialog
    double toCompletionMs = -1;

    std::optional<std::string> ChooseOutputFolder(const std::string& start) override {
        confirmed.start();
        return UnattendedUiHost::ChooseOutputFolder(start);
    }
    CompletionChoice ShowCompletionBox(const CompletionBox&) override {
        toCompletionMs = confirmed.nsecsElapsed() / 1.0e6;
        return CompletionChoice::Close;
    }
    // The wrong byte order's question before the run: "Convert as chosen", so that the run
    // reads every file in the wrong order, as the benchmark means it to; any other box (the
    // hint after a run): its last button, "Close".
    int AskWithButtons(std::string_view, const std::vector<std::string>& buttons) override {
        const auto asChosen = std::find(buttons.begin(), buttons.end(), "Convert as chosen");
        if (asChosen != buttons.end()) return static_cast<int>(asChosen - buttons.begin());
        return static_cast<int>(buttons.size()) - 1;
    }
};

struct Measured {
    double toCompletionMs = 0;
    double longestGapMs = 0;
};

// One run from the button to its end, with the event loop running meanwhile.
Measured RunOnce(TForm1& window, BenchUiHost& host) {
    QElapsedTimer sinceTick;
    double longestGap = 0;
    QTimer ticks;
    ticks.setTimerType(Qt::PreciseTimer);
    ticks.setInterval(1);
    QObject::connect(&ticks, &QTimer::timeout, [&] {
        longestGap = std::max(longestGap, sinceTick.nsecsElapsed() / 1.0e6);
        sinceTick.start();
    });
    ticks.start();
    sinceTick.start();
    window.findChild<QPushButton*>(main_window_names::ConvertButton)->click();
    while (window.Running()) QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    QApplication::processEvents();
    ticks.stop();
    return {host.toCompletionMs, longestGap};
}

}  // namespace

int main(int argc, char** argv) try {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const fs::path root = bench::ScratchFolder("gui-run");
    const fs::path sample = root / "sample", out = root / "out";
    fs::create_directories(out);
    bench::VorkWorkload::Write(sample);

    std::printf("main window, VORK sample of 1368 files, %zu threads\n", WorkPartsFor(1368));
    for (bool wrongOrder : {false, true}) {
        ProgramState state;
        state.settings.vork.preparedSpectra =
            wrongOrder;  // the demo sample is in the original order
        BenchUiHost host;
        host.dataFile = (sample / "steel.A00").string();
        host.outputFolder = out.string();
        TForm1 window(state, host);
        window.show();
        RunOnce(window, host);  // the first round replaces nothing
        Measured best{1e300, 1e300};
        for (int round = 0; round < (wrongOrder ? 3 : 5); ++round) {
            const Measured measured = RunOnce(window, host);
            best.toCompletionMs = std::min(best.toCompletionMs, measured.toCompletionMs);
            best.longestGapMs = std::min(best.longestGapMs, measured.longestGapMs);
        }
        std::printf(
            "%-44s OK to completion %8.1f ms   longest event-loop gap %6.1f ms "
            "(target <= %.0f) %s\n",
            wrongOrder ? "(b) read with the wrong byte order" : "(a) the whole sample",
            best.toCompletionMs, best.longestGapMs, GapTarget,
            best.longestGapMs <= GapTarget ? "ok" : "ABOVE TARGET");
    }
    fs::remove_all(root);
    return 0;
} catch (const std::exception& error) {
    std::fprintf(stderr, "gui_run_bench: %s\n", error.what());
    return 1;
}
