// SPDX-License-Identifier: GPL-3.0-or-later
// Files that the windows read at once, chosen by the user: a pipe among them, or a read that
// does not end (a stalled network share), must not stall the window's thread nor a run's, and
// the file dialogs tell a file's type from its name, never from its contents.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QFileInfo>
#include <QProgressDialog>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <stdexcept>
#include <thread>

#include "ui/chosen_file_read.h"
#include "ui/helmi_setup_dialog.h"
#include "ui/main_window.h"
#include "ui/name_only_icon_provider.h"
#include "ui/program_state.h"
#include "ui/sum_window.h"
#include "ui/vork_setup_dialog.h"
#include "widget_test_support.h"

namespace vdx {
namespace {

using test::ScriptedUiHost;
using test::TempFolder;

// Should `action` open `fifo` for reading, which waits for a writer, this gives it one after a
// few seconds, so that a fault fails the test instead of hanging it.
class PipeUnblocker {
  public:
    explicit PipeUnblocker(std::string fifo)
        : thread_([this, fifo = std::move(fifo)] {
              for (int tenth = 0; tenth < 30 && !done_; ++tenth) {
                  std::this_thread::sleep_for(std::chrono::milliseconds(100));
              }
              if (done_) return;
              const int writer = ::open(fifo.c_str(), O_RDWR | O_NONBLOCK);
              if (writer >= 0) ::close(writer);
          }) {}
    ~PipeUnblocker() {
        done_ = true;
        thread_.join();
    }

  private:
    std::atomic<bool> done_{false};
    std::thread thread_;
};

TEST(ChosenFiles, APipeIsRefusedWithoutOpeningIt) {
    TempFolder folder;
    const std::string fifo = (folder / "steel.txt").string();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    struct Case {
        const char* what;
        std::function<std::unique_ptr<QWidget>(ProgramState&, UiHost&)> make;
        const char* button;
        bool severalFiles;
    } cases[] = {
        {"VORK monitor file",
         [](ProgramState& s, UiHost& h) { return std::make_unique<TForm2>(s, h, nullptr); },
         vork_setup_dialog_names::ReadMonitorsButton, false},
        {"HELMI script",
         [](ProgramState& s, UiHost& h) { return std::make_unique<TForm4>(s, h, nullptr); },
         helmi_setup_dialog_names::ReadScriptButton, false},
        {"HELMI vanadium spectra",
         [](ProgramState& s, UiHost& h) { return std::make_unique<TForm4>(s, h, nullptr); },
         helmi_setup_dialog_names::SelectVanadiumButton, true},
        {"sum monitor file",
         [](ProgramState& s, UiHost& h) { return std::make_unique<TForm3>(s, h); },
         sum_window_names::Samples[0].monitorFileButton, false},
        {"sum coefficients",
         [](ProgramState& s, UiHost& h) { return std::make_unique<TForm3>(s, h); },
         sum_window_names::Samples[0].coefficientsButton, false},
    };
    for (const Case& c : cases) {
        ProgramState state;
        ScriptedUiHost host;
        state.settings.helmi.normalizeSpectra = true;  // so that the vanadium button can be pressed
        std::unique_ptr<QWidget> window = c.make(state, host);
        if (c.severalFiles) {
            host.openFileSets = {{(folder / "v.a").string(), fifo}};
        } else {
            host.openFiles = {fifo};
        }
        {
            PipeUnblocker unblocker(fifo);
            test::Control<QPushButton>(*window, c.button)->click();
        }
        EXPECT_EQ(host.warnings,
                  std::vector<std::string>{fifo + " is not a regular file (a pipe or a device) and "
                                                  "cannot be read."})
            << c.what;
        EXPECT_TRUE(host.errors.empty()) << c.what;
        EXPECT_EQ(state.helmiDraft.vanadiumFiles[0], "") << c.what;
    }
}

// The run's data files: in VORK single-file mode and for HELMI the run reads the chosen files
// as named, so a pipe is refused before the run starts; in the multiple-file mode the chosen
// file only names the sample, whose files are found by name, where a pipe counts as missing.
TEST(ChosenFiles, APipeChosenForARunIsRefusedWhereTheRunWouldReadIt) {
    TempFolder folder;
    TempFolder out;
    const std::string fifo = (folder / "steel.A00").string();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    struct Case {
        const char* what;
        DiffractometerKind kind;
        bool multipleFiles;
        bool refused;
    } cases[] = {
        {"VORK single file", DiffractometerKind::VorkBefore2011, false, true},
        {"HELMI", DiffractometerKind::Helmi, true, true},
        {"VORK sample", DiffractometerKind::VorkBefore2011, true, false},
    };
    for (const Case& c : cases) {
        ProgramState state;
        state.settings.vork.multipleFiles = c.multipleFiles;
        state.settings.vork.lastDetector = "A";
        state.settings.vork.lastPosition = 0;
        ScriptedUiHost host({.dataFiles = {fifo}, .outputFolder = out.str()});
        TForm1 window(state, host);
        auto* selector = test::Control<QComboBox>(window, main_window_names::DiffractometerList);
        selector->setCurrentIndex(static_cast<int>(c.kind));
        emit selector->activated(static_cast<int>(c.kind));
        {
            PipeUnblocker unblocker(fifo);
            test::Control<QPushButton>(window, main_window_names::ConvertButton)->click();
            test::WaitUntil([&] { return !window.Running(); });
        }
        EXPECT_EQ(host.warnings, c.refused ? std::vector<std::string>{NotRegularFileWarning(fifo)}
                                           : std::vector<std::string>{})
            << c.what;
        EXPECT_EQ(host.run().outputDialogs(), c.refused ? 0 : 1) << c.what;
        EXPECT_EQ(host.completions.size(), c.refused ? 0u : 1u) << c.what;
    }
}

// A window waiting for a read of chosen files, with a button that had the focus.
struct WaitingWindow {
    QDialog window;
    QPushButton* button = new QPushButton(QStringLiteral("Read"));

