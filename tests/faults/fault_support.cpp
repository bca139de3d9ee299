// SPDX-License-Identifier: GPL-3.0-or-later
#include "fault_support.h"

#include <grp.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <exception>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "core/numbers.h"
#include "instruments/instrument_registry.h"

namespace vdx::faults {

namespace fs = std::filesystem;

namespace {

// Runs work in a forked child and brings its result back as text through a pipe, so that giving up
// root or mounting a tmpfs happens in the child alone. RunInChild calls a preparation first, and a
// reason that GiveUpRoot or the function from PrivateTmpfs returns becomes a skip. RunConversion
// yields a RunRecord, which Serialise turns into text in the child and ParseRunRecord reads back
// in the parent. Snapshots taken before and after a run are then compared entry by entry.
constexpr uid_t Nobody = 65534;

// write may accept fewer bytes than offered, so each round goes on from `done`. A failed write
// ends the loop without a report, and the reader then sees a shortened or empty reply.
void WriteAll(int fd, const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n <= 0) return;
        done += static_cast<std::size_t>(n);
    }
}

// Reads to the end of the stream, which a pipe reaches only when every write end is closed. A read
// interrupted by a signal is tried again.
std::string ReadAll(int fd) {
    std::string bytes;
    char buffer[4096];
    for (;;) {
        ssize_t n = read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        bytes.append(buffer, static_cast<std::size_t>(n));
    }
    return bytes;
}

// The host of the fault runs: answers from its script and lets the test make a fault happen
// between the choice of the files and their reading.
class FaultHost final : public test::ScriptedHost {
  public:
    FaultHost(test::HostScript script, std::function<void()> afterChoice)
        : ScriptedHost(std::move(script)), afterChoice_(std::move(afterChoice)) {}
    std::optional<std::string> ChooseOutputFolder(const std::string& startFolder) override {
        // The hook runs before the scripted answer is given. An empty function is passed over,
        // since calling one would throw.
        if (afterChoice_) afterChoice_();
        return ScriptedHost::ChooseOutputFolder(startFolder);
    }

  private:
    std::function<void()> afterChoice_;
};

}  // namespace

ChildOutcome RunInChild(const std::function<std::optional<std::string>()>& prepare,
                        const std::function<std::string()>& work) {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) return {"child failed: no pipe", {}};
    const pid_t child = fork();
    if (child < 0) return {"child failed: no fork", {}};
    if (child == 0) {
        close(pipeEnds[0]);
        std::string reply;
        try {
            std::optional<std::string> skip = prepare ? prepare() : std::nullopt;
            // The first byte tells the parent what follows: 'S' a skip reason, 'R' a result. Work
            // that returns "" still sends "R", so an empty reply can only mean that nothing was
            // delivered.
            reply = skip ? 'S' + *skip : 'R' + work();
        } catch (const std::exception& error) {
            // The leading 'E' is the tag byte, not part of the message. The parent strips it as it
            // strips 'R', which leaves "child failed: ..." as the output.
            reply = std::string("Echild failed: ") + error.what();
        }
        WriteAll(pipeEnds[1], reply);
        close(pipeEnds[1]);
        // No exit handlers: the parent's test framework and leak checks are not the child's.
        _exit(0);
    }
    // The parent's copy of the write end has to go before the read, or ReadAll would wait forever
    // for an end of file.
    close(pipeEnds[1]);
    // Read before waiting: a reply larger than the pipe's buffer blocks the child in write until
    // someone reads, and waitpid would then never return.
    std::string reply = ReadAll(pipeEnds[0]);
    close(pipeEnds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    // A child killed by a signal, for instance by an alarm, has not exited in the sense of
    // WIFEXITED.
    if (!WIFEXITED(status) || reply.empty()) return {"child failed: it ended abnormally", {}};
    if (reply[0] == 'S') return {{}, reply.substr(1)};
    return {reply.substr(1), {}};
}

std::optional<std::string> GiveUpRoot() {
    if (geteuid() != 0) return std::nullopt;
    // The order matters: groups and gid can be changed only while the process is still root, so
    // setuid comes last.
    if (setgroups(0, nullptr) != 0 || setgid(Nobody) != 0 || setuid(Nobody) != 0) {
        return std::string("running as root, and the switch to uid 65534 failed (") +
               std::strerror(errno) + "), so file permissions would not hold";
    }
    if (geteuid() == 0) return std::string("still root after the switch to uid 65534");
    return std::nullopt;
}

std::function<std::optional<std::string>()> PrivateTmpfs(fs::path folder, int kilobytes) {
    return [folder = std::move(folder), kilobytes]() -> std::optional<std::string> {
        if (geteuid() != 0) return std::string("mounting a tmpfs needs root");
        // A new mount namespace can still share mount events with the old one. Making the whole
        // tree private keeps the tmpfs from showing up outside the child.
        if (unshare(CLONE_NEWNS) != 0 ||
            mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
            return std::string("no mount namespace of its own (") + std::strerror(errno) + ")";
        }
        const std::string options = "size=" + std::to_string(kilobytes) + "k";
        if (mount("tmpfs", folder.c_str(), "tmpfs", 0, options.c_str()) != 0) {
            return std::string("a tmpfs cannot be mounted here (") + std::strerror(errno) + ")";
        }
        return std::nullopt;
    };
}

