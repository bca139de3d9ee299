#pragma once

#include <QElapsedTimer>
#include <cstdint>

#include "core/progress.h"

class QProgressBar;

// A run executes synchronously inside the click that started it, so the event loop does not
// run meanwhile. This sink moves the main window's progress bar and, at most every
// RepaintIntervalMs, paints it and handles the events that arrived in the meantime (exposure,
// the window manager's liveness checks), so that the window never looks frozen. Mouse and
// keyboard input made during the conversion is dropped: left queued, a click would start a
// second run, or a key close the completion message, once the run is over.

namespace vdx {

class ProgressBarSink final : public ProgressSink {
  public:
    static constexpr int RepaintIntervalMs = 50;

    explicit ProgressBarSink(QProgressBar& bar) : bar_(bar) {}

    void Start(std::int64_t maximum) override;
    void Step() override;

  private:
    void Show();

    QProgressBar& bar_;
    std::int64_t maximum_ = 0;
    std::int64_t position_ = 0;
    QElapsedTimer sinceShown_;
};

}  // namespace vdx
