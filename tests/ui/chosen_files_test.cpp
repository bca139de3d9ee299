// SPDX-License-Identifier: GPL-3.0-or-later
// Files that the windows read at once, chosen by the user: a pipe among them must not stall
// the window's thread, and the file dialogs tell a file's type from its name, never from its
// contents.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QFileInfo>
#include <QPushButton>
#include <QTest>
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <thread>

#include "ui/helmi_setup_dialog.h"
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
