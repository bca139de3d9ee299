#include "bench_support.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <stdexcept>

extern char** environ;

namespace vdx::bench {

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

void PlainWrites(const std::filesystem::path& folder, const std::vector<std::uint64_t>& sizes) {
    std::uint64_t largest = 0;
    for (auto size : sizes) largest = size > largest ? size : largest;
    std::string bytes(largest, 'x');
    int index = 0;
    for (auto size : sizes) {
        auto path = folder / ("floor" + std::to_string(index++));
        int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd < 0) throw std::runtime_error("cannot create " + path.string());
        std::uint64_t done = 0;
        while (done < size) {
            ssize_t put = ::write(fd, bytes.data() + done, size - done);
            if (put <= 0) break;
            done += static_cast<std::uint64_t>(put);
        }
        ::close(fd);
    }
}

std::vector<std::filesystem::path> FilesIn(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.is_regular_file()) files.push_back(entry.path());
    }
    return files;
}

std::vector<std::uint64_t> FileSizes(const std::filesystem::path& folder) {
    std::vector<std::uint64_t> sizes;
    for (const auto& file : FilesIn(folder)) sizes.push_back(std::filesystem::file_size(file));
    return sizes;
}

ChildRun RunChild(const std::vector<std::string>& argv) {
    std::vector<char*> args;
    for (const auto& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    ChildRun result;
    auto start = Clock::now();
    pid_t pid = 0;
    if (posix_spawn(&pid, args[0], &actions, nullptr, args.data(), environ) != 0) {
        posix_spawn_file_actions_destroy(&actions);
        throw std::runtime_error("cannot start " + argv[0]);
    }
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    result.seconds = SecondsSince(start);
    posix_spawn_file_actions_destroy(&actions);
    result.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    result.peakBytes = static_cast<std::uint64_t>(usage.ru_maxrss) * 1024;  // reported in KiB
    return result;
}

void Report(const std::string& name, double seconds, double floor, double target) {
    double ratio = seconds / floor;
    std::printf("%-46s %8.3f s   floor %8.3f s   ratio %5.2f (target <= %.1f) %s\n", name.c_str(),
                seconds, floor, ratio, target, ratio <= target ? "ok" : "ABOVE TARGET");
}

std::filesystem::path ScratchFolder(const std::string& name) {
    auto folder = std::filesystem::temp_directory_path() / ("veldranox-bench-" + name);
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder;
}

}  // namespace vdx::bench
