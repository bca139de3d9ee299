// SPDX-License-Identifier: GPL-3.0-or-later
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "cli/interruption.h"
#include "cli_session.h"
#include "test_support.h"

// Ctrl+C and SIGTERM: the run stops after the files in progress, the protocol says so and is
// written, and the tool exits with 128 plus the signal's number.

namespace vdx {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// A whole sample of 19 x 72 original spectra.
void WriteSample(const fs::path& folder) {
    const std::string bytes = test::VorkBytes(test::RampCounts(11, 40000));
    for (char letter = 'A'; letter <= 'S'; ++letter) {
        for (int p = 0; p < 72; ++p) {
            test::WriteBytes(folder / ("steel." + std::string(1, letter) + (p < 10 ? "0" : "") +
                                       std::to_string(p)),
                             bytes);
        }
    }
}

TEST(Interrupt, ARunAskedToStopEndsWithTheSignalsStatus) {
    // The interrupt stands before the run begins: nothing is converted, and the run still
    // ends as usual.
    test::TempFolder in, out;
    test::WriteBytes(in / "steel.A00", test::VorkBytes(test::RampCounts()));
    struct Case {
        std::vector<std::string> args;
        int signal;
        const char* line;  // on standard output
    } cases[] = {
        {{"vork", "-o", out.str(), (in / "steel.A00").string()},
         SIGTERM,
         "Data conversion cancelled by the user after 1 file was written!"},
        {{"sum", "--sample", "1=" + (in / "steel.A00").string(), "-o", out.str()},
         SIGINT,
         "0 summed files written to "},
    };
    for (const Case& c : cases) {
        test::CliSession cli;
        cli::Interruption interruption;
        interruption.Request(c.signal);
        cli.environment.interruption = &interruption;
        EXPECT_EQ(cli.Run(c.args), 128 + c.signal) << c.args[0];
        EXPECT_NE(cli.out.str().find(c.line), std::string::npos) << cli.out.str();
        EXPECT_NE(cli.err.str().find("veldranox-cli: interrupted: the "), std::string::npos)
            << cli.err.str();
    }
    EXPECT_FALSE(fs::exists(out / "steel_A00.gda"));
    EXPECT_TRUE(fs::exists(out / "VELDRANOX_protocol.txt"));
}

// veldranox-cli converting a whole sample read with the wrong byte order (millions of
// protocol lines, so that it takes a while), its standard error on a pipe.
struct CliProcess {
    pid_t pid = -1;
    int errPipe = -1;

