// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPointer>
#include <string>
#include <vector>

#include "instruments/conversion_settings.h"
#include "ui/program_state.h"
#include "ui/spectrum_plot_window.h"
#include "ui/ui_host.h"

class QWidget;

// The one spectrum plot a view shows its files in: made on first use and brought to the
// front after that, closed with the view that owns it.

namespace vdx {

class PlotOpener {
  public:
    PlotOpener(QWidget& owner, const ConversionSettings& settings, ProgramState& state,
               UiHost& host)
        : owner_(owner), settings_(settings), state_(state), host_(host) {}

    // Shows the spectra of `paths`, in place of those shown or, with `add`, beside them, once
    // they are read while the owner waits (see chosen_file_read.h); nothing when the user gave
    // up on the read, after which the owner may be closing.
    void Open(const std::vector<std::string>& paths, bool add);
    SpectrumPlotWindow* Window() const { return window_; }

  private:
    QWidget& owner_;
    ConversionSettings settings_;
    ProgramState& state_;
    UiHost& host_;
    QPointer<SpectrumPlotWindow> window_;
};

}  // namespace vdx
