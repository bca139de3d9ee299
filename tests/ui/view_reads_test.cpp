// SPDX-License-Identifier: GPL-3.0-or-later
// The views and the sum window read a sample's files, found by name, when they open or check
// it. On a share that has stopped answering such a read does not end: the window that waits
// for it must stay responsive, show that it reads, and let the user give up by Cancel or by
// closing it, after which nothing of the read appears.

#include <gtest/gtest.h>
#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressDialog>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "ui/chosen_file_read.h"
#include "ui/main_window.h"
#include "ui/pole_figure_widget.h"
#include "ui/pole_figure_window.h"
#include "ui/program_state.h"
#include "ui/sample_map_widget.h"
#include "ui/sample_view.h"
#include "ui/spectrum_plot_window.h"
#include "ui/sum_window.h"
#include "widget_test_support.h"

namespace vdx {
namespace {

namespace fs = std::filesystem;
using test::Control;
using test::ScriptedUiHost;
using test::TempFolder;

// Makes a reader wait, as on a stalled share, until it is released; the waiting reader owns
// what it touches, as the windows' reads do. Should a window wait for it on its own thread,
// it ends after some seconds, so that the fault fails the test instead of hanging it.
struct Stall {
    std::shared_ptr<std::atomic<bool>> released = std::make_shared<std::atomic<bool>>(false);
    std::shared_ptr<std::atomic<bool>> ended = std::make_shared<std::atomic<bool>>(false);

    template <typename Reader>
    void Into(Reader& reader) const {
        reader = [read = reader, released = released, ended = ended](const auto&... inputs) {
            const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
            while (!*released && std::chrono::steady_clock::now() < giveUp) {
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
            auto result = read(inputs...);
            *ended = true;
            return result;
        };
    }
};

// A VORK sample beside the windows that look at it; the views open with the program's reads.
struct Scene {
    const fs::path& data;
    ProgramState state;
    ScriptedUiHost host;
    std::unique_ptr<TForm1> main;
    std::unique_ptr<TForm3> sum;
    QPointer<SampleView> view;
    QPointer<SpectrumPlotWindow> plot;
    QPointer<PoleFigureWindow> pole;

