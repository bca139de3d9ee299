// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QTimer>
#include <atomic>
#include <cstdint>

#include "core/progress.h"

class QProgressBar;

// A progress bar as a run's progress sink. The run works on a thread of its own: Start and
// Step only note the figures, from any thread, and while the window follows the work the
// bar shows them every RefreshIntervalMs on the window's thread, the only one that may touch
// it.

namespace vdx {

class ProgressBarSink final : public ProgressSink {
  public:
    static constexpr int RefreshIntervalMs = 40;

    explicit ProgressBarSink(QProgressBar& bar);

    // Any thread.
    void Start(std::int64_t maximum) override;
    void Step() override;

    // GUI thread: the bar follows the figures from now on, until StopFollowing shows them a
    // last time.
    void Follow();
    void StopFollowing();

  private:
    void Show();

    QProgressBar& bar_;
    QTimer timer_;
    std::atomic<std::int64_t> maximum_{0};
    std::atomic<std::int64_t> position_{0};
};

}  // namespace vdx
