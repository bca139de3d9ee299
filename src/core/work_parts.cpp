// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/work_parts.h"

#include <algorithm>
#include <atomic>
#include <charconv>
#include <cstdlib>
#include <exception>
#include <optional>
#include <string_view>
#include <system_error>
#include <utility>

#include "core/caught_failure.h"
#include "core/files.h"
#include "core/processors.h"

namespace vdx {

namespace {

// The count the user named, nothing when the text is not a number of threads (1 and up); a
// number too large for the type is taken as more than any list may have.
std::optional<std::size_t> NamedThreadCount(const char* text) {
    if (text == nullptr) return std::nullopt;
    const std::string_view view(text);
    std::size_t count = 0;
    auto [end, error] = std::from_chars(view.data(), view.data() + view.size(), count);
    if (end != view.data() + view.size() || view.empty()) return std::nullopt;
    if (error == std::errc::result_out_of_range) return MaxWorkThreads;
    if (error != std::errc{} || count == 0) return std::nullopt;
    return count;
}

}  // namespace

std::size_t WorkThreadsFor(std::size_t items, const char* variable, std::size_t processors) {
    std::size_t threads = 0;
    if (const std::optional<std::size_t> named = NamedThreadCount(variable)) {
        threads = std::min(*named, WorkPool::ChunksFor(items));
    } else {
        threads = std::min(items / ItemsPerWorkThread, processors);
    }
    return std::clamp<std::size_t>(threads, 1, MaxWorkThreads);
}

std::size_t WorkPartsFor(std::size_t items) {
    return WorkThreadsFor(items, std::getenv(WorkThreadsVariable), UsableProcessors());
}

// What the threads of a pool share while they work through one list.
struct WorkPool::Job {
    std::size_t items = 0;
    std::size_t chunks = 0;
    const ChunkWork* work = nullptr;
    std::atomic<std::size_t> next{0};  // the first chunk not handed out yet
    std::atomic<bool> stopped{false};  // no further chunk is handed out
    // Under the pool's mutex:
    std::vector<char> ended;  // for each chunk: its work has ended
    std::vector<std::exception_ptr> failures;
    std::size_t pendingSteps = 0;   // steps of the other threads not passed on yet
    std::size_t threadsAtWork = 0;  // threads that may still touch the job

    WorkPart Chunk(std::size_t index) const {
        return {index, index * ItemsPerChunk, std::min(items, (index + 1) * ItemsPerChunk)};
    }
};

WorkPool::WorkPool(std::size_t threads) {
    threads = std::max<std::size_t>(threads, 1);
    threads_.reserve(threads - 1);
    try {
        for (std::size_t worker = 1; worker < threads; ++worker) {
            threads_.emplace_back([this, worker] { Serve(worker); });
        }
    } catch (const std::system_error&) {
        // The system gives no more threads: the run goes on with those it has.
    } catch (...) {
        EndThreads();
        throw;
    }
}

WorkPool::~WorkPool() {
    EndThreads();
}

void WorkPool::EndThreads() {
    {
        std::lock_guard lock(mutex_);
        ending_ = true;
    }
    wake_.notify_all();
    for (std::thread& thread : threads_) thread.join();
    threads_.clear();
}

void WorkPool::Serve(std::size_t worker) {
    const OwnTemporaryFolders ownFolders;
    std::uint64_t served = 0;
    for (;;) {
        Job* job = nullptr;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [&] { return ending_ || jobNumber_ != served; });
            if (ending_) return;
            served = jobNumber_;
            job = job_;
        }
        const std::function<void()> step = [&] {
            {
                std::lock_guard lock(mutex_);
                ++job->pendingSteps;
            }
            changed_.notify_one();
        };
        while (WorkOnNextChunk(*job, worker, step)) {
        }
        {
            std::lock_guard lock(mutex_);
            --job->threadsAtWork;
        }
        changed_.notify_one();
    }
}

bool WorkPool::WorkOnNextChunk(Job& job, std::size_t worker, const std::function<void()>& step) {
    if (job.stopped.load()) return false;
    const std::size_t index = job.next.fetch_add(1);
    if (index >= job.chunks) return false;
    bool goesOn = true;
    std::exception_ptr failure =
        CaughtFailure([&] { goesOn = (*job.work)(job.Chunk(index), worker, step); });
    if (failure || !goesOn) job.stopped = true;
    {
        std::lock_guard lock(mutex_);
        job.ended[index] = 1;
        job.failures[index] = std::move(failure);
    }
    if (worker != 0) changed_.notify_one();
    return true;
}

void WorkPool::Run(std::size_t items, ProgressSink& progress, const ChunkWork& work,
                   const ChunkJoin& join) {
    Job job;
    job.items = items;
    job.chunks = ChunksFor(items);
    job.work = &work;
    job.ended.assign(job.chunks, 0);
    job.failures.resize(job.chunks);
    if (job.chunks == 0) return;

    std::optional<OwnTemporaryFolders> ownFolders;
    if (!threads_.empty()) ownFolders.emplace();
    {
        std::lock_guard lock(mutex_);
        job_ = &job;
        ++jobNumber_;
        job.threadsAtWork = threads_.size();
    }
    wake_.notify_all();

    // However the calling thread leaves, the other threads are done with the job first.
    struct LeaveTogether {
        WorkPool& pool;
        Job& job;
        ~LeaveTogether() {
            job.stopped = true;
            std::unique_lock lock(pool.mutex_);
            pool.changed_.wait(lock, [&] { return job.threadsAtWork == 0; });
            pool.job_ = nullptr;
        }
    } leaveTogether{*this, job};

    std::size_t joined = 0;  // the chunks joined, in order
    // Passes on the other threads' steps and joins the chunks that are ready in order.
    auto passOnAndJoin = [&] {
        std::size_t due = 0;
        std::size_t ready = joined;
        {
            std::lock_guard lock(mutex_);
            due = std::exchange(job.pendingSteps, 0);
            while (ready < job.chunks && job.ended[ready] != 0) ++ready;
        }
        for (; due > 0; --due) progress.Step();
        for (; joined < ready; ++joined) {
            bool goesOn = true;
            std::exception_ptr failure = CaughtFailure([&] { goesOn = join(job.Chunk(joined)); });
            if (failure || !goesOn) job.stopped = true;
            if (failure && !job.failures[joined]) job.failures[joined] = std::move(failure);
        }
    };
    const std::function<void()> stepOfCallingThread = [&] {
        passOnAndJoin();
        progress.Step();
    };

    for (;;) {
        passOnAndJoin();
        if (WorkOnNextChunk(job, 0, stepOfCallingThread)) continue;
        std::unique_lock lock(mutex_);
        // Every chunk handed out ends; those after the last one handed out never begin.
        auto joinable = [&] { return joined < job.chunks && job.ended[joined] != 0; };
        changed_.wait(lock,
                      [&] { return job.pendingSteps > 0 || joinable() || job.threadsAtWork == 0; });
        if (job.threadsAtWork == 0 && job.pendingSteps == 0 && !joinable()) break;
    }

    for (const std::exception_ptr& failure : job.failures) {
        if (failure) std::rethrow_exception(failure);
    }
}

}  // namespace vdx
