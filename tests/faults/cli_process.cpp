// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli_process.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <stdexcept>
#include <thread>

#include "test_support.h"

namespace vdx::faults {

namespace {

// The argument vector, made before the fork: the child only calls what is safe after it.
struct Arguments {
    std::vector<std::string> texts;
    std::vector<char*> pointers;
    explicit Arguments(const std::vector<std::string>& args) : texts{VELDRANOX_CLI_PATH} {
        texts.insert(texts.end(), args.begin(), args.end());
        for (std::string& text : texts) pointers.push_back(text.data());
        pointers.push_back(nullptr);
    }
};

// `pipeSignal`: what the program inherits for SIGPIPE. A shell hands on the default action;
// some launchers (job runners, scripting languages) hand on SIG_IGN.
[[noreturn]] void Exec(Arguments& arguments, void (*pipeSignal)(int) = SIG_DFL) {
    std::signal(SIGPIPE, pipeSignal);
    std::signal(SIGXFSZ, SIG_DFL);
    ::execv(arguments.pointers[0], arguments.pointers.data());
    ::_exit(127);
}

void MoveTo(int from, int to) {
    if (from != to) {
        ::dup2(from, to);
        ::close(from);
    }
}

int WaitRetrying(pid_t process) {
    int status = 0;
    while (::waitpid(process, &status, 0) < 0 && errno == EINTR) {
    }
    return status;
}

// Waits for the process until `limit`, then kills it; `timedOut` says whether it had to.
int WaitAtMost(pid_t process, std::chrono::milliseconds limit, bool& timedOut) {
    const auto end = std::chrono::steady_clock::now() + limit;
    int status = 0;
    while (std::chrono::steady_clock::now() < end) {
        const pid_t ended = ::waitpid(process, &status, WNOHANG);
        if (ended == process) return status;
        if (ended < 0 && errno != EINTR) return status;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    timedOut = true;
    ::kill(process, SIGKILL);
    return WaitRetrying(process);
}

}  // namespace

CliExit RunCliProcess(const CliInvocation& invocation) {
    test::TempFolder streams;
    const std::string outPath = (streams / "out").string();
    const std::string errPath = (streams / "err").string();
    Arguments arguments(invocation.args);
    int input[2], closedPipe[2] = {-1, -1};
    if (::pipe(input) != 0) throw std::runtime_error("no pipe");
    if (invocation.standardOutput == StandardOutput::ClosedPipe && ::pipe(closedPipe) != 0) {
        throw std::runtime_error("no pipe");
    }
    const pid_t child = ::fork();
    if (child < 0) throw std::runtime_error("no fork");
    if (child == 0) {
        ::close(input[1]);
        MoveTo(input[0], STDIN_FILENO);
        switch (invocation.standardOutput) {
            case StandardOutput::Captured:
                MoveTo(::open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600), STDOUT_FILENO);
                break;
            case StandardOutput::FullDevice:
                MoveTo(::open("/dev/full", O_WRONLY), STDOUT_FILENO);
                break;
            case StandardOutput::ClosedPipe:
                ::close(closedPipe[0]);
                MoveTo(closedPipe[1], STDOUT_FILENO);
                break;
        }
        MoveTo(::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600), STDERR_FILENO);
        if (invocation.fileSizeLimit) {
            const rlimit limit{*invocation.fileSizeLimit, *invocation.fileSizeLimit};
            ::setrlimit(RLIMIT_FSIZE, &limit);
        }
        if (invocation.addressSpaceLimit) {
            const rlimit limit{*invocation.addressSpaceLimit, *invocation.addressSpaceLimit};
            ::setrlimit(RLIMIT_AS, &limit);
        }
        if (invocation.openFileLimit) {
            const rlimit limit{*invocation.openFileLimit, *invocation.openFileLimit};
            ::setrlimit(RLIMIT_NOFILE, &limit);
        }
        // Quiet at a closed pipe must not depend on what the program inherits.
        Exec(arguments,
             invocation.standardOutput == StandardOutput::ClosedPipe ? SIG_IGN : SIG_DFL);
    }
    // The reader of the closed pipe goes before the program writes.
    if (closedPipe[0] >= 0) ::close(closedPipe[0]);
    if (closedPipe[1] >= 0) ::close(closedPipe[1]);
    ::close(input[0]);
    // The tests' inputs are small: they fit the pipe, so this never waits for the reader; a
    // program that ends without reading them must not end the tests with SIGPIPE.
    std::signal(SIGPIPE, SIG_IGN);
    const std::string& bytes = invocation.standardInput;
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t put = ::write(input[1], bytes.data() + done, bytes.size() - done);
        if (put <= 0) break;
        done += static_cast<std::size_t>(put);
    }
    ::close(input[1]);
    CliExit exit;
    const int status = invocation.timeLimit
                           ? WaitAtMost(child, *invocation.timeLimit, exit.timedOut)
                           : WaitRetrying(child);
    exit.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    exit.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    exit.out = test::ReadBytes(outPath);
    exit.err = test::ReadBytes(errPath);
    return exit;
}

pid_t StartCliProcess(const std::vector<std::string>& args) {
    Arguments arguments(args);
    const pid_t child = ::fork();
    if (child < 0) throw std::runtime_error("no fork");
    if (child == 0) {
        const int null = ::open("/dev/null", O_RDWR);
        ::dup2(null, STDIN_FILENO);
        ::dup2(null, STDOUT_FILENO);
        ::dup2(null, STDERR_FILENO);
        Exec(arguments);
    }
    return child;
}

int WaitForProcess(pid_t process) {
    return WaitRetrying(process);
}

}  // namespace vdx::faults
