// SPDX-License-Identifier: GPL-3.0-or-later
// What every window offers those who work with the keyboard, a screen reader or a small
// screen: one owner per mnemonic, a name for every control, and a first size within the
// screen.

#include <gtest/gtest.h>
#include <QGuiApplication>
#include <QScreen>
#include <functional>
#include <memory>

#include "ui/client_size.h"
#include "ui/helmi_setup_dialog.h"
#include "ui/main_window.h"
#include "ui/program_state.h"
#include "ui/sum_window.h"
#include "ui/vork_setup_dialog.h"
#include "widget_test_support.h"

namespace vdx {
namespace {

using test::ScriptedUiHost;

struct WindowCase {
    const char* name;
    std::function<std::unique_ptr<QWidget>(ProgramState&, UiHost&)> make;
    // Buttons reached otherwise: the sum window's three sample groups hold controls of the
    // same captions, led into by Alt and the sample's number; the always disabled script box.
    std::vector<std::string> withoutMnemonic;
};

std::vector<WindowCase> Windows() {
    std::vector<std::string> sampleControls;
    for (const auto& sample : sum_window_names::Samples) {
        for (const char* name :
             {sample.datafilesButton, sample.monitorFileButton, sample.coefficientsButton,
              sample.checkInputButton, sample.originalButton, sample.preparedButton}) {
            sampleControls.emplace_back(name);
        }
    }
    return {
        {"main window",
         [](ProgramState& state, UiHost& host) { return std::make_unique<TForm1>(state, host); },
         {}},
        {"VORK set-up",
         [](ProgramState& state, UiHost& host) {
             return std::make_unique<TForm2>(state, host, nullptr);
         },
         {vork_setup_dialog_names::ScriptFileBox}},
        {"HELMI set-up",
         [](ProgramState& state, UiHost& host) {
             return std::make_unique<TForm4>(state, host, nullptr);
         },
         {helmi_setup_dialog_names::ScriptFileBox}},
        {"sum window",
         [](ProgramState& state, UiHost& host) { return std::make_unique<TForm3>(state, host); },
         sampleControls},
    };
}

TEST(EveryWindow, GivesEachMnemonicOneOwnerAndEveryControlAName) {
    for (const WindowCase& c : Windows()) {
        ProgramState state;
        ScriptedUiHost host;
        std::unique_ptr<QWidget> window = c.make(state, host);
        EXPECT_EQ(test::MnemonicClashes(*window), std::vector<std::string>{}) << c.name;
        EXPECT_EQ(test::ButtonsWithoutMnemonic(*window, c.withoutMnemonic),
                  std::vector<std::string>{})
            << c.name;
        EXPECT_EQ(test::UnnamedOrSameNamed(*window), std::vector<std::string>{}) << c.name;
    }
}

// On the large screen a window has its layout's size; on the laptop's it starts within the
// screen's available area, and the controls at its bottom are within reach.
TEST(EveryWindow, StartsWithinItsScreen) {
    QScreen* laptop = test::LaptopScreen();
    ASSERT_LT(laptop->availableGeometry().height(), 650);
    for (const WindowCase& c : Windows()) {
        ProgramState state;
        ScriptedUiHost host;
        std::unique_ptr<QWidget> window = c.make(state, host);
        const QSize layoutSize = window->size();
        window->setScreen(laptop);
        window->move(laptop->availableGeometry().topLeft());
        window->show();
        ASSERT_EQ(window->screen(), laptop) << c.name;
        const QSize room = RoomOnScreen(*window);
        EXPECT_LE(window->width(), room.width()) << c.name;
        EXPECT_LE(window->height(), room.height()) << c.name;
        if (layoutSize.width() <= room.width() && layoutSize.height() <= room.height()) {
            EXPECT_EQ(window->size(), layoutSize) << c.name;
        }
    }
}

}  // namespace
}  // namespace vdx
