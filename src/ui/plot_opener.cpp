// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/plot_opener.h"

#include "ui/spectrum_plot_window.h"

namespace vdx {

// Creates the plot window when the guarded pointer is null, also after an earlier window was
// deleted, then fills, shows and raises it.
SpectrumPlotWindow& PlotOpener::Open(const std::vector<std::string>& paths, bool add) {
    if (window_ == nullptr) window_ = new SpectrumPlotWindow(settings_, state_, host_, &owner_);
    if (add) {
        window_->AddFiles(paths);
    } else {
        window_->ShowFiles(paths);
    }
    window_->show();
    window_->raise();
    return *window_;
}

}  // namespace vdx
