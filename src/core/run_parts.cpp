// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/run_parts.h"

#include <exception>
#include <iterator>
#include <new>
#include <string>
#include <utility>

namespace vdx {

RunParts::ChunkStart::ChunkStart(const Run& whole)
    : decimalSeparator(whole.decimalSeparator),
      inputFolder(whole.inputFolder),
      outputFolder(whole.outputFolder),
      cancellation(whole.cancellation),
      cancelled(whole.cancelled),
      failure(whole.failure),
      inputsInOutputFolder(whole.inputsInOutputFolder) {}

RunParts::OwnRun::OwnRun(const ChunkStart& start) : run(protocol, progress) {
    run.decimalSeparator = start.decimalSeparator;
    run.inputFolder = start.inputFolder;
    run.outputFolder = start.outputFolder;
    run.cancellation = start.cancellation;
    run.cancelled = start.cancelled;
    run.failure = start.failure;
    run.inputsInOutputFolder = start.inputsInOutputFolder;
}

RunParts::RunParts(Run& whole, std::size_t threads) : whole_(whole), pool_(threads) {}

void RunParts::Convert(std::size_t items, const PartWork& work) {
    if (pool_.Threads() == 1) {
        // One thread works through the list in order: in the run itself, with nothing to join.
        pool_.Run(
            items, whole_.progress,
            [&](const WorkPart& chunk, std::size_t worker, const std::function<void()>& step) {
                work(chunk, worker, whole_, step);
                return whole_.failure.empty() && !whole_.cancelled;
            },
            [](const WorkPart&) { return true; });
        return;
    }
    chunks_.clear();
    chunks_.resize(WorkPool::ChunksFor(items));
    linesLost_ = false;
    const ChunkStart start(whole_);
    pool_.Run(
        items, whole_.progress,
        [&](const WorkPart& chunk, std::size_t worker, const std::function<void()>& step) {
            // Each chunk's slot is its worker's alone until the chunk's work has ended.
            auto& own = chunks_[chunk.index];
            own = std::make_unique<OwnRun>(start);
            work(chunk, worker, own->run, step);
            return own->run.failure.empty() && !own->run.cancelled;
        },
        [&](const WorkPart& chunk) {
            std::unique_ptr<OwnRun> own = std::move(chunks_[chunk.index]);
            if (own) Join(*own);  // none when memory lacked for it
            return !linesLost_;
        });
    if (linesLost_) throw std::bad_alloc();
}

void RunParts::Join(OwnRun& chunk) {
    // The counts and the files first: joining them needs next to no memory, which may be
    // lacking; the protocol lines after them.
    Run& part = chunk.run;
    whole_.errorCount += part.errorCount;
    whole_.byteOrder += part.byteOrder;
    whole_.cancelled = whole_.cancelled || part.cancelled;
    if (whole_.failure.empty()) whole_.failure = part.failure;
    if (whole_.writeFailure.empty()) whole_.writeFailure = std::move(part.writeFailure);
    std::move(part.writtenFiles.begin(), part.writtenFiles.end(),
              std::back_inserter(whole_.writtenFiles));
    if (linesLost_) return;
    try {
        whole_.protocol.MoveLinesFrom(chunk.protocol);
    } catch (const std::bad_alloc&) {
        // Neither these lines nor those of the later chunks can stand in their order.
        whole_.protocolIncomplete = true;
        linesLost_ = true;
    }
}

}  // namespace vdx