    CliProcess(const fs::path& sample, const fs::path& out) {
        int ends[2];
        EXPECT_EQ(pipe(ends), 0);
        pid = fork();
        if (pid == 0) {
            const int null = open("/dev/null", O_WRONLY);
            dup2(null, STDOUT_FILENO);
            dup2(ends[1], STDERR_FILENO);
            close(ends[0]);
            execl(VELDRANOX_CLI_PATH, VELDRANOX_CLI_PATH, "vork", "--prepared", "-o", out.c_str(),
                  (sample / "steel.A00").c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        close(ends[1]);
        errPipe = ends[0];
    }
    ~CliProcess() {
        if (pid > 0) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
        close(errPipe);
    }
    // Stops the process as soon as its first data file stands; false if none came.
    bool StopAtFirstFile(const fs::path& out) {
        const auto end = std::chrono::steady_clock::now() + 20s;
        while (!fs::exists(out / "steel_A00.gda")) {
            if (std::chrono::steady_clock::now() > end) return false;
            std::this_thread::sleep_for(100us);
        }
        return kill(pid, SIGSTOP) == 0;
    }
    // Continues the process and waits for its end.
    int ContinueAndWait() {
        kill(pid, SIGCONT);
        int status = 0;
        waitpid(pid, &status, 0);
        pid = -1;
        return status;
    }
    std::string StandardError() const {
        std::string text;
        char buffer[4096];
        for (ssize_t n; (n = read(errPipe, buffer, sizeof buffer)) > 0;) {
            text.append(buffer, static_cast<std::size_t>(n));
        }
        return text;
    }
};

TEST(Interrupt, CtrlCStopsAfterTheFilesInProgressAndWritesTheProtocol) {
    test::TempFolder in, out;
    WriteSample(in.path());
    CliProcess cli(in.path(), out.path());
    ASSERT_TRUE(cli.StopAtFirstFile(out.path()));
    kill(cli.pid, SIGINT);
    const int status = cli.ContinueAndWait();
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 130);
    const std::string err = cli.StandardError();
    EXPECT_NE(err.find("interrupted: stopping after the files in progress"), std::string::npos)
        << err;
    EXPECT_NE(err.find("the run stopped after the files in progress"), std::string::npos) << err;

    // The protocol file tells how many files were written; each of them is whole.
    const std::vector<std::string> protocol =
        test::SplitCrLf(test::ReadBytes(out / "VELDRANOX_protocol.txt"));
    auto cancelled = std::find_if(protocol.begin(), protocol.end(), [](const std::string& line) {
        return line.rfind("Data conversion cancelled by the user after ", 0) == 0;
    });
    ASSERT_NE(cancelled, protocol.end());
    std::size_t dataFiles = 0;
    for (const auto& [name, bytes] : test::FilesIn(out.path())) {
        if (name.size() < 4 || name.substr(name.size() - 4) != ".gda") continue;
        ++dataFiles;
        EXPECT_EQ(bytes.size(), 312u * 82) << name;
    }
    EXPECT_LT(dataFiles, 19u * 72);
    EXPECT_EQ(*cancelled, "Data conversion cancelled by the user after " +
                              std::to_string(dataFiles + 1) + " files were written!");
    EXPECT_EQ(protocol[protocol.size() - 2], "VELDRANOX protocol file end at");
}

TEST(Interrupt, ASecondSignalEndsTheToolAtOnce) {
#if defined(__SANITIZE_THREAD__)
    // The thread sanitizer's runtime takes every signal itself and hands it to the program's
    // handler later, so a second signal does not meet the default action the handler set.
    GTEST_SKIP() << "signals reach the tool through the thread sanitizer's runtime";
#endif
    test::TempFolder in, out;
    WriteSample(in.path());
    CliProcess cli(in.path(), out.path());
    ASSERT_TRUE(cli.StopAtFirstFile(out.path()));
    kill(cli.pid, SIGINT);
    kill(cli.pid, SIGTERM);
    const int status = cli.ContinueAndWait();
    // The threads take the two signals in either order; the one handled second ends the tool.
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_TRUE(WTERMSIG(status) == SIGINT || WTERMSIG(status) == SIGTERM) << WTERMSIG(status);
}

// Whether the kernel reports `pid` as blocked in `call` (as /proc/PID/wchan names it), waiting
// up to five seconds for it.
bool BlockedIn(pid_t pid, const std::string& call) {
    const auto end = std::chrono::steady_clock::now() + 5s;
    while (std::chrono::steady_clock::now() < end) {
        std::ifstream file("/proc/" + std::to_string(pid) + "/wchan");
        std::string wchan;
        std::getline(file, wchan);
        if (wchan.find(call) != std::string::npos) return true;
        std::this_thread::sleep_for(1ms);
    }
    return false;
}

TEST(Interrupt, AFirstSignalEndsAWaitOnInputAtOnce) {
#if defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "signals reach the tool through the thread sanitizer's runtime";
#endif
    // While the tool waits for a writer of a FIFO, or on a pipe that gives nothing, no file is
    // in progress: SIGTERM (as `timeout` sends it) or a first Ctrl+C ends it at once.
    test::TempFolder in, out;
    test::WriteBytes(in / "steel.A00", test::VorkBytes(test::RampCounts()));
    const fs::path fifo = in / "monitors";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    struct Case {
        std::string monitors;
        const char* blockedIn;  // the kernel's name of the wait
        int signal;
    } cases[] = {
        {fifo.string(), "wait_for_partner", SIGTERM},
        {"/dev/stdin", "pipe_read", SIGINT},
    };
    for (const Case& c : cases) {
        int input[2], errors[2];
        ASSERT_EQ(pipe(input), 0);
        ASSERT_EQ(pipe(errors), 0);
        const pid_t pid = fork();
        if (pid == 0) {
            dup2(input[0], STDIN_FILENO);
            dup2(errors[1], STDERR_FILENO);
            const int null = open("/dev/null", O_WRONLY);
            dup2(null, STDOUT_FILENO);
            close(input[1]);
            close(errors[0]);
            execl(VELDRANOX_CLI_PATH, VELDRANOX_CLI_PATH, "vork", "--monitors", c.monitors.c_str(),
                  "-o", out.path().c_str(), (in / "steel.A00").c_str(),
                  static_cast<char*>(nullptr));
            _exit(127);
        }
        close(input[0]);
        close(errors[1]);
        EXPECT_TRUE(BlockedIn(pid, c.blockedIn)) << c.monitors;
        kill(pid, c.signal);
        // The writer of the pipe stays: only the signal can end the wait.
        const auto end = std::chrono::steady_clock::now() + 10s;
        int status = 0;
        while (waitpid(pid, &status, WNOHANG) == 0 && std::chrono::steady_clock::now() < end) {
            std::this_thread::sleep_for(1ms);
        }
        const bool ended = waitpid(pid, &status, WNOHANG) != 0 || WIFSIGNALED(status);
        if (!ended) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
        }
        EXPECT_TRUE(ended) << c.monitors << ": still waiting after the signal";
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == c.signal) << c.monitors;
        std::string err;
        char buffer[4096];
        for (ssize_t n; (n = read(errors[0], buffer, sizeof buffer)) > 0;) {
            err.append(buffer, static_cast<std::size_t>(n));
        }
        EXPECT_NE(err.find("veldranox-cli: interrupted while waiting for input: ended at once"),
                  std::string::npos)
            << err;
        close(input[1]);
        close(errors[0]);
    }
    EXPECT_FALSE(fs::exists(out / "VELDRANOX_protocol.txt")) << "nothing was written";
}

}  // namespace
}  // namespace vdx
