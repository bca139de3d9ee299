// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/progress.h"
#include "core/protocol.h"
#include "core/run.h"
#include "core/work_parts.h"

// The runs in which the chunks of a conversion's file list are converted (see WorkPool). Every
// chunk works in a run of its own, with the run's folders, number format and cancellation, and
// its own protocol, error count, list of written files, byte-order tally and scratch. The
// chunks are joined to the run in list order as soon as the earlier ones are, so that the
// run's protocol grows while the list is worked through, and the run ends exactly as if one
// thread had worked through the whole list. On one thread the chunks work in the run itself.

namespace vdx {

class RunParts {
  public:
    // Starts the threads, `threads` in all (WorkPartsFor of the list), the calling thread
    // among them.
    RunParts(Run& whole, std::size_t threads);
    RunParts(const RunParts&) = delete;
    RunParts& operator=(const RunParts&) = delete;

    // The workers (0 .. Threads() - 1) that the work is given: a worker works on one chunk at
    // a time, so that buffers of each worker's own serve all its chunks.
    std::size_t Threads() const { return pool_.Threads(); }

    // The work of one chunk: items [chunk.first, chunk.last) in `run`, calling `step()` once
    // for each step of progress.
    using PartWork = std::function<void(const WorkPart& chunk, std::size_t worker, Run& run,
                                        const std::function<void()>& step)>;

    // Runs `work` for the chunks of `items` items, with the run's progress, and joins each
    // chunk to the run. Once a chunk's run is stopped (by the user or a limit of the system),
    // no further chunk begins. When a chunk fails (a lack of memory), what every chunk begun
    // did is joined all the same before the failure goes on.
    void Convert(std::size_t items, const PartWork& work);

  private:
    // What every chunk's run starts from: the run as it was when the list began (the run
    // itself changes as chunks are joined to it, while other threads begin chunks).
    struct ChunkStart {
        explicit ChunkStart(const Run& whole);
        char decimalSeparator;
        std::string inputFolder;
        std::string outputFolder;
        const Cancellation* cancellation;
        bool cancelled;
        std::string_view failure;
        const InputsInOutputFolder* inputsInOutputFolder;
    };
    struct OwnRun {
        explicit OwnRun(const ChunkStart& start);
        Protocol protocol;
        NullProgress progress;  // chunks report progress through the pool
        Run run;
    };
    // Appends a chunk's error count, written files, byte-order tally and protocol lines to the
    // run. When memory runs out for the lines, the run's protocol is marked incomplete and the
    // lines of later chunks are left out; their counts and files are still joined.
    void Join(OwnRun& chunk);

    Run& whole_;
    std::vector<std::unique_ptr<OwnRun>> chunks_;  // those not joined yet
    bool linesLost_ = false;
    WorkPool pool_;  // last: its threads end before anything they use goes
};

}  // namespace vdx
