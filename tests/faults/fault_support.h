// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/run.h"
#include "instruments/conversion_settings.h"
#include "test_support.h"

// Helpers of the fault tests: runs in a child process (to give up root, or to mount a small
// file system that no one else sees), whole conversion runs recorded as text, and snapshots
// of folders to prove that a run touched nothing it should not.

namespace vdx::faults {

// What a child process handed back: its output, or why it could not be set up.
struct ChildOutcome {
    std::string output;
    std::string skipReason;  // not empty: the child could not be prepared as asked
};

// Forks; the child runs `prepare` (which returns a reason to skip, or nothing), then `work`,
// and sends what work returned back to the parent. A child that throws or dies fails the test
// through the returned output ("child failed: ...").
ChildOutcome RunInChild(const std::function<std::optional<std::string>()>& prepare,
                        const std::function<std::string()>& work);

// A child preparation: gives up root for the unprivileged user 65534, so that file permissions
// hold; does nothing when the tests do not run as root.
std::optional<std::string> GiveUpRoot();

// A child preparation: mounts a tmpfs of `kilobytes` on `folder` in a mount namespace of the
// child's own, so that it vanishes with the child. Needs root.
std::function<std::optional<std::string>()> PrivateTmpfs(std::filesystem::path folder,
                                                         int kilobytes);

// A whole run as its protocol and outcome, in a form a child can hand back.
struct RunRecord {
    std::int64_t errorCount = 0;
    bool protocolFileFailed = false;
    std::vector<std::string> protocol;
    std::string writeFailure;  // the system's reason, as the run reports it
};
std::string Serialise(const RunRecord& record);
RunRecord ParseRunRecord(const std::string& text);

// Runs a conversion over `dataFiles` into `outputFolder` with a scripted host. `afterChoice`
// runs when the data files have been chosen and the run has not yet read them.
RunRecord RunConversion(ConversionSettings settings, std::vector<std::string> dataFiles,
                        const std::string& outputFolder,
                        const std::function<void()>& afterChoice = {});

// Every entry below a folder (without following links): type, size, time of last change,
// permissions, and the content of small files or the target of a link.
using Snapshot = std::map<std::string, std::string>;
Snapshot SnapshotOf(const std::filesystem::path& folder);

// Expects `after` to equal `before` except for the entries named in `mayChange`, which may be
// new or changed.
void ExpectUnchangedExcept(const Snapshot& before, const Snapshot& after,
                           const std::set<std::string>& mayChange);

// Expects `lines` to appear in `protocol` in this order (other lines may stand between them).
void ExpectInOrder(const std::vector<std::string>& protocol, const std::vector<std::string>& lines);

// Expects every error event to start with the error mark, counted once, and the error summary
// to show the count.
void ExpectErrorsCounted(const RunRecord& record, std::int64_t errorCount);

// A file of `bytes` bytes that occupies next to no disk space.
void MakeSparseFile(const std::filesystem::path& path, std::uintmax_t bytes);

}  // namespace vdx::faults
