// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <deque>
#include <functional>

#include "core/progress.h"
#include "core/protocol.h"
#include "core/run.h"
#include "core/work_parts.h"

// The runs in which the parts of a conversion's file list are converted (see WorkInParts).
// Part 0 works in the run itself; every other part works in a run of its own, with the run's
// folders, number format and cancellation, and its own protocol, error count, list of written
// files, byte-order tally and scratch. The parts are then joined to the run in part order, so
// that the run ends exactly as if one thread had worked through the whole list.

namespace vdx {

class RunParts {
  public:
    RunParts(Run& whole, std::size_t parts);
    RunParts(const RunParts&) = delete;
    RunParts& operator=(const RunParts&) = delete;

    std::size_t size() const { return 1 + others_.size(); }

    // The work of one part: items [part.first, part.last) in `run`, calling `step()` once for
    // each step of progress.
    using PartWork =
        std::function<void(const WorkPart& part, Run& run, const std::function<void()>& step)>;

    // Runs `work` for the parts of `items` items on threads of their own (WorkInParts, with
    // the run's progress), then joins every part to the run. When a part fails (a lack of
    // memory), what every part did is joined all the same before the failure goes on.
    void Convert(std::size_t items, const PartWork& work);

  private:
    struct OwnRun {
        explicit OwnRun(const Run& whole);
        Protocol protocol;
        NullProgress progress;  // parts report progress through WorkInParts
        Run run;
    };

    Run& RunOf(std::size_t index) { return index == 0 ? whole_ : others_[index - 1].run; }
    // Appends the error counts, written files, byte-order tallies and protocol lines of parts
    // 1, 2, ... to the run, in this order, and counts the run cancelled when any part was.
    // When memory runs out for the lines, the run's protocol is marked incomplete.
    void Join();

    Run& whole_;
    std::deque<OwnRun> others_;  // a deque never moves its elements, which their runs refer to
};

}  // namespace vdx