// One value per line: count, flag, write failure, then the protocol. Two errors, no failure and
// the single line "a" give "2\n0\n\na\n". The values must hold no line breaks, or the lines after
// them shift.
std::string Serialise(const RunRecord& record) {
    std::string text = IntegerText(record.errorCount) + "\n" +
                       (record.protocolFileFailed ? "1" : "0") + "\n" + record.writeFailure + "\n";
    for (const std::string& line : record.protocol) text += line + "\n";
    return text;
}

RunRecord ParseRunRecord(const std::string& text) {
    RunRecord record;
    std::istringstream in(text);
    std::string line;
    if (!std::getline(in, line)) {
        ADD_FAILURE() << text;
        return record;
    }
    // std::stoll throws when the line does not start with a number.
    record.errorCount = std::stoll(line);
    std::getline(in, line);
    record.protocolFileFailed = line == "1";
    // An empty write failure still has its line, so the protocol starts at the fourth line in
    // either case.
    std::getline(in, record.writeFailure);
    while (std::getline(in, line)) record.protocol.push_back(line);
    return record;
}

RunRecord RunConversion(ConversionSettings settings, std::vector<std::string> dataFiles,
                        const std::string& outputFolder, const std::function<void()>& afterChoice) {
    RunMemory memory;
    memory.severalDataFiles = settings.diffractometer == DiffractometerKind::Helmi;
    FaultHost host({.dataFiles = std::move(dataFiles), .outputFolder = outputFolder}, afterChoice);
    RunOutcome outcome = RunSelectedInstrument(settings, memory, {}, host);
    return {outcome.errorCount, outcome.protocolFileFailed, test::ProtocolLines(memory.protocol),
            outcome.writeFailure};
}

Snapshot SnapshotOf(const fs::path& folder) {
    Snapshot snapshot;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder)) {
        struct stat info {};
        const std::string path = entry.path().string();
        // lstat describes a link itself, not its target. An entry that vanishes during the walk is
        // left out.
        if (lstat(path.c_str(), &info) != 0) continue;
        std::ostringstream state;
        state << std::oct << info.st_mode << std::dec << " " << info.st_size << " "
              << info.st_mtim.tv_sec << "." << info.st_mtim.tv_nsec;
        if (S_ISLNK(info.st_mode)) {
            // Content is hashed only for readable regular files of up to 65536 bytes. Opening a
            // FIFO could block, and gigabytes of a sparse file would be read for nothing; such
            // entries are compared by their metadata.
            state << " -> " << fs::read_symlink(entry.path()).string();
        } else if (S_ISREG(info.st_mode) && info.st_size <= (1 << 16) &&
                   access(path.c_str(), R_OK) == 0) {
            state << " " << std::hash<std::string>{}(test::ReadBytes(entry.path()));
        }
        // Lexically: fs::relative would name a link by its target.
        snapshot[entry.path().lexically_relative(folder).string()] = state.str();
    }
    return snapshot;
}

void ExpectUnchangedExcept(const Snapshot& before, const Snapshot& after,
                           const std::set<std::string>& mayChange) {
    // This pass finds removed and changed entries, the next one new entries. A name in `mayChange`
    // is skipped in both, so it may also vanish.
    for (const auto& [name, state] : before) {
        if (mayChange.count(name) != 0) continue;
        auto now = after.find(name);
        if (now == after.end()) {
            ADD_FAILURE() << name << " was removed";
        } else {
            EXPECT_EQ(now->second, state) << name << " was changed";
        }
    }
    for (const auto& [name, state] : after) {
        if (before.count(name) == 0 && mayChange.count(name) == 0) {
            ADD_FAILURE() << name << " was created";
        }
    }
}

void ExpectInOrder(const std::vector<std::string>& protocol,
                   const std::vector<std::string>& lines) {
    auto at = protocol.begin();
    for (const std::string& line : lines) {
        auto found = std::find(at, protocol.end(), line);
        if (found == protocol.end()) {
            std::string shown;
            for (const std::string& l : protocol) shown += l + "\n";
            ADD_FAILURE() << "missing, or out of order: \"" << line << "\"\nprotocol:\n" << shown;
            return;
        }
        // The search goes on behind the match, so a line listed twice must also stand twice in the
        // protocol.
        at = found + 1;
    }
}

void ExpectErrorsCounted(const RunRecord& record, std::int64_t errorCount) {
    EXPECT_EQ(record.errorCount, errorCount);
    // rfind with position 0 tests for a prefix, so the summary line that mentions the mark further
    // in is not counted.
    const auto marks =
        std::count_if(record.protocol.begin(), record.protocol.end(),
                      [](const std::string& line) { return line.rfind(ErrorMark, 0) == 0; });
    EXPECT_EQ(marks, errorCount) << "every error event begins with the error mark";
    ExpectInOrder(record.protocol, {"Errors encountered:  " + IntegerText(errorCount),
                                    "Look for instances of !!!ERROR!!! in protocol"});
}

void MakeSparseFile(const fs::path& path, std::uintmax_t bytes) {
    // The temporary stream is closed at the end of this statement, so the byte is in the file
    // before it is resized. The rest reads as zeros.
    std::ofstream(path, std::ios::binary).put('\x01');
    fs::resize_file(path, bytes);
}

}  // namespace vdx::faults
