// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

#include "core/progress.h"

// The conversions, the sum and the inspections work on their files on several threads: the
// computation of one file then runs while the system reads and writes the files of another. The
// threads take the files in small chunks from a shared counter, so that a thread slowed by a late
// file only takes fewer chunks; each chunk keeps its own protocol lines and results, and the
// calling thread joins the chunks in list order as soon as the earlier ones are joined, so that
// every protocol line, message and output byte is the same as when one thread works through the
// list.

namespace vdx {

// Without a count named by the user, a thread takes at least this many items, so that short
// lists stay on the calling thread.
inline constexpr std::size_t ItemsPerWorkThread = 16;
// Beyond a few dozen threads a conversion waits for the file system only, while every thread
// holds its buffers and temporary folders.
inline constexpr std::size_t MaxWorkThreads = 64;
// The items a thread takes at a time: a few files, so that the threads end together.
inline constexpr std::size_t ItemsPerChunk = 4;
// Set to a number (1 and up) to work on that many threads.
inline constexpr const char* WorkThreadsVariable = "VELDRANOX_THREADS";

// How many threads work on a list of `items` items, given the text of WorkThreadsVariable
// (null when it is unset) and the processors the process may use (UsableProcessors). Without
// a number there: one thread per ItemsPerWorkThread items, at most `processors`. A number
// there is the count, whatever the processors and the length of the list (the user who names
// it knows the storage: on a network share the threads mostly wait for it), but no more
// threads than the list has chunks, since a thread without a chunk has nothing to do. Always
// at most MaxWorkThreads and at least 1.
std::size_t WorkThreadsFor(std::size_t items, const char* variable, std::size_t processors);

// WorkThreadsFor with the environment's WorkThreadsVariable and the UsableProcessors.
std::size_t WorkPartsFor(std::size_t items);

// Items [first, last) of a list, its `index`th chunk (WorkPool).
struct WorkPart {
    std::size_t index = 0;
    std::size_t first = 0;
    std::size_t last = 0;
};

// Threads that work through lists in chunks of ItemsPerChunk items. They start with the pool,
// so that they are ready when the first file of the list is read, and serve every list given
// to Run until the pool goes. The calling thread is the pool's worker 0 and works on chunks
// too; workers 1, 2, ... are threads of their own, each beginning its output files in
// temporary folders of its own (OwnTemporaryFolders).
class WorkPool {
  public:
    // `threads` threads in all, the calling thread among them; fewer when the system gives no
    // more.
    explicit WorkPool(std::size_t threads);
    ~WorkPool();
    WorkPool(const WorkPool&) = delete;
    WorkPool& operator=(const WorkPool&) = delete;

    std::size_t Threads() const { return 1 + threads_.size(); }
    static std::size_t ChunksFor(std::size_t items) {
        return (items + ItemsPerChunk - 1) / ItemsPerChunk;
    }

    // The work of one chunk on worker `worker` (0 .. Threads() - 1, one chunk at a time on
    // each), calling `step()` once for each step of progress. Returns whether the list goes
    // on: false hands out no further chunk (the run was stopped).
    using ChunkWork = std::function<bool(const WorkPart& chunk, std::size_t worker,
                                         const std::function<void()>& step)>;
    // Joins a chunk whose work has ended (also by an exception) to the whole, on the calling
    // thread, in chunk order. Returns whether the list goes on.
    using ChunkJoin = std::function<bool(const WorkPart& chunk)>;

    // Works through [0, items) and returns once every chunk handed out is joined. The steps
    // of progress are passed on to `progress` on the calling thread. Once a chunk's work or
    // join stops the list or fails, no further chunk is handed out; the chunks already handed
    // out are finished and joined, and the exception of the first failing chunk is rethrown.
    void Run(std::size_t items, ProgressSink& progress, const ChunkWork& work,
             const ChunkJoin& join);

  private:
    struct Job;
    void EndThreads();
    void Serve(std::size_t worker);
    // Works on the next chunk of `job` not handed out yet; false when none is left.
    bool WorkOnNextChunk(Job& job, std::size_t worker, const std::function<void()>& step);

    std::mutex mutex_;
    std::condition_variable wake_;     // for the threads: a job or the end of the pool
    std::condition_variable changed_;  // for the calling thread: steps, chunks, threads done
    Job* job_ = nullptr;
    std::uint64_t jobNumber_ = 0;
    bool ending_ = false;
    std::vector<std::thread> threads_;
};

// Works through a list whose items each fill a place of their own (the figures of one file),
// so that nothing is to be joined: `work(worker, item)` for every item of [0, items) on a
// pool of WorkPartsFor(items) threads, in chunks. Each thread that takes a chunk has a
// `Worker` of its own (its buffers, folder listings and tallies), made by `make()` on that
// thread before its first chunk. Returns the workers made, in the order of the threads, for
// their tallies. A failure of an item ends the list and is rethrown once the chunks begun
// have ended.
template <typename Worker, typename Make, typename Work>
std::vector<Worker> WorkThroughItems(std::size_t items, const Make& make, const Work& work) {
    WorkPool pool(WorkPartsFor(items));
    std::vector<std::optional<Worker>> workers(pool.Threads());
    NullProgress progress;
    pool.Run(
        items, progress,
        [&](const WorkPart& chunk, std::size_t worker, const std::function<void()>&) {
            std::optional<Worker>& own = workers[worker];  // this thread's alone
            if (!own) own.emplace(make());
            for (std::size_t item = chunk.first; item < chunk.last; ++item) work(*own, item);
            return true;
        },
        [](const WorkPart&) { return true; });
    std::vector<Worker> made;
    for (std::optional<Worker>& worker : workers) {
        if (worker) made.push_back(std::move(*worker));
    }
    return made;
}

}  // namespace vdx
