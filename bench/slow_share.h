// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>

// A slow share for the benchmarks: the pass-through file system of slow_share_fs.cpp, mounted on
// a folder of the benchmark's own, shows the files of another folder and delays every open,
// create and rename by a fixed time, as the round trip to a network share's server does.

namespace vdx::bench {

class SlowShare {
  public:
    // Mounts `folder` on `mountPoint` (an empty folder) with `delayMs` per operation, and
    // waits until the mount stands. When that is not possible, mounted() is false and
    // whyNot() tells why.
    SlowShare(const std::filesystem::path& folder, const std::filesystem::path& mountPoint,
              double delayMs);
    // Unmounts and waits for the file system's process to end.
    ~SlowShare();
    SlowShare(const SlowShare&) = delete;
    SlowShare& operator=(const SlowShare&) = delete;

    bool mounted() const { return mounted_; }
    const std::string& whyNot() const { return whyNot_; }

  private:
    void Unmount();

    std::filesystem::path mountPoint_;
    pid_t process_ = -1;
    bool mounted_ = false;
    std::string whyNot_;
};

}  // namespace vdx::bench
