// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "core/files.h"
#include "test_support.h"

// The file access of POSIX systems on real files: links, FIFOs and devices under output names
// replaced without writing into them, a file-size limit, reads that never wait on a FIFO found
// by name, and pipes read to their end.

namespace vdx {
namespace {

namespace fs = std::filesystem;
using test::EntryNames;
using test::TempFolder;

void MakeFifo(const fs::path& path) {
    ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0) << path;
}

TEST(OutputFile, ReplacesLinksAndSpecialFilesWithoutWritingThroughThem) {
    TempFolder folder, elsewhere;
    const fs::path target = elsewhere / "raw.A00";
    const fs::path linked = elsewhere / "linked.gda";
    test::WriteBytes(target, "raw data");
    test::WriteBytes(linked, "another file's data");
    fs::create_symlink(target, folder / "a.gda");
    fs::create_hard_link(linked, folder / "b.gda");
    fs::create_symlink("/dev/full", folder / "c.gda");
    MakeFifo(folder / "d.gda");
    fs::create_symlink(folder / "nowhere", folder / "e.gda");

    for (const char* name : {"a.gda", "b.gda", "c.gda", "d.gda", "e.gda"}) {
        const WholeWrite write = WriteWholeFile((folder / name).string(), "converted");
        EXPECT_TRUE(write.complete) << name;
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(folder / name))) << name;
        EXPECT_EQ(test::ReadBytes(folder / name), "converted") << name;
    }
    EXPECT_EQ(test::ReadBytes(target), "raw data");
    EXPECT_EQ(test::ReadBytes(linked), "another file's data");
    EXPECT_FALSE(fs::exists(folder / "nowhere"));
    EXPECT_EQ(EntryNames(folder.path()),
              (std::vector<std::string>{"a.gda", "b.gda", "c.gda", "d.gda", "e.gda"}));
}

