// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/work_parts.h"

#include <algorithm>
#include <charconv>
#include <condition_variable>
#include <cstdlib>
#include <exception>
#include <mutex>
#include <string_view>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "core/caught_failure.h"
#include "core/files.h"

namespace vdx {

namespace {

// The limit the user set in the environment, or nothing when it is unset or not a number.
std::size_t ThreadLimitOfEnvironment() {
    const char* text = std::getenv(WorkThreadsVariable);
    if (text == nullptr) return 0;
    const std::string_view view(text);
    std::size_t limit = 0;
    auto [end, error] = std::from_chars(view.data(), view.data() + view.size(), limit);
    return error == std::errc{} && end == view.data() + view.size() ? limit : 0;
}

}  // namespace

std::size_t WorkPartsFor(std::size_t items) {
    std::size_t parts = std::min(items / ItemsPerWorkThread, MaxWorkThreads);
    parts = std::min<std::size_t>(parts, std::thread::hardware_concurrency());
    if (const std::size_t limit = ThreadLimitOfEnvironment(); limit > 0) {
        parts = std::min(parts, limit);
    }
    return std::max<std::size_t>(parts, 1);
}

void WorkInParts(std::size_t items, std::size_t parts, ProgressSink& progress,
                 const std::function<void(const WorkPart&, const std::function<void()>&)>& work) {
    parts = std::clamp<std::size_t>(parts, 1, std::max<std::size_t>(items, 1));
    auto partOf = [&](std::size_t index) {
        return WorkPart{index, items * index / parts, items * (index + 1) / parts};
    };
    if (parts == 1) {
        work(partOf(0), [&] { progress.Step(); });
        return;
    }

    std::mutex mutex;
    std::condition_variable changed;
    std::size_t pendingSteps = 0;  // steps of the other threads not passed on yet
    std::size_t running = 0;       // parts on other threads not finished yet
    std::vector<std::exception_ptr> failures(parts);
    auto passOnPending = [&] {
        std::size_t due = 0;
        {
            std::lock_guard lock(mutex);
            due = std::exchange(pendingSteps, 0);
        }
        for (; due > 0; --due) progress.Step();
    };
    const std::function<void()> stepOfOtherThread = [&] {
        {
            std::lock_guard lock(mutex);
            ++pendingSteps;
        }
        changed.notify_one();
    };
    const std::function<void()> stepOfCallingThread = [&] {
        passOnPending();
        progress.Step();
    };
    auto runPart = [&](std::size_t index, const std::function<void()>& step) {
        failures[index] = CaughtFailure([&] {
            const OwnTemporaryFolders ownFolders;
            work(partOf(index), step);
        });
    };

    // Declared after everything the threads use, so that leaving by an exception joins them
    // before any of it goes.
    std::vector<std::jthread> threads;
    std::vector<std::size_t> notStarted;  // parts for which no thread could be had
    threads.reserve(parts - 1);
    for (std::size_t index = 1; index < parts; ++index) {
        try {
            {
                std::lock_guard lock(mutex);
                ++running;
            }
            threads.emplace_back([&, index] {
                runPart(index, stepOfOtherThread);
                {
                    std::lock_guard lock(mutex);
                    --running;
                }
                changed.notify_one();
            });
        } catch (const std::system_error&) {
            std::lock_guard lock(mutex);
            --running;
            notStarted.push_back(index);
        }
    }
    runPart(0, stepOfCallingThread);
    for (std::size_t index : notStarted) runPart(index, stepOfCallingThread);

    for (bool finished = false; !finished;) {
        {
            std::unique_lock lock(mutex);
            changed.wait(lock, [&] { return pendingSteps > 0 || running == 0; });
            finished = running == 0;  // then no step can come after those pending
        }
        passOnPending();
    }
    threads.clear();  // joins

    for (const std::exception_ptr& failure : failures) {
        if (failure) std::rethrow_exception(failure);
    }
}

}  // namespace vdx
