#pragma once

#include <cstddef>
#include <deque>

#include "core/progress.h"
#include "core/protocol.h"
#include "core/run.h"

// The runs in which the parts of a conversion's file list are converted (see WorkInParts).
// Part 0 works in the run itself; every other part works in a run of its own, with the run's
// folders, number format and cancellation, and its own protocol, error count, list of written
// files, byte-order tally and scratch. Join then appends the other parts to the run in part order,
// so that the run ends exactly as if one thread had worked through the whole list.

namespace vdx {

class RunParts {
  public:
    RunParts(Run& whole, std::size_t parts);
    RunParts(const RunParts&) = delete;
    RunParts& operator=(const RunParts&) = delete;

    std::size_t size() const { return 1 + others_.size(); }
    Run& operator[](std::size_t index) { return index == 0 ? whole_ : others_[index - 1].run; }

    // Appends the protocol lines, error counts, written files and byte-order tallies of parts
    // 1, 2, ... to the run, in this order, and counts the run cancelled when any part was.
    void Join();

  private:
    struct OwnRun {
        explicit OwnRun(const Run& whole);
        Protocol protocol;
        NullProgress progress;  // parts report progress through WorkInParts
        Run run;
    };

    Run& whole_;
    std::deque<OwnRun> others_;  // a deque never moves its elements, which their runs refer to
};

}  // namespace vdx