TEST(OutputFile, AWriteThatFailsLeavesTheEarlierFile) {
    // A file-size limit stops the write part-way, as a full disk does (the signal the limit
    // raises is ignored by the program; here by the test).
    TempFolder folder;
    const fs::path path = folder / "big.gda";
    test::WriteBytes(path, "earlier");
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        platform::PrepareSignalsForFileFaults();
        const rlimit limit{1000, 1000};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        const WholeWrite write = WriteWholeFile(path.string(), std::string(5000, 'x'));
        ::_exit(write.created && !write.complete && write.bytesWritten == 1000 ? 0 : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_EQ(test::ReadBytes(path), "earlier");
    EXPECT_EQ(EntryNames(folder.path()), std::vector<std::string>{"big.gda"});
}

TEST(FileReads, FilesFoundByNameMustBeRegularAndNeverWait) {
    TempFolder folder;
    MakeFifo(folder / "steel.A02");
    fs::create_symlink("/dev/zero", folder / "steel.A03");
    fs::create_directory(folder / "steel.A04");
    test::WriteBytes(folder / "steel.A05", "abc");
    std::array<std::uint8_t, 4> buffer{};
    for (const char* name : {"steel.A02", "steel.A03", "steel.A04", "missing"}) {
        // A FIFO without a writer would block an ordinary open for good.
        auto read = std::async(std::launch::async, [&] {
            return ReadFilePrefix((folder / name).string(), buffer, FileOrigin::FoundByName);
        });
        if (read.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
            ADD_FAILURE() << name << " blocked the read";
            ::close(::open((folder / name).c_str(), O_WRONLY | O_NONBLOCK));  // lets it go
        }
        EXPECT_FALSE(read.get().opened) << name;
    }
    PrefixRead regular =
        ReadFilePrefix((folder / "steel.A05").string(), buffer, FileOrigin::FoundByName);
    EXPECT_TRUE(regular.opened);
    EXPECT_EQ(regular.bytesRead, 3u);
    EXPECT_FALSE(regular.sizeMatches);
    EXPECT_EQ(buffer, (std::array<std::uint8_t, 4>{'a', 'b', 'c', 0}));

    // Found under another letter case, by name, the same rules hold.
    InputFinder finder;
    EXPECT_FALSE(
        finder.ReadPrefix(folder.str(), "STEEL.A02", buffer, FileOrigin::FoundByName).opened);
    PrefixRead found =
        finder.ReadPrefix(folder.str(), "STEEL.a05", buffer, FileOrigin::NamedByUser);
    EXPECT_TRUE(found.opened);
    EXPECT_EQ(found.foundName, "steel.A05");
}

// A pipe that `bytes` are written into from another thread, as a shell's `<(...)` is.
struct WrittenPipe {
    int ends[2]{-1, -1};
    std::thread writer;
    explicit WrittenPipe(std::string bytes) {
        EXPECT_EQ(::pipe(ends), 0);
        writer = std::thread([this, bytes = std::move(bytes)] {
            // A reader that stops early closes the pipe: the write then fails, quietly.
            sigset_t pipeSignal;
            sigemptyset(&pipeSignal);
            sigaddset(&pipeSignal, SIGPIPE);
            pthread_sigmask(SIG_BLOCK, &pipeSignal, nullptr);
            std::size_t done = 0;
            while (done < bytes.size()) {
                const ssize_t put = ::write(ends[1], bytes.data() + done, bytes.size() - done);
                if (put <= 0) break;
                done += static_cast<std::size_t>(put);
            }
            ::close(ends[1]);
        });
    }
    ~WrittenPipe() {
        ::close(ends[0]);
        writer.join();
    }
    std::string path() const { return "/proc/self/fd/" + std::to_string(ends[0]); }
};

// A FIFO at `path` that `bytes` are written into from another thread, as by a `cat` started
// before the program: the writer's open waits for a reader.
struct WrittenFifo {
    std::atomic<pid_t> writerThread{0};
    std::thread writer;
    WrittenFifo(const fs::path& path, std::string bytes) {
        MakeFifo(path);
        writer = std::thread([this, path, bytes = std::move(bytes)] {
            sigset_t pipeSignal;
            sigemptyset(&pipeSignal);
            sigaddset(&pipeSignal, SIGPIPE);
            pthread_sigmask(SIG_BLOCK, &pipeSignal, nullptr);
            writerThread = ::gettid();
            const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
            std::size_t done = 0;
            while (fd >= 0 && done < bytes.size()) {
                const ssize_t put = ::write(fd, bytes.data() + done, bytes.size() - done);
                if (put <= 0) break;
                done += static_cast<std::size_t>(put);
            }
            if (fd >= 0) ::close(fd);
        });
        // Lets the writer reach its open and sleep there before the reader comes.
        for (int tries = 0; tries < 10000 && !WriterSleeps(); ++tries) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    ~WrittenFifo() { writer.join(); }
    bool WriterSleeps() const {
        if (writerThread == 0) return false;
        std::ifstream stat("/proc/self/task/" + std::to_string(writerThread) + "/stat");
        std::string line;
        std::getline(stat, line);
        const std::size_t end = line.rfind(')');
        return end != std::string::npos && line.compare(end, 3, ") S") == 0;
    }
};

TEST(FileReads, FilesTheUserNamesMayBePipesReadToTheirEnd) {
    // More than one piece of the pipe and more than the pipe's buffer: the reader must wait
    // for every part, not take the first read for the whole.
    std::string text;
    while (text.size() < 300000) text += " 1500 $07 ";
    {
        WrittenPipe pipe(text);
        const WholeRead read = ReadWholeFile(pipe.path());
        EXPECT_TRUE(read.opened);
        EXPECT_FALSE(read.tooLarge);
        EXPECT_EQ(read.bytes, text);
        EXPECT_EQ(read.size, text.size());
    }
    {
        WrittenPipe pipe(text);
        const WholeRead read = ReadWholeFile(pipe.path(), 100000);
        EXPECT_TRUE(read.tooLarge);
        EXPECT_TRUE(read.bytes.empty());
    }
    {
        WrittenPipe pipe(std::string(10, 'x'));
        std::array<std::uint8_t, 10> buffer{};
        const PrefixRead read = ReadFilePrefix(pipe.path(), buffer, FileOrigin::NamedByUser);
        EXPECT_TRUE(read.opened);
        EXPECT_EQ(read.bytesRead, 10u);
        EXPECT_TRUE(read.sizeMatches);
    }
    {
        WrittenPipe pipe(std::string(11, 'x'));
        std::array<std::uint8_t, 10> buffer{};
        EXPECT_FALSE(ReadFilePrefix(pipe.path(), buffer, FileOrigin::NamedByUser).sizeMatches);
    }
    TempFolder folder;
    EXPECT_FALSE(ReadWholeFile(folder.str()).opened) << "a folder is no file";

    // A FIFO whose writer waits before the read begins, as a `cat` started first does: it is
    // let in by the read's open, and may write everything and go at once; what it wrote is
    // read all the same. (Opened twice, the first open let the writer in and the second
    // waited for good for another.) The writer is quick, so each round is a new try.
    for (int round = 0; round < 200; ++round) {
        const fs::path fifo = folder / ("run" + std::to_string(round) + ".dat");
        WrittenFifo written(fifo, "1500 $07");
        auto read = std::async(std::launch::async, [&] { return ReadWholeFile(fifo.string()); });
        if (read.wait_for(std::chrono::seconds(20)) != std::future_status::ready) {
            ADD_FAILURE() << "the read waits for a writer that has gone, in round " << round;
            ::close(::open(fifo.c_str(), O_WRONLY | O_NONBLOCK));  // lets it go
        }
        ASSERT_EQ(read.get().bytes, "1500 $07") << "round " << round;
    }
}

TEST(FileIdentity, FollowsLinksAndLooksAtAFifoWithoutOpeningIt) {
    TempFolder folder, elsewhere;
    fs::create_directory(folder / "sample");
    fs::create_directory_symlink(folder / "sample", elsewhere / "link");
    test::WriteBytes(folder / "sample" / "steel.A00", "raw");
    fs::create_hard_link(folder / "sample" / "steel.A00", elsewhere / "steel.A00");
    EXPECT_EQ(platform::IdentityOf((elsewhere / "link").string()),
              platform::IdentityOf((folder / "sample").string()));
    EXPECT_EQ(platform::IdentityOf((elsewhere / "link" / "steel.A00").string()),
              platform::IdentityOf((elsewhere / "steel.A00").string()))
        << "one file under two names";
    // A FIFO without a writer would block an ordinary open for good.
    MakeFifo(folder / "fifo");
    auto fifo = std::async(std::launch::async,
                           [&] { return platform::IdentityOf((folder / "fifo").string()); });
    ASSERT_EQ(fifo.wait_for(std::chrono::seconds(10)), std::future_status::ready);
    EXPECT_TRUE(fifo.get());
}

}  // namespace
}  // namespace vdx
