// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/plot_opener.h"

#include <optional>
#include <utility>

#include "ui/spectrum_plot_window.h"

namespace vdx {

// Reads the spectra before touching the window, so a read that yields nothing changes nothing; the
// window is created only when the pointer is null, then filled and raised.
void PlotOpener::Open(const std::vector<std::string>& paths, bool add) {
    std::optional<std::vector<SpectrumPlotData>> plots =
        ReadSpectrumPlots(owner_, state_.reads, paths, settings_);
    if (!plots) return;
    if (window_ == nullptr) window_ = new SpectrumPlotWindow(settings_, state_, host_, &owner_);
    window_->ShowPlots(paths, std::move(*plots), add);
    window_->show();
    window_->raise();
}

}  // namespace vdx
