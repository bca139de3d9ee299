// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/work_parts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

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

TEST(WorkInParts, CoversEveryItemOnceInConsecutivePartsAndStepsOnTheCallingThread) {
    // The sizes include an empty list, fewer items than parts and numbers that do not divide
    // evenly, such as 101 items in 7 parts.
    for (std::size_t items : {0, 1, 5, 16, 101}) {
        for (std::size_t parts : {1, 2, 3, 4, 7}) {
            std::mutex mutex;
            std::vector<WorkPart> seen;
            std::vector<int> visits(items, 0);
            ThreadCheckingProgress progress;
            WorkInParts(items, parts, progress,
                        [&](const WorkPart& part, const std::function<void()>& step) {
                            for (std::size_t i = part.first; i < part.last; ++i) {
                                ++visits[i];  // each item belongs to one part only
                                step();
                                // Two steps per item, so that the total of 2 * items shows steps
                                // to be independent of the number of items.
                                step();
                            }
                            // Parts may run at the same time, and the list is shared between them.
                            // The visits above need no lock as long as no item belongs to two
                            // parts.
                            std::lock_guard lock(mutex);
                            seen.push_back(part);
                        });
            // Parts end in any order, so they are sorted by index before checking that each begins
            // where the one before it ended.
            std::sort(seen.begin(), seen.end(),
                      [](const WorkPart& a, const WorkPart& b) { return a.index < b.index; });
            std::size_t next = 0;
            for (std::size_t p = 0; p < seen.size(); ++p) {
                EXPECT_EQ(seen[p].index, p);
                EXPECT_EQ(seen[p].first, next) << items << " items, " << parts << " parts";
                next = seen[p].last;
            }
            EXPECT_EQ(next, items);
            // There are never more parts than items, except that an empty list may still be handed
            // over as one empty part.
            EXPECT_LE(seen.size(), std::max<std::size_t>(items, 1));
            EXPECT_EQ(visits, std::vector<int>(items, 1));
            EXPECT_EQ(progress.steps, static_cast<std::int64_t>(2 * items));
            EXPECT_EQ(progress.foreignSteps, 0);
        }
    }
}

TEST(WorkInParts, RethrowsTheFirstFailingPartsErrorAfterEveryPartHasEnded) {
    std::vector<int> done(4, 0);
    ThreadCheckingProgress progress;
    try {
        // Two parts fail with different types. The error of part 2 has to win by its index,
        // whichever is thrown first; the logic_error of part 3 would not be caught below.
        WorkInParts(40, 4, progress, [&](const WorkPart& part, const std::function<void()>&) {
            if (part.index == 2) throw std::runtime_error("part 2");
            if (part.index == 3) throw std::logic_error("part 3");
            // The delay lets parts 0 and 1 outlast the failing ones. If the call returned at the
            // first error, their entries in done could still be 0.
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            done[part.index] = 1;
        });
        FAIL() << "no exception";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "part 2");
    }
    EXPECT_EQ(done, (std::vector<int>{1, 1, 0, 0}));
}

TEST(WorkPartsFor, ShortListsStayOnOneThreadAndTheEnvironmentLimitsTheRest) {
    EXPECT_EQ(WorkPartsFor(0), 1u);
    // A second thread needs a full share of its own, so one item short of two shares still gives
    // one part.
    EXPECT_EQ(WorkPartsFor(ItemsPerWorkThread * 2 - 1), 1u);
    EXPECT_LE(WorkPartsFor(100000), MaxWorkThreads);
    // hardware_concurrency() may return 0 when the number is unknown, hence the lower bound of 1.
    EXPECT_LE(WorkPartsFor(100000), std::max(1u, std::thread::hardware_concurrency()));
    {
        // Each limit has a block of its own, so that it has ended before the next one is set.
        test::WorkThreadLimit limit(1);
        EXPECT_EQ(WorkPartsFor(100000), 1u);
    }
    {
        test::WorkThreadLimit limit(0);  // not a limit: ignored
        EXPECT_EQ(WorkPartsFor(100000),
                  std::min<std::size_t>(MaxWorkThreads,
                                        std::max(1u, std::thread::hardware_concurrency())));
    }
}

}  // namespace
}  // namespace vdx
