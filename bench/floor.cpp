// SPDX-License-Identifier: GPL-3.0-or-later
// The floor a command is measured against: a program that does nothing but the command's file
// work, on the same number of threads. It reads the same input files whole and writes the
// same number of output files of the same sizes, the last ones (the script and the protocol)
// after the threads are done, as the command writes them after joining its parts, and as many
// bytes to standard output as the command prints there.
//
//   veldranox-floor THREADS in-place|replacing PLAN OUTPUT_FOLDER
//
// PLAN has one line per file: "read PATH", "write NAME SIZE" (shared among the threads in
// chunks), "last NAME SIZE" (written after them) or "stdout SIZE"; NAME is relative
// to OUTPUT_FOLDER and may hold a folder, made when missing. "in-place" creates or truncates
// each file and writes it; "replacing" puts files in place as the command does: on one thread
// a new file beside the final name renamed over it, on several each thread begins its files in
// a hidden folder of its own inside the output folder and renames them into place.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct Output {
    fs::path path;
    std::uint64_t size = 0;
};

struct Plan {
    std::vector<fs::path> reads;
    std::vector<Output> writes;
    std::vector<Output> last;
    std::uint64_t stdoutBytes = 0;
};

Plan ReadPlan(const fs::path& file, const fs::path& out) {
    std::ifstream in(file);
    if (!in) throw std::runtime_error("cannot read " + file.string());
    Plan plan;
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string kind;
        fields >> kind;
        if (kind == "read") {
            std::string path;
            std::getline(fields >> std::ws, path);
            plan.reads.emplace_back(path);
        } else if (kind == "write" || kind == "last") {
            Output output;
            std::string name;
            fields >> name >> output.size;
            output.path = out / name;
            (kind == "write" ? plan.writes : plan.last).push_back(std::move(output));
        } else if (kind == "stdout") {
            fields >> plan.stdoutBytes;
        } else if (!kind.empty()) {
            throw std::runtime_error("unknown plan line: " + line);
        }
    }
    return plan;
}

void ReadWhole(const fs::path& file, std::vector<char>& buffer) {
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) throw std::runtime_error("cannot open " + file.string());
    while (::read(fd, buffer.data(), buffer.size()) > 0) {
    }
    ::close(fd);
}

// The bytes every write takes its content from: as large as the largest file up to 1 MiB, made
// once, so that the floor's threads touch no more memory than the files need.
std::string WriteSource(const Plan& plan) {
    std::uint64_t largest = plan.stdoutBytes;
    for (const auto& list : {&plan.writes, &plan.last}) {
        for (const Output& output : *list) largest = std::max(largest, output.size);
    }
    return std::string(std::min<std::uint64_t>(std::max<std::uint64_t>(largest, 1), 1 << 20), 'x');
}

void WriteAll(int fd, const std::string& bytes, std::uint64_t size) {
    std::uint64_t done = 0;
    while (done < size) {
        const std::uint64_t chunk = std::min<std::uint64_t>(size - done, bytes.size());
        const ssize_t put = ::write(fd, bytes.data(), chunk);
        if (put <= 0) throw std::runtime_error("cannot write");
        done += static_cast<std::uint64_t>(put);
    }
}

// Writes the files of one thread. `ownFolders` makes one hidden folder per output folder for
// the thread's new files, as a part of the command does; without it they begin beside their
// final names.
class Writer {
  public:
    Writer(const std::string& bytes, bool replacing, bool ownFolders, int thread)
        : replacing_(replacing), ownFolders_(ownFolders), thread_(thread), bytes_(bytes) {}
    Writer(const Writer&) = delete;
    Writer& operator=(const Writer&) = delete;
    ~Writer() {
        for (const auto& [folder, own] : folders_) ::rmdir(own.c_str());
    }

