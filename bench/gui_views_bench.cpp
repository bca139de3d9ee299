// SPDX-License-Identifier: GPL-3.0-or-later
// How long the views of the data take to appear on the platform given by QT_QPA_PLATFORM
// (offscreen by default): the sample view of a whole VORK sample (1368 files read and
// inspected, the window built and painted), the plot of one spectrum (read, curves computed,
// the chart built and painted; in a new window and in one already open), and the pole figure
// of the sample. Each is timed from the call that opens it to the end of its first paint; the
// best and the median of several rounds are printed. The sample is written into a
// memory-backed folder (VELDRANOX_BENCH_DIR names another) and read once before timing, as
// files just measured or converted are.
//
// Usage: gui_views_bench [ROUNDS]   (default 15)

#include <QApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

#include "bench_support.h"
#include "demo_data.h"
#include "instruments/data_views.h"
#include "ui/peak_pole_figure_window.h"
#include "ui/pole_figure_window.h"
#include "ui/program_state.h"
#include "ui/sample_map_widget.h"
#include "ui/sample_view.h"
#include "ui/spectrum_plot_window.h"
#include "ui/unattended_ui_host.h"
#include "vork/peak_pole_figure.h"
#include "vork/pole_coverage.h"

namespace {

namespace fs = std::filesystem;

// Shows `widget`, lets it lay itself out and paints the whole of it once more into a picture,
// so that nothing a first appearance on the screen needs is left out of the time.
void ShowAndPaint(QWidget& widget) {
    widget.show();
    QApplication::processEvents();
    (void)widget.grab();
}

// The offscreen platform says on every window that it cannot do what only a desktop does.
void QuietOffscreenNotes(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (text.startsWith(QStringLiteral("This plugin does not support"))) return;
    std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, text)));
}

struct Figures {
    double best = 0;
    double median = 0;
};

Figures Time(int rounds, const std::function<void()>& open) {
    std::vector<double> ms;
    for (int i = 0; i < rounds; ++i) {
        QElapsedTimer timer;
        timer.start();
        open();
        ms.push_back(timer.nsecsElapsed() / 1.0e6);
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    std::sort(ms.begin(), ms.end());
    return {ms.front(), ms[ms.size() / 2]};
}

void Print(const char* what, Figures figures, double targetMs) {
    std::printf("%-58s %7.1f ms best %7.1f ms median   (target %.0f ms)\n", what, figures.best,
                figures.median, targetMs);
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler(QuietOffscreenNotes);
    QApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 15;

    const fs::path sample = vdx::bench::ScratchFolder("gui_views") / "sample";
    fs::create_directories(sample);
    if (!vdx::demo::WriteVorkSample(sample).Succeeded()) {
        std::fprintf(stderr, "cannot write the demo sample\n");
        return 1;
    }
    vdx::bench::PlainReads(vdx::bench::FilesIn(sample));  // as files just written are cached
    const std::string first = (sample / "steel.A00").string();
    const std::string spectrum = (sample / "steel.J35").string();

    vdx::ProgramState state;
    vdx::UnattendedUiHost host;  // the views open no dialog while they are timed
    auto owner = std::make_unique<QWidget>();
    vdx::ConversionSettings settings;
    std::printf("VORK sample of %zu spectrum files, %d rounds\n",
                vdx::bench::FilesIn(sample).size(), rounds);

    Print("sample view of the whole sample appears",
          Time(rounds,
               [&] {
                   vdx::SampleView* view =
                       vdx::OpenSampleView({first}, settings, state, host, *owner);
                   ShowAndPaint(*view);
                   view->close();
               }),
          300);
    Print("  of which inspecting the 1368 files",
          Time(rounds, [&] { (void)vdx::InspectDataFiles({first}, settings); }), 300);
    vdx::ConversionSettings wrong = settings;
    wrong.vork.preparedSpectra = true;
    Print("the same, read in the wrong byte order",
          Time(rounds,
               [&] {
                   vdx::SampleView* view = vdx::OpenSampleView({first}, wrong, state, host, *owner);
                   ShowAndPaint(*view);
                   view->close();
               }),
          300);

    for (bool normalised : {false, true}) {
        vdx::ConversionSettings plotSettings = settings;
        plotSettings.vork.normalizeSpectra = normalised;
        Print(normalised ? "plot of one spectrum, normalised (3 curves), new window"
                         : "plot of one spectrum, new window",
              Time(rounds,
                   [&] {
                       auto* plot =
                           new vdx::SpectrumPlotWindow(plotSettings, state, host, owner.get());
                       plot->ShowFiles({spectrum});
                       ShowAndPaint(*plot);
                       plot->close();
                   }),
              50);
        auto* open = new vdx::SpectrumPlotWindow(plotSettings, state, host, owner.get());
        open->ShowFiles({first});
        ShowAndPaint(*open);
        Print(normalised ? "plot of one spectrum, normalised, in the open window"
                         : "plot of one spectrum, in the open window",
              Time(rounds,
                   [&] {
                       open->ShowFiles({spectrum});
                       QApplication::processEvents();
                       (void)open->grab();
                   }),
              50);

        open->close();
    }

    const vdx::SampleInspection inspection = vdx::InspectDataFiles({first}, settings);
    Print("pole figure of the sample appears (inspection ready)",
          Time(rounds,
               [&] {
                   auto* window =
                       new vdx::PoleFigureWindow(vdx::VorkSampleCoverage(inspection), inspection,
                                                 settings, state, host, owner.get());
                   ShowAndPaint(*window);
                   window->close();
               }),
          300);

    // The intensity pole figures of the demo's (110), (200), (211) and (220) reflections, as
    // "Pole figure of this window" opens them: the files read and corrected, then drawn.
    const vdx::TofWindow peaks[] = {{90880, 93696}, {64200, 66400}, {52352, 54272}, {45312, 47040}};
    for (std::size_t count : {std::size_t{1}, std::size_t{4}}) {
        std::vector<vdx::PeakChannels> windows;
        for (std::size_t k = 0; k < count; ++k) {
            windows.push_back(*vdx::ChannelsOfWindow(peaks[k], settings, 5).channels);
        }
        Print(count == 1 ? "intensity pole figure of one peak window appears"
                         : "intensity pole figures of four peak windows appear",
              Time(rounds,
                   [&] {
                       auto* window = new vdx::PeakPoleFigureWindow(state, host, owner.get());
                       window->AddFigure(
                           vdx::VorkPeakPoleFigure(first, settings, settings.vork, windows));
                       ShowAndPaint(*window);
                       window->close();
                   }),
              count == 1 ? 100 : 200);
    }
    return 0;
}
