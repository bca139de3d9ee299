// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/run_parts.h"

#include <exception>
#include <iterator>
#include <new>
#include <string>
#include <utility>

#include "core/caught_failure.h"

namespace vdx {

RunParts::OwnRun::OwnRun(const Run& whole) : run(protocol, progress) {
    run.decimalSeparator = whole.decimalSeparator;
    run.inputFolder = whole.inputFolder;
    run.outputFolder = whole.outputFolder;
    run.cancellation = whole.cancellation;
}

RunParts::RunParts(Run& whole, std::size_t parts) : whole_(whole) {
    for (std::size_t index = 1; index < parts; ++index) others_.emplace_back(whole);
}

void RunParts::Convert(std::size_t items, const PartWork& work) {
    const std::exception_ptr failure = CaughtFailure([&] {
        WorkInParts(items, size(), whole_.progress,
                    [&](const WorkPart& part, const std::function<void()>& step) {
                        work(part, RunOf(part.index), step);
                    });
    });
    Join();
    if (failure) std::rethrow_exception(failure);
}

void RunParts::Join() {
    // The counts and the files first: joining them needs next to no memory, which may be
    // lacking; the protocol lines after them.
    for (OwnRun& part : others_) {
        whole_.errorCount += std::exchange(part.run.errorCount, 0);
        whole_.byteOrder += std::exchange(part.run.byteOrder, {});
        whole_.cancelled = whole_.cancelled || part.run.cancelled;
        if (whole_.failure.empty()) whole_.failure = part.run.failure;
        if (whole_.writeFailure.empty()) whole_.writeFailure = std::move(part.run.writeFailure);
        std::move(part.run.writtenFiles.begin(), part.run.writtenFiles.end(),
                  std::back_inserter(whole_.writtenFiles));
        part.run.writtenFiles.clear();
    }
    for (OwnRun& part : others_) {
        try {
            whole_.protocol.MoveLinesFrom(part.protocol);
        } catch (const std::bad_alloc&) {
            // Neither these lines nor those of the later parts can stand in their order.
            whole_.protocolIncomplete = true;
            throw;
        }
    }
}

}  // namespace vdx