    WaitingWindow() {
        (new QVBoxLayout(&window))->addWidget(button);
        window.show();
        window.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
        button->setFocus();
    }
};

// A read that waits as on a share that has stopped answering, until it is released; it owns
// what it touches, as the windows' reads do.
struct StalledRead {
    std::shared_ptr<std::atomic<bool>> released = std::make_shared<std::atomic<bool>>(false);
    std::shared_ptr<std::atomic<bool>> ended = std::make_shared<std::atomic<bool>>(false);

    std::function<int()> Read() const {
        return [released = released, ended = ended] {
            while (!*released) std::this_thread::sleep_for(std::chrono::milliseconds(5));
            *ended = true;
            return 1;
        };
    }
};

// While the read waits, the window's thread goes on (its timers fire), the window's controls
// are held, and a box names the file with a Cancel button. Cancel, Escape in the box or
// closing the window give up on the read: nothing is returned, the window gets its controls
// back, and the read, left to end when it can, changes nothing.
TEST(ChosenFiles, AStalledReadLeavesTheWindowResponsiveAndMayBeGivenUp) {
    TempFolder folder;
    const std::string file = (folder / "steel_protocol.txt").string();
    test::WriteBytes(file, "run 1500 $05\r\n");
    enum class GiveUp { CancelButton, EscapeKey, ClosingTheWindow };
    for (GiveUp way : {GiveUp::CancelButton, GiveUp::EscapeKey, GiveUp::ClosingTheWindow}) {
        const int wayNumber = static_cast<int>(way);
        ScriptedUiHost host;
        WaitingWindow waiting;
        StalledRead stalled;
        int ticks = 0;
        QTimer tick;
        QObject::connect(&tick, &QTimer::timeout, [&] { ++ticks; });
        tick.start(5);
        QString shown;
        bool held = false;
        QTimer act;
        QObject::connect(&act, &QTimer::timeout, [&] {
            auto* box = waiting.window.findChild<QProgressDialog*>(chosen_file_read_names::BusyBox);
            if (box == nullptr || !box->isVisible()) return;
            act.stop();
            shown = box->labelText();
            held = !waiting.button->isEnabled();
            switch (way) {
                case GiveUp::CancelButton:
                    QTest::mouseClick(box->findChild<QPushButton*>(), Qt::LeftButton);
                    break;
                case GiveUp::EscapeKey:
                    QTest::keyClick(box, Qt::Key_Escape);
                    break;
                case GiveUp::ClosingTheWindow:
                    waiting.window.close();
                    break;
            }
        });
        act.start(5);

        EXPECT_EQ(ReadChosenFiles<int>(waiting.window, host, {file}, stalled.Read()), std::nullopt)
            << wayNumber;
        EXPECT_EQ(shown, QString::fromStdString("Reading " + file + " ...")) << wayNumber;
        EXPECT_TRUE(held) << wayNumber;
        EXPECT_GT(ticks, 20) << wayNumber;
        EXPECT_TRUE(waiting.button->isEnabled()) << wayNumber;
        EXPECT_EQ(waiting.window.isVisible(), way != GiveUp::ClosingTheWindow) << wayNumber;
        EXPECT_EQ(waiting.window.findChild<QProgressDialog*>(), nullptr) << wayNumber;
        EXPECT_TRUE(host.warnings.empty()) << wayNumber;
        EXPECT_FALSE(*stalled.ended) << wayNumber;
        *stalled.released = true;
        test::WaitUntil([&] { return stalled.ended->load(); });
    }
}

// A read that ends gives its result, or throws what escaped it, with no box, and the focus
// goes back where it was.
TEST(ChosenFiles, AReadThatEndsGivesItsResultAndTheWindowBack) {
    TempFolder folder;
    const std::string file = (folder / "coefficients.txt").string();
    test::WriteBytes(file, " 0.5 ;A\r\n");
    ScriptedUiHost host;
    WaitingWindow waiting;
    EXPECT_EQ(ReadChosenFiles<std::string>(waiting.window, host, {file},
                                           [file] { return test::ReadBytes(file); }),
              " 0.5 ;A\r\n");
    EXPECT_EQ(QApplication::focusWidget(), waiting.button);
    EXPECT_TRUE(waiting.button->isEnabled());
    EXPECT_THROW((void)ReadChosenFiles<int>(waiting.window, host, {file},
                                            []() -> int { throw std::runtime_error("lost"); }),
                 std::runtime_error);
    EXPECT_TRUE(waiting.button->isEnabled());
    EXPECT_TRUE(host.warnings.empty());
}

// A file of the instruments' with a picture's first bytes is still not taken for a picture,
// and a pipe is named without being opened.
TEST(ChosenFiles, TheDialogsTellTypesByNameAlone) {
    TempFolder folder;
    test::WriteBytes(folder / "steel.A00", std::string("\x89PNG\r\n\x1a\n", 8) + "rest");
    test::WriteBytes(folder / "plot.png", "not a picture");
    const std::string fifo = (folder / "steel.A01").string();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    NameOnlyIconProvider& provider = FileDialogIconProvider();
    const QString spectrum =
        provider.type(QFileInfo(QString::fromStdString((folder / "steel.A00").string())));
    EXPECT_FALSE(spectrum.contains(QStringLiteral("PNG"))) << spectrum.toStdString();
    EXPECT_TRUE(provider.type(QFileInfo(QString::fromStdString((folder / "plot.png").string())))
                    .contains(QStringLiteral("PNG")));
    PipeUnblocker unblocker(fifo);
    const auto started = std::chrono::steady_clock::now();
    (void)provider.type(QFileInfo(QString::fromStdString(fifo)));
    (void)provider.icon(QFileInfo(QString::fromStdString(fifo)));
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(2));
}

}  // namespace
}  // namespace vdx
