// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/work_parts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <numeric>
#include <optional>
#include <set>
#include <stdexcept>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "core/processors.h"
#include "test_support.h"

namespace vdx {
namespace {

// Counts steps and notes whether any came on another thread than the one that made it.
class ThreadCheckingProgress final : public ProgressSink {
  public:
    // The announced total is not needed, as the tests count the steps themselves.
    void Start(std::int64_t) override {}
    void Step() override {
        ++steps;
        if (std::this_thread::get_id() != owner) ++foreignSteps;
    }
    // Taken when the object is made, so it has to be created on the thread that calls WorkInParts.
    std::thread::id owner = std::this_thread::get_id();
    std::int64_t steps = 0;
    // A plain integer like the one above, without a lock: the class relies on the very rule it
    // checks, that steps arrive on one thread.
    std::int64_t foreignSteps = 0;
};

TEST(WorkThroughItems, WorksOnEveryItemOnceWithTheWorkerOfTheThreadThatTakesIt) {
    // A worker made on one thread and used on another would share its buffers between them.
    struct Worker {
        std::thread::id thread = std::this_thread::get_id();
        std::size_t items = 0;
    };
    for (std::size_t threads : {1, 3, 8}) {
        const test::WorkThreadLimit limit(threads);
        for (std::size_t items : {0, 1, 5, 101, 1000}) {
            std::vector<int> visits(items, 0);
            std::atomic<std::size_t> foreignUses{0};
            const std::vector<Worker> workers = WorkThroughItems<Worker>(
                items, [] { return Worker{}; },
                [&](Worker& worker, std::size_t item) {
                    if (worker.thread != std::this_thread::get_id()) ++foreignUses;
                    ++worker.items;
                    ++visits[item];  // each item belongs to one chunk only
                });
            EXPECT_EQ(visits, std::vector<int>(items, 1)) << threads << " threads, " << items;
            EXPECT_EQ(foreignUses, 0u);
            EXPECT_LE(workers.size(), WorkPartsFor(items));
            std::size_t done = 0;
            for (const Worker& worker : workers) done += worker.items;
            EXPECT_EQ(done, items);
        }
    }
    // A failing item ends the list, and its failure comes back once the chunks begun ended.
    EXPECT_THROW((void)WorkThroughItems<int>(
                     200, [] { return 0; },
                     [](int&, std::size_t item) {
                         if (item == 57) throw std::runtime_error("item 57");
                     }),
                 std::runtime_error);
}

TEST(WorkThreadsFor, FollowsTheProcessorsOrTheCountTheUserNamed) {
    struct Case {
        const char* variable;  // null: unset
        std::size_t processors;
        std::size_t items;
        std::size_t threads;
    } cases[] = {
        // One thread per 16 items, as many as the processors, short lists on one thread.
        {nullptr, 15, 0, 1},
        {nullptr, 15, 31, 1},
        {nullptr, 15, 48, 3},
        {nullptr, 15, 4104, 15},
        {nullptr, 2, 4104, 2},
        {nullptr, 128, 100000, MaxWorkThreads},
        // A named count is the count, on any number of processors and for short lists too,
        // but never more threads than chunks (20 items: 5 chunks).
        {"1", 15, 4104, 1},
        {"8", 2, 4104, 8},
        {"8", 15, 4104, 8},
        {"8", 2, 20, 5},
        {"8", 2, 3, 1},
        {"8", 2, 0, 1},
        {"1000", 2, 100000, MaxWorkThreads},
        {"99999999999999999999999", 2, 100000, MaxWorkThreads},
        // Anything else names no count: the processors decide.
        {"0", 2, 4104, 2},
        {"", 15, 4104, 15},
        {"eight", 15, 4104, 15},
        {"-3", 15, 4104, 15},
        {"8x", 15, 4104, 15},
        {" 8", 15, 4104, 15},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(WorkThreadsFor(c.items, c.variable, c.processors), c.threads)
            << (c.variable ? c.variable : "unset") << ", " << c.processors << " processors, "
            << c.items << " items";
    }
    // The environment's variable is the one read.
    const test::WorkThreadLimit limit(3);
    EXPECT_EQ(WorkPartsFor(100000), 3u);
}

TEST(ProcessorsOfCpuQuota, RoundsTheQuotaUpAndReadsNoLimitFromAnythingElse) {
    const std::vector<std::pair<std::string_view, std::optional<std::size_t>>> cases = {
        {"200000 100000\n", 2},  {"150000 100000\n", 2}, {"50000 100000", 1},
        {"100000 100000", 1},    {"max 100000\n", {}},   {"", {}},
        {"0 100000", {}},        {"100000 0", {}},       {"100000", {}},
        {"100000 100000 7", {}}, {"-100000 100000", {}},
    };
    for (const auto& [text, processors] : cases) {
        EXPECT_EQ(ProcessorsOfCpuQuota(text), processors) << text;
    }
    EXPECT_GE(UsableProcessors(), 1u);
}

// What a pool's run did with the chunks of a list.
struct ChunkRecord {
    std::mutex mutex;
    std::vector<int> visits;          // of each item
    std::vector<std::size_t> joined;  // the chunks, in the order joined
    std::set<std::size_t> workers;
    std::int64_t foreignJoins = 0;
};

TEST(WorkPool, CoversEveryItemOnceAndJoinsTheChunksInOrderOnTheCallingThread) {
    for (std::size_t threads : {1, 2, 3, 8}) {
        WorkPool pool(threads);
        EXPECT_GE(pool.Threads(), 1u);
        EXPECT_LE(pool.Threads(), threads);
        for (std::size_t items : {0, 1, 5, 16, 101}) {  // the pool serves list after list
            ChunkRecord record;
            record.visits.assign(items, 0);
            ThreadCheckingProgress progress;
            pool.Run(
                items, progress,
                [&](const WorkPart& chunk, std::size_t worker, const std::function<void()>& step) {
                    EXPECT_LE(chunk.last - chunk.first, ItemsPerChunk);
                    EXPECT_EQ(chunk.first, chunk.index * ItemsPerChunk);
                    for (std::size_t i = chunk.first; i < chunk.last; ++i) {
                        ++record.visits[i];  // each item belongs to one chunk only
                        step();
                    }
                    std::lock_guard lock(record.mutex);
                    record.workers.insert(worker);
                    return true;
                },
                [&](const WorkPart& chunk) {
                    if (std::this_thread::get_id() != progress.owner) ++record.foreignJoins;
                    record.joined.push_back(chunk.index);
                    return true;
                });
            std::vector<std::size_t> inOrder(WorkPool::ChunksFor(items));
            std::iota(inOrder.begin(), inOrder.end(), 0);
            EXPECT_EQ(record.joined, inOrder) << threads << " threads, " << items << " items";
            EXPECT_EQ(record.visits, std::vector<int>(items, 1));
            EXPECT_EQ(record.foreignJoins, 0);
            EXPECT_EQ(progress.steps, static_cast<std::int64_t>(items));
            EXPECT_EQ(progress.foreignSteps, 0);
            for (std::size_t worker : record.workers) EXPECT_LT(worker, pool.Threads());
        }
    }
}

TEST(WorkPool, JoinsEachChunkAsSoonAsTheEarlierOnesAreJoined) {
    // A chunk on another thread than the calling one waits until the chunks before it are
    // joined: a pool that joined at the end only would keep it waiting (bounded here, so that
    // such a fault fails instead of hanging). The calling thread's chunks wait until another
    // thread has begun a chunk after the first, so that one does.
    WorkPool pool(2);
    if (pool.Threads() < 2) GTEST_SKIP() << "no second thread to be had";
    std::mutex mutex;
    std::condition_variable changed;
    std::size_t joined = 0;
    bool laterChunkOnOtherThread = false;
    bool joinedInTime = true;
    NullProgress progress;
    constexpr auto Bound = std::chrono::seconds(30);
    pool.Run(
        8 * ItemsPerChunk, progress,
        [&](const WorkPart& chunk, std::size_t worker, const std::function<void()>&) {
            std::unique_lock lock(mutex);
            if (worker == 0) {
                changed.wait_for(lock, Bound, [&] { return laterChunkOnOtherThread; });
            } else if (chunk.index > 0) {
                laterChunkOnOtherThread = true;
                changed.notify_all();
                if (!changed.wait_for(lock, Bound, [&] { return joined >= chunk.index; })) {
                    joinedInTime = false;
                }
            }
            return true;
        },
        [&](const WorkPart&) {
            std::lock_guard lock(mutex);
            ++joined;
            changed.notify_all();
            return true;
        });
    EXPECT_TRUE(laterChunkOnOtherThread);
    EXPECT_TRUE(joinedInTime);
    EXPECT_EQ(joined, 8u);
}

TEST(WorkPool, AStoppedOrFailingChunkEndsTheListAfterTheChunksBegunAreJoined) {
    enum class Ending { Stop, Failure, FailedJoin };
    for (Ending ending : {Ending::Stop, Ending::Failure, Ending::FailedJoin}) {
        for (std::size_t threads : {1, 4}) {
            constexpr std::size_t Ends = 5;  // the chunk that ends the list
            WorkPool pool(threads);
            ChunkRecord record;
            std::vector<int> begun(40, 0);
            std::atomic<bool> endingDone{false};
            std::atomic<std::size_t> begunAfterEnding{0};
            NullProgress progress;
            auto run = [&] {
                pool.Run(
                    40 * ItemsPerChunk, progress,
                    [&](const WorkPart& chunk, std::size_t, const std::function<void()>&) {
                        begun[chunk.index] = 1;
                        if (endingDone) ++begunAfterEnding;
                        if (chunk.index != Ends) return true;
                        if (ending == Ending::Failure) throw std::runtime_error("chunk 5");
                        return ending != Ending::Stop;
                    },
                    [&](const WorkPart& chunk) {
                        record.joined.push_back(chunk.index);
                        if (chunk.index == Ends) endingDone = true;  // the pool knows by now
                        if (chunk.index == Ends && ending == Ending::FailedJoin) {
                            throw std::runtime_error("join 5");
                        }
                        return true;
                    });
            };
            if (ending == Ending::Stop) {
                run();
            } else {
                EXPECT_THROW(run(), std::runtime_error);
            }
            // Every chunk begun is joined, in order; once the pool knows of the end, only a
            // thread that was taking its next chunk just then begins one more.
            const auto count = static_cast<std::size_t>(std::count(begun.begin(), begun.end(), 1));
            std::vector<std::size_t> inOrder(count);
            std::iota(inOrder.begin(), inOrder.end(), 0);
            EXPECT_EQ(record.joined, inOrder);
            EXPECT_GT(count, Ends);
            if (ending != Ending::FailedJoin) {
                EXPECT_LE(begunAfterEnding, pool.Threads() - 1);
            }
            if (threads == 1) {
                EXPECT_EQ(count, Ends + 1);
            }
        }
    }
}

}  // namespace
}  // namespace vdx
