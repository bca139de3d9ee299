// SPDX-License-Identifier: GPL-3.0-or-later
#include "bench_support.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>

#include "core/work_parts.h"

namespace vdx::bench {

ThreadLimit::ThreadLimit(std::size_t threads) {
    if (const char* value = std::getenv(WorkThreadsVariable)) before_ = value;
    if (threads == 0) {
        ::unsetenv(WorkThreadsVariable);
    } else {
        ::setenv(WorkThreadsVariable, std::to_string(threads).c_str(), 1);
    }
}

ThreadLimit::~ThreadLimit() {
    // An engaged but empty string means the variable was set to nothing, which differs from not
    // being set; each state is restored as it was.
    if (before_) {
        ::setenv(WorkThreadsVariable, before_->c_str(), 1);
    } else {
        ::unsetenv(WorkThreadsVariable);
    }
}

std::uint64_t PlainReads(const std::vector<std::filesystem::path>& files) {
    std::vector<char> buffer(1 << 20);
    std::uint64_t total = 0;
    for (const auto& file : files) {
        int fd = ::open(file.c_str(), O_RDONLY);
        if (fd < 0) continue;
        ssize_t got;
        while ((got = ::read(fd, buffer.data(), buffer.size())) > 0)
            total += static_cast<std::uint64_t>(got);
        ::close(fd);
    }
    return total;
}

std::vector<std::filesystem::path> FilesIn(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.is_regular_file()) files.push_back(entry.path());
    }
    return files;
}

ChildRun RunChild(const std::vector<std::string>& argv, const std::string& output,
                  const std::string& errors) {
    std::vector<char*> args;
    for (const auto& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    ChildRun result;
    auto start = Clock::now();
    // fork, not posix_spawn: a child spawned with a shared address space reports the parent's
    // peak memory as its own. After fork it starts from the parent's current (small) size.
    pid_t pid = fork();
    if (pid < 0) throw std::runtime_error("cannot start " + argv[0]);
    if (pid == 0) {
        int out = ::open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (out >= 0) dup2(out, STDOUT_FILENO);
        int err = ::open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (err >= 0) dup2(err, STDERR_FILENO);
        execvp(args[0], args.data());
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    result.seconds = SecondsSince(start);
    result.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    result.peakBytes = static_cast<std::uint64_t>(usage.ru_maxrss) * 1024;  // reported in KiB
    return result;
}

std::filesystem::path ScratchFolder(const std::string& name) {
    // Memory-backed by default: on a disk, the writeback of one round's files disturbs the
    // timing of the next, and the figures are about the program, not the disk.
    std::filesystem::path base = std::filesystem::temp_directory_path();
    if (const char* chosen = std::getenv("VELDRANOX_BENCH_DIR")) {
        base = chosen;
    } else if (std::filesystem::is_directory("/dev/shm")) {
        base = "/dev/shm";
    }
    auto folder = base / ("veldranox-bench-" + name);
    // Whatever an earlier run left under the same name is deleted, so two runs with one name must
    // not overlap.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    std::printf("working in %s (set VELDRANOX_BENCH_DIR to measure elsewhere)\n",
                folder.string().c_str());
    return folder;
}

}  // namespace vdx::bench
