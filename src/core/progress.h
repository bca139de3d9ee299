// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

// How long work tells how far it has come: a progress bar, a terminal line, a test recorder.

namespace vdx {

class ProgressSink {
  public:
    virtual ~ProgressSink() = default;
    // Sets the maximum and puts the indicator at 0.
    virtual void Start(std::int64_t maximum) = 0;
    // Advances the indicator by one.
    virtual void Step() = 0;
};

class NullProgress final : public ProgressSink {
  public:
    void Start(std::int64_t) override {}
    void Step() override {}
};

}  // namespace vdx