    void Write(const Output& output) {
        if (!replacing_) {
            const int fd =
                ::open(output.path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
            if (fd < 0) throw std::runtime_error("cannot create " + output.path.string());
            WriteAll(fd, bytes_, output.size);
            ::close(fd);
            return;
        }
        const fs::path temporary =
            BeginIn(output.path.parent_path()) /
            (".floor-" + std::to_string(thread_) + "-" + std::to_string(counter_++) + ".tmp");
        const int fd =
            ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd < 0) throw std::runtime_error("cannot create " + temporary.string());
        WriteAll(fd, bytes_, output.size);
        ::close(fd);
        if (::rename(temporary.c_str(), output.path.c_str()) != 0) {
            throw std::runtime_error("cannot rename " + temporary.string());
        }
    }

  private:
    fs::path BeginIn(const fs::path& folder) {
        if (!ownFolders_) return folder;
        auto found = folders_.find(folder);
        if (found != folders_.end()) return found->second;
        fs::path own = folder / (".floor-" + std::to_string(::getpid()) + "-" +
                                 std::to_string(thread_) + ".dir");
        if (::mkdir(own.c_str(), 0700) != 0)
            throw std::runtime_error("cannot make " + own.string());
        return folders_.emplace(folder, own).first->second;
    }

    bool replacing_;
    bool ownFolders_;
    int thread_;
    const std::string& bytes_;
    std::map<fs::path, fs::path> folders_;
    unsigned long long counter_ = 0;
};

// The file work is handed out as the command hands out its files: in chunks of a few items
// from a shared counter, so that a thread held up by the machine delays no fixed block. Item
// `i` of `items` reads and writes its share of the files, [count * i / items, count * (i + 1) /
// items) of each list: one file each where reads and writes are as many.
constexpr std::size_t ItemsPerChunk = 4;

std::size_t ShareStart(std::size_t count, std::size_t items, std::size_t i) {
    return count * i / items;
}

void Run(const Plan& plan, std::size_t threads, bool replacing) {
    for (const auto& list : {&plan.writes, &plan.last}) {
        for (const Output& output : *list) fs::create_directories(output.path.parent_path());
    }
    const std::string bytes = WriteSource(plan);
    const std::size_t items = std::max(plan.reads.size(), plan.writes.size());
    std::atomic<std::size_t> next{0};
    auto part = [&](std::size_t index) {
        std::vector<char> buffer(1 << 16);
        Writer writer(bytes, replacing, threads > 1, static_cast<int>(index));
        for (;;) {
            const std::size_t first = next.fetch_add(ItemsPerChunk, std::memory_order_relaxed);
            if (first >= items) break;
            const std::size_t last = std::min(first + ItemsPerChunk, items);
            const std::size_t reads = plan.reads.size(), writes = plan.writes.size();
            for (std::size_t i = ShareStart(reads, items, first);
                 i < ShareStart(reads, items, last); ++i) {
                ReadWhole(plan.reads[i], buffer);
            }
            for (std::size_t i = ShareStart(writes, items, first);
                 i < ShareStart(writes, items, last); ++i) {
                writer.Write(plan.writes[i]);
            }
        }
    };
    std::vector<std::thread> others;
    for (std::size_t index = 1; index < threads; ++index) others.emplace_back(part, index);
    part(0);
    for (std::thread& other : others) other.join();
    Writer writer(bytes, replacing, false, 0);
    for (const Output& output : plan.last) writer.Write(output);
    WriteAll(STDOUT_FILENO, bytes, plan.stdoutBytes);
}

}  // namespace

int main(int argc, char** argv) try {
    const std::string mode = argc == 5 ? argv[2] : "";
    if (mode != "in-place" && mode != "replacing") {
        std::fprintf(stderr,
                     "usage: veldranox-floor THREADS in-place|replacing PLAN OUTPUT_FOLDER\n");
        return 2;
    }
    const long threads = std::strtol(argv[1], nullptr, 10);
    if (threads < 1) throw std::runtime_error("THREADS must be 1 or more");
    Run(ReadPlan(argv[3], argv[4]), static_cast<std::size_t>(threads), mode == "replacing");
    return 0;
} catch (const std::exception& error) {
    std::fprintf(stderr, "veldranox-floor: %s\n", error.what());
    return 1;
}
