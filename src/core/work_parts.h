// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <functional>

#include "core/progress.h"

// Conversions of many files split the files into consecutive parts and work on the parts on
// threads of their own: the computation of one file then runs while the system reads and
// writes the files of another. Each part keeps its own buffers and protocol lines, and the
// caller joins the parts in order afterwards, so that every protocol line, message and output
// byte is the same as when one thread works through the list.

namespace vdx {

// Enough to keep the file system busy; a conversion should not take over a shared machine.
inline constexpr std::size_t MaxWorkThreads = 4;
// A thread takes at least this many items, so that short lists stay on the calling thread.
inline constexpr std::size_t ItemsPerWorkThread = 16;
// Set to a number (1 and up) to use at most that many threads.
inline constexpr const char* WorkThreadsVariable = "VELDRANOX_THREADS";

// How many parts `items` items are split into: one per ItemsPerWorkThread items, at most the
// machine's hardware threads, MaxWorkThreads and the limit in WorkThreadsVariable; at least 1.
std::size_t WorkPartsFor(std::size_t items);

// Items [first, last) of a list, the `index`th of its parts.
struct WorkPart {
    std::size_t index = 0;
    std::size_t first = 0;
    std::size_t last = 0;
};

// Splits [0, items) into `parts` consecutive parts of nearly equal size and runs
// `work(part, step)` for each, one part on the calling thread, the others on threads of their
// own. Each part begins its output files in temporary folders of its own (OwnTemporaryFolders),
// so that the parts create their files side by side. The work calls `step()` once for each
// step of progress; the calling thread passes the steps on to `progress`, which belongs to the
// calling thread (often a window's). Returns when every part is done. An exception escaping a
// part is rethrown here (that of the first part when several fail).
void WorkInParts(std::size_t items, std::size_t parts, ProgressSink& progress,
                 const std::function<void(const WorkPart&, const std::function<void()>&)>& work);

}  // namespace vdx