    explicit Scene(const fs::path& sample) : data(sample) {
        main = std::make_unique<TForm1>(state, host);
        main->show();
    }
    std::string File(const char* name) const { return (data / name).string(); }
    QWidget& OpenView() {
        view = OpenSampleView({File("steel.A00")}, state.settings, state, host, *main);
        return *view;
    }
    QWidget& OpenPlot() {
        plot = new SpectrumPlotWindow(state.settings, state, host, main.get());
        plot->ShowFiles({File("steel.A00")});
        plot->show();
        return *plot;
    }
    QWidget& OpenPoleFigure() {
        OpenView();
        Control<QPushButton>(*view, sample_view_names::PoleFigureButton)->click();
        pole = view->findChild<PoleFigureWindow*>(pole_figure_names::Window);
        pole->show();
        return *pole;
    }
    QWidget& OpenSum() {
        sum = std::make_unique<TForm3>(state, host);
        sum->show();
        host.openFiles = {File("steel.A00")};
        Control<QPushButton>(*sum, sum_window_names::Samples[0].datafilesButton)->click();
        return *sum;
    }
    void TriggerMenu(const char* item) { main->findChild<QAction*>(item)->trigger(); }
};

std::string SampleText() {
    return "Reading the files of sample steel ...";
}

TEST(ViewReads, AStalledReadLeavesItsWindowResponsiveAndIsGivenUpByCancelOrClosing) {
    struct Case {
        const char* what;
        // Opens what the read needs and returns the window that waits for it.
        std::function<QWidget&(Scene&)> open;
        std::function<void(DataFileReads&, const Stall&)> stall;
        std::function<void(Scene&)> read;
        std::function<std::string(Scene&)> busyText;
        bool closing;  // gives up by closing the waiting window, else by Cancel
        // Nothing of the read is shown.
        std::function<bool(Scene&)> nothingShown;
    } cases[] = {
        {"main window, sample view",
         [](Scene& s) -> QWidget& {
             s.host.viewFiles = {{s.File("steel.A00")}};
             return *s.main;
         },
         [](DataFileReads& r, const Stall& st) { st.Into(r.inspectFiles); },
         [](Scene& s) { s.TriggerMenu(main_window_names::SampleViewItem); },
         [](Scene&) { return SampleText(); }, false,
         [](Scene& s) {
             return s.main->findChild<SampleView*>(sample_view_names::Window) == nullptr;
         }},
        {"main window, pole figure",
         [](Scene& s) -> QWidget& {
             s.host.viewFiles = {{s.File("steel.A00")}};
             return *s.main;
         },
         [](DataFileReads& r, const Stall& st) { st.Into(r.inspectFiles); },
         [](Scene& s) { s.TriggerMenu(main_window_names::PoleFigureItem); },
         [](Scene&) { return SampleText(); }, false,
         [](Scene& s) {
             return s.main->findChild<PoleFigureWindow*>(pole_figure_names::Window) == nullptr;
         }},
        {"main window, spectrum plot",
         [](Scene& s) -> QWidget& {
             s.host.viewFiles = {{s.File("steel.A05")}};
             return *s.main;
         },
         [](DataFileReads& r, const Stall& st) { st.Into(r.plotSpectrum); },
         [](Scene& s) { s.TriggerMenu(main_window_names::SpectrumPlotItem); },
         [](Scene& s) { return "Reading " + s.File("steel.A05") + " ..."; }, false,
         [](Scene& s) {
             return s.main->findChild<SpectrumPlotWindow*>(spectrum_plot_names::Window) == nullptr;
         }},
        {"sample view, a cell's spectrum", [](Scene& s) -> QWidget& { return s.OpenView(); },
         [](DataFileReads& r, const Stall& st) { st.Into(r.plotSpectrum); },
         [](Scene& s) { emit s.view->Map().CellActivated(3, false); },
         [](Scene& s) { return "Reading " + s.File("steel.A03") + " ..."; }, false,
         [](Scene& s) { return s.view->Plot() == nullptr; }},
        {"sample view, coloured by a peak", [](Scene& s) -> QWidget& { return s.OpenView(); },
         [](DataFileReads& r, const Stall& st) { st.Into(r.peakPoleFigure); },
         [](Scene& s) {
             Control<QComboBox>(*s.view, sample_view_names::ColourList)->setCurrentIndex(1);
             Control<QLineEdit>(*s.view, sample_view_names::PeakFromEdit)->setText("6336");
             auto* to = Control<QLineEdit>(*s.view, sample_view_names::PeakToEdit);
             to->setText("6592");
             emit to->editingFinished();
         },
         [](Scene&) { return SampleText(); }, true, [](Scene& s) { return s.view.isNull(); }},
        {"pole figure, a point's spectrum", [](Scene& s) -> QWidget& { return s.OpenPoleFigure(); },
         [](DataFileReads& r, const Stall& st) { st.Into(r.plotSpectrum); },
         [](Scene& s) {
             emit Control<PoleFigureWidget>(*s.pole, pole_figure_names::Figure)
                 ->PointActivated(18, false);
         },
         [](Scene& s) { return "Reading " + s.File("steel.A18") + " ..."; }, true,
         [](Scene& s) { return s.pole.isNull() && s.view->Plot() == nullptr; }},
        {"spectrum plot, files added", [](Scene& s) -> QWidget& { return s.OpenPlot(); },
         [](DataFileReads& r, const Stall& st) { st.Into(r.plotSpectrum); },
         [](Scene& s) {
             s.host.viewFiles = {{s.File("steel.B01")}};
             Control<QPushButton>(*s.plot, spectrum_plot_names::AddButton)->click();
         },
         [](Scene& s) { return "Reading " + s.File("steel.B01") + " ..."; }, false,
         [](Scene& s) { return s.plot->Curves().size() == 1; }},
        {"spectrum plot, intensity pole figure", [](Scene& s) -> QWidget& { return s.OpenPlot(); },
         [](DataFileReads& r, const Stall& st) { st.Into(r.peakPoleFigure); },
         [](Scene& s) {
             Control<QLineEdit>(*s.plot, spectrum_plot_names::PeakFromEdit)->setText("6336");
             Control<QLineEdit>(*s.plot, spectrum_plot_names::PeakToEdit)->setText("6592");
             Control<QPushButton>(*s.plot, spectrum_plot_names::PoleFigureButton)->click();
         },
         [](Scene&) { return SampleText(); }, true, [](Scene& s) { return s.plot.isNull(); }},
        {"sum window, Check input!", [](Scene& s) -> QWidget& { return s.OpenSum(); },
         [](DataFileReads& r, const Stall& st) { st.Into(r.inspectSumSample); },
         [](Scene& s) {
             Control<QPushButton>(*s.sum, sum_window_names::Samples[0].checkInputButton)->click();
         },
         [](Scene&) { return std::string("Reading the files of sample No.1 ..."); }, false,
         [](Scene& s) {
             return Control<QPlainTextEdit>(*s.sum, sum_window_names::InputListing)
                 ->toPlainText()
                 .isEmpty();
         }},
        {"sum window, Sum up!", [](Scene& s) -> QWidget& { return s.OpenSum(); },
         [](DataFileReads& r, const Stall& st) { st.Into(r.inspectSumSample); },
         [](Scene& s) { Control<QPushButton>(*s.sum, sum_window_names::SumButton)->click(); },
         [](Scene&) { return std::string("Reading the files of the samples ..."); }, true,
         [](Scene& s) {
             return !s.sum->isVisible() && !s.sum->Summing() && s.host.questions.empty() &&
                    !fs::exists(s.data / "SumSample.A00");
         }},
        {"sum window, pole figure", [](Scene& s) -> QWidget& { return s.OpenSum(); },
         [](DataFileReads& r, const Stall& st) { st.Into(r.inspectSumSample); },
         [](Scene& s) {
             Control<QPushButton>(*s.sum, sum_window_names::PoleFigureButton)->click();
         },
         [](Scene&) { return std::string("Reading the files of the samples ..."); }, false,
         [](Scene& s) {
             return s.sum->findChild<PoleFigureWindow*>(pole_figure_names::Window) == nullptr;
         }},
    };
    TempFolder data;
    test::WriteVorkSample(data.path());
    for (const Case& c : cases) {
        Scene scene(data.path());
        QPointer<QWidget> waiting = &c.open(scene);
        Stall stall;
        c.stall(scene.state.reads, stall);

        int ticks = 0;
        QTimer tick;
        QObject::connect(&tick, &QTimer::timeout, [&] { ++ticks; });
        tick.start(5);
        QString shown;
        QTimer act;
        QObject::connect(&act, &QTimer::timeout, [&] {
            auto* box = waiting->findChild<QProgressDialog*>(chosen_file_read_names::BusyBox);
            if (box == nullptr || !box->isVisible()) return;
            act.stop();
            shown = box->labelText();
            if (c.closing) {
                // Queued, as the window system's close request comes.
                QMetaObject::invokeMethod(waiting, &QWidget::close, Qt::QueuedConnection);
            } else {
                QTest::mouseClick(box->findChild<QPushButton*>(), Qt::LeftButton);
            }
        });
        act.start(5);
        // As a user's action would, from the event loop. The window's code that waited returns
        // into a window that is still there, even one closed meanwhile.
        bool returned = false;
        bool thereOnReturn = false;
        QTimer::singleShot(0, [&] {
            c.read(scene);
            thereOnReturn = !waiting.isNull();
            returned = true;
        });
        test::WaitUntil([&] { return returned; });
        act.stop();
        EXPECT_TRUE(thereOnReturn) << c.what;

        EXPECT_EQ(shown.toStdString(), c.busyText(scene)) << c.what;
        EXPECT_GT(ticks, 20) << c.what;
        EXPECT_FALSE(*stall.ended) << c.what;
        // A closed view goes once the read is given up; a window that stays is whole again.
        test::WaitUntil([&] { return c.nothingShown(scene); });
        if (waiting) {
            EXPECT_EQ(waiting->findChild<QProgressDialog*>(), nullptr) << c.what;
            EXPECT_EQ(waiting->isVisible(), !c.closing) << c.what;
        }
        // The read, ended at last, is dropped.
        *stall.released = true;
        test::WaitUntil([&] { return stall.ended->load(); });
        QTest::qWait(30);
        EXPECT_TRUE(c.nothingShown(scene)) << c.what;
        EXPECT_TRUE(scene.host.warnings.empty()) << c.what;
        EXPECT_TRUE(scene.host.errors.empty()) << c.what;
    }
}

}  // namespace
}  // namespace vdx
