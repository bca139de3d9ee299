// SPDX-License-Identifier: GPL-3.0-or-later
#include "slow_share.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <string>
#include <thread>

namespace vdx::bench {

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

#ifdef VELDRANOX_SLOW_SHARE_PROGRAM
// Mounts a pass-through file system on a folder by running a separate program, and takes it down
// again. The constructor starts that program and polls until the mount appears, the process ends
// or the time is up; failures are not thrown but leave their reason in whyNot_. Unmount works from
// mounted_ and process_, and resets both so that a later call does nothing.
constexpr const char* Program = VELDRANOX_SLOW_SHARE_PROGRAM;
#else
constexpr const char* Program = "";  // libfuse 3 was missing when this was built
#endif

// Whether a file system other than its parent's is mounted on `folder`.
bool IsMountPoint(const fs::path& folder) {
    struct stat own {
    }, parent{};
    // A mounted file system has its own device number, so the folder's st_dev then differs from
    // its parent's. If either stat fails, the answer is false.
    return ::stat(folder.c_str(), &own) == 0 &&
           ::stat(folder.parent_path().c_str(), &parent) == 0 && own.st_dev != parent.st_dev;
}

// Waits up to `limit` for `process` to end; true when it has.
bool Reaped(pid_t process, std::chrono::milliseconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    // The check runs at least once, even with a limit of 0. Success collects the child's status,
    // so its pid must not be waited for or signalled afterwards.
    do {
        int status = 0;
        if (::waitpid(process, &status, WNOHANG) == process) return true;
        std::this_thread::sleep_for(10ms);
    } while (std::chrono::steady_clock::now() < end);
    return false;
}

std::string LastLineOf(const fs::path& file) {
    std::ifstream in(file);
    std::string line, last;
    while (std::getline(in, line)) {
        if (!line.empty()) last = line;
    }
    return last.empty() ? "no message" : last;
}

}  // namespace

SlowShare::SlowShare(const fs::path& folder, const fs::path& mountPoint, double delayMs)
    : mountPoint_(mountPoint) {
    if (::access("/dev/fuse", R_OK | W_OK) != 0) {
        whyNot_ = "/dev/fuse is missing or not usable, so FUSE is not available here";
        return;
    }
    if (*Program == '\0') {
        whyNot_ = "the pass-through file system was not built (apt-get install libfuse3-dev)";
        return;
    }
    // The log lies beside the mount point, because a file inside it would be hidden by the mount.
    const fs::path log = mountPoint.parent_path() / "slow_share.log";
    const std::string delay = std::to_string(delayMs);
    process_ = ::fork();
    if (process_ < 0) {
        whyNot_ = "cannot start the file system's process";
        return;
    }
    if (process_ == 0) {
        // Truncating the log keeps a message of an earlier run from being quoted as the reason for
        // this failure.
        const int out = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (out >= 0) {
            ::dup2(out, STDOUT_FILENO);
            ::dup2(out, STDERR_FILENO);
        }
        ::execl(Program, Program, folder.c_str(), mountPoint.c_str(), delay.c_str(),
                static_cast<char*>(nullptr));
        ::_exit(127);
    }
    const auto end = std::chrono::steady_clock::now() + 15s;
    while (std::chrono::steady_clock::now() < end) {
        // The mount is looked for before the process's end. The program must stay in the
        // foreground, as an exit before the mount is seen counts as failure.
        if (IsMountPoint(mountPoint)) {
            mounted_ = true;
            return;
        }
        int status = 0;
        if (::waitpid(process_, &status, WNOHANG) == process_) {
            // The child is already reaped, and its pid may be given to another process, so Unmount
            // must not signal it.
            process_ = -1;
            whyNot_ = "the slow share could not be mounted (" + LastLineOf(log) + ")";
            return;
        }
        std::this_thread::sleep_for(20ms);
    }
    whyNot_ = "the slow share was not mounted within 15 s (" + LastLineOf(log) + ")";
    // Here mounted_ is not set, so this only ends the process, waiting up to 5 s, then 2 s more
    // after SIGTERM, before SIGKILL.
    Unmount();
}

SlowShare::~SlowShare() {
    Unmount();
}

void SlowShare::Unmount() {
    if (mounted_) {
        const pid_t helper = ::fork();
        if (helper == 0) {
            const int null = ::open("/dev/null", O_WRONLY);
            if (null >= 0) ::dup2(null, STDERR_FILENO);
            ::execlp("fusermount3", "fusermount3", "-u", mountPoint_.c_str(),
                     static_cast<char*>(nullptr));
            ::_exit(127);
        }
        int status = 0;
        // The helper has to finish before the mount is checked again; if fork failed, the direct
        // unmount below is still tried.
        if (helper > 0) ::waitpid(helper, &status, 0);
        // Without the helper, root can unmount by itself.
        if (IsMountPoint(mountPoint_)) ::umount2(mountPoint_.c_str(), MNT_DETACH);
        mounted_ = false;
    }
    if (process_ > 0) {
        // The process ends once its mount is gone; a process that hangs is ended.
        if (!Reaped(process_, 5000ms)) {
            ::kill(process_, SIGTERM);
            if (!Reaped(process_, 2000ms)) {
                ::kill(process_, SIGKILL);
                ::waitpid(process_, nullptr, 0);
            }
        }
        process_ = -1;
    }
}

}  // namespace vdx::bench
