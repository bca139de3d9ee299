// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/progress_bar_sink.h"

#include <QProgressBar>
#include <algorithm>
#include <limits>

namespace vdx {

ProgressBarSink::ProgressBarSink(QProgressBar& bar) : bar_(bar), maximum_(bar.maximum()) {
    timer_.setInterval(RefreshIntervalMs);
    // The bar is the connection's context object, so no tick reaches it once it is destroyed.
    QObject::connect(&timer_, &QTimer::timeout, &bar_, [this] { Show(); });
}

void ProgressBarSink::Start(std::int64_t maximum) {
    position_.store(0, std::memory_order_relaxed);
    // QProgressBar counts in int: a maximum of 3,000,000,000 becomes 2,147,483,647, and a negative
    // one 0.
    maximum_.store(std::clamp<std::int64_t>(maximum, 0, std::numeric_limits<int>::max()),
                   std::memory_order_relaxed);
}

void ProgressBarSink::Step() {
    position_.fetch_add(1, std::memory_order_relaxed);
}

void ProgressBarSink::Follow() {
    Show();
    timer_.start();
}

void ProgressBarSink::StopFollowing() {
    timer_.stop();
    // Steps made since the last tick, up to 40 ms earlier, would otherwise stay unshown.
    Show();
}

void ProgressBarSink::Show() {
    const auto maximum = static_cast<int>(maximum_.load(std::memory_order_relaxed));
    // A bar never goes past its maximum (QProgressBar would ignore the value).
    const auto position = static_cast<int>(
        std::min<std::int64_t>(position_.load(std::memory_order_relaxed), maximum));
    // The maximum goes first: raising a bar from 10 to 100 at position 50, the value would be
    // ignored the other way round.
    if (bar_.maximum() != maximum) bar_.setMaximum(maximum);
    if (bar_.value() != position) bar_.setValue(position);
}

}  // namespace vdx
