// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <new>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "../helmi/helmi_fixtures.h"
#include "allocation_failure.h"
#include "cli/commands.h"
#include "core/run.h"
#include "core/work_parts.h"
#include "instruments/instrument_registry.h"
#include "sum/sum_inputs.h"
#include "sum/summation.h"
#include "test_support.h"
#include "vork/spectrum_file.h"

// A lack of memory at every allocation of whole runs in turn (this program's operator new
// fails on demand): once, as when a large request cannot be met, and from then on, as when
// memory is exhausted. Wherever it strikes, nothing crashes, the run stops with its message,
// every file under a final name is whole, and no temporary file is left behind.

namespace vdx {
namespace {

namespace fs = std::filesystem;
using memory::FailAllocation;
using memory::FailureMode;
using memory::StopFailingAllocations;
using Files = std::map<std::string, std::string>;

Files FilesIn(const fs::path& folder) {
    Files files;
    for (const auto& entry : fs::directory_iterator(folder)) {
        files[entry.path().filename().string()] = test::ReadBytes(entry.path());
    }
    return files;
}

void Empty(const fs::path& folder) {
    for (const auto& entry : fs::directory_iterator(folder)) fs::remove_all(entry.path());
}

// The protocol file of the protocol as it stands, with an empty summary.
std::string ProtocolFileOf(const Protocol& protocol) {
    std::string text;
    for (std::string_view piece : protocol.Text(0, protocol.LineCount())) text += piece;
    return text;
}

// Every file is the complete one of the reference run, or (the protocol file) the whole
// protocol of the stopped run; nothing else is there.
void ExpectWholeFiles(const Files& now, const Files& reference, const std::string& stopped,
                      const std::string& where) {
    for (const auto& [name, bytes] : now) {
        auto complete = reference.find(name);
        if (complete == reference.end()) {
            ADD_FAILURE() << where << ": " << name << " should not be there";
        } else if (bytes != complete->second && !(name == ProtocolFileName && bytes == stopped)) {
            ADD_FAILURE() << where << ": " << name << " is not whole";
        }
    }
}

struct Attempt {
    std::int64_t failingAllocation;
    FailureMode mode;
    std::string Where() const {
        return "allocation " + std::to_string(failingAllocation) +
               (mode == FailureMode::Once ? " failing once" : " failing from then on");
    }
};

// Runs `work` with allocation `n` failing, for n = 1, 1 + stride, ... until a run meets no
// failure; `check` looks at each attempt that met one. Expects many such attempts: a run
// that allocates nothing the program's operator new sees would test nothing.
void AtEveryAllocation(FailureMode mode, std::int64_t stride, const std::function<void()>& work,
                       const std::function<void(const Attempt&)>& check) {
    std::int64_t attempts = 0;
    for (std::int64_t n = 1;; n += stride, ++attempts) {
        FailAllocation(n, mode);
        work();
        if (!StopFailingAllocations().failed) break;
        check({n, mode});
        if (::testing::Test::HasFailure()) return;  // one attempt's findings are enough
    }
    EXPECT_GT(attempts, 20);
}

// A whole VORK run: three spectra of detector A and a missing one (so that the folder is
// listed for a file of another letter case), normalised, with script and protocol file.
struct VorkRunCase {
    test::TempFolder in, out;
    ConversionSettings settings;
    Files complete;

    VorkRunCase() {
        for (int p : {0, 1, 3}) {
            test::WriteBytes(in / VorkSpectrumFileName("steel", 0, p),
                             test::VorkBytes(test::RampCounts(3, static_cast<std::uint32_t>(p))));
        }
        (void)ApplyDiffractometerSelection(settings, DiffractometerKind::VorkBefore2011);
        settings.vork.firstDetector = settings.vork.lastDetector = "A";
        settings.vork.lastPosition = 3;
        settings.vork.normalizeSpectra = true;
        RunMemory memory;
        // Into the folder of the runs to come, whose protocol file names it.
        test::ScriptedHost host(Script(out.str()));
        const RunOutcome outcome = RunSelectedInstrument(settings, memory, {}, host);
        EXPECT_EQ(outcome.errorCount, 4);  // the missing file; counts too wide for GSAS readers
        complete = FilesIn(out.path());
        EXPECT_EQ(complete.size(), 5u);
        Empty(out.path());
    }
    test::HostScript Script(const std::string& folder) const {
        return {.dataFiles = {(in / "steel.A00").string()}, .outputFolder = folder};
    }
};

void CheckStoppedRun(FailureMode mode) {
    VorkRunCase run;
    std::optional<RunOutcome> outcome;
    RunMemory memory;
    std::optional<test::ScriptedHost> host;
    ConversionSettings settings;
    auto prepare = [&] {
        Empty(run.out.path());
        memory = RunMemory{};
        memory.protocol.Append("earlier protocol");
        host.emplace(run.Script(run.out.str()));
        settings = run.settings;
        outcome.reset();
    };
    prepare();
    AtEveryAllocation(
        mode, 1,
        [&] {
            try {
                outcome = RunSelectedInstrument(settings, memory, {}, *host);
            } catch (const std::bad_alloc&) {
                // In the host's dialogs or messages: the window or the tool says it.
            }
        },
        [&](const Attempt& attempt) {
            const std::string where = attempt.Where();
            const Files now = FilesIn(run.out.path());
            ExpectWholeFiles(now, run.complete, ProtocolFileOf(memory.protocol), where);
            // A protocol file is never a fragment: it ends with its end lines, whatever memory
            // allowed (else the earlier one stays).
            if (auto file = now.find(std::string(ProtocolFileName)); file != now.end()) {
                const auto lines = test::SplitCrLf(file->second);
                ASSERT_GE(lines.size(), 2u) << where;
                EXPECT_EQ(lines[lines.size() - 2], "VELDRANOX protocol file end at") << where;
            }
            if (outcome && outcome->failure == OutOfMemoryDuringRun) {
                EXPECT_GT(outcome->errorCount, 0) << where << ": the lack of memory is an event";
            }
            if (outcome && outcome->failure.empty()) {
                // A failure that the run could take in its stride loses nothing.
                EXPECT_EQ(now, run.complete) << where;
            } else if (outcome) {
                EXPECT_TRUE(host->messages().empty()) << where << ": no completion message";
                const auto lines = test::ProtocolLines(memory.protocol);
                if (mode == FailureMode::Once) {
                    // The protocol keeps what was gathered and is closed as usual.
                    ASSERT_GE(lines.size(), 2u) << where;
                    EXPECT_EQ(lines[lines.size() - 2], "VELDRANOX protocol file end at") << where;
                    const bool stopped =
                        std::find(lines.begin(), lines.end(), OutOfMemoryDuringRun) != lines.end();
                    EXPECT_EQ(stopped, outcome->failure == OutOfMemoryDuringRun) << where;
                }
            }
            prepare();
        });
}

TEST(OutOfMemory, AVorkRunStopsWithItsMessageAndLeavesWholeFilesOnly) {
    CheckStoppedRun(FailureMode::Once);
}

TEST(OutOfMemory, AVorkRunSurvivesMemoryThatIsGoneForGood) {
    CheckStoppedRun(FailureMode::FromThenOn);
}

TEST(OutOfMemory, JoiningProtocolsLeavesBothAsTheyWereOrJoinsThemWhole) {
    // The lines of a run's parts are joined to the run's protocol at the end of the run, when
    // memory is likeliest to be short. Wherever it runs out, both protocols must still read
    // as whole lines (a line referring to a block not moved yet read whatever lay there).
    auto fill = [](Protocol& protocol, const std::string& name, int lines) {
        for (int i = 0; i < lines; ++i) {
            protocol.Append({name, " line ", std::to_string(i), std::string(i % 900, '.')});
        }
        protocol.MarkErrorEvent(protocol.LineCount() - 1);
    };
    // Enough lines for several blocks on each side and many chunks of the line list.
    constexpr int Lines = 3000;
    Protocol whole, part;
    auto prepare = [&] {
        whole = Protocol();
        part = Protocol();
        fill(whole, "whole", Lines);
        fill(part, "part", Lines);
    };
    prepare();
    const std::string wholeText = ProtocolFileOf(whole), partText = ProtocolFileOf(part);
    for (FailureMode mode : {FailureMode::Once, FailureMode::FromThenOn}) {
        prepare();
        AtEveryAllocation(
            mode, 1,
            [&] {
                try {
                    whole.MoveLinesFrom(part);
                } catch (const std::bad_alloc&) {
                }
            },
            [&](const Attempt& attempt) {
                const bool joined = part.LineCount() == 0;
                EXPECT_EQ(ProtocolFileOf(whole), joined ? wholeText + partText : wholeText)
                    << attempt.Where();
                EXPECT_EQ(ProtocolFileOf(part), joined ? "" : partText) << attempt.Where();
                EXPECT_EQ(whole.ErrorLines().size(), joined ? 2u : 1u) << attempt.Where();
                prepare();
            });
    }
}

// An output stream into a buffer of its own, which never allocates: what the tool writes
// cannot itself be where memory runs out.
class FixedStream {
  public:
    FixedStream() : stream_(&buffer_) {}
    std::ostream& stream() { return stream_; }
    std::string text() const { return buffer_.text(); }
    void Clear() { buffer_.Clear(); }

  private:
    struct Buffer final : std::streambuf {
        Buffer() { Clear(); }
        void Clear() { setp(bytes.data(), bytes.data() + bytes.size()); }
        std::string text() const { return std::string(pbase(), pptr()); }
        std::array<char, 1 << 20> bytes;
    };
    Buffer buffer_;
    std::ostream stream_;
};

TEST(OutOfMemory, TheCommandLineToolSaysSoWithTheToolsOwnStatus) {
    VorkRunCase run;
    // On the heap, made before any allocation is made to fail: two of them would not fit the
    // stack of Windows' main thread.
    const auto out = std::make_unique<FixedStream>();
    const auto err = std::make_unique<FixedStream>();
    cli::CliEnvironment environment{out->stream(),
                                    err->stream(),
                                    [] { return std::string("10:00:00"); },
                                    [] { return std::string("01.02.2026"); },
                                    '.',
                                    false};
    int status = 0;
    const std::vector<std::string> args = {
        "vork", "--detectors", "A-A",         "--positions",
        "0-3",  "-o",          run.out.str(), run.in.str() + "/steel.A00"};
    auto prepare = [&] {
        Empty(run.out.path());
        out->Clear();
        err->Clear();
    };
    // What a run says when memory suffices: a failure that the tool takes in its stride (a
    // smaller block for the protocol) changes nothing of it.
    ASSERT_EQ(cli::RunCli(args, environment), 1);
    const std::string completeRun = err->text();
    prepare();
    AtEveryAllocation(
        FailureMode::Once, 1, [&] { status = cli::RunCli(args, environment); },
        [&](const Attempt& attempt) {
            const std::string said = err->text();
            const bool told =
                said.find("veldranox-cli: Out of memory while ") != std::string::npos ||
                said.find("veldranox-cli: standard output could not be written") !=
                    std::string::npos;
            EXPECT_EQ(status, told ? cli::ExitToolFailure : 1) << attempt.Where() << ": " << said;
            EXPECT_TRUE(told || said == completeRun) << attempt.Where() << ": " << said;
            for (const auto& [name, bytes] : FilesIn(run.out.path())) {
                EXPECT_NE(name.rfind(".veldranox-", 0), 0u) << attempt.Where() << ": " << name;
            }
            prepare();
        });
}

TEST(OutOfMemory, HelmiPartsOnSeveralThreadsStopTogether) {
    test::WorkThreadLimit threads(2);
    test::TempFolder in, out, reference;
    std::vector<std::string> chosen;
    for (int i = 0; i < 2 * static_cast<int>(ItemsPerWorkThread); ++i) {
        const fs::path file = in / ("run" + std::to_string(100 + i) + "a.dat");
        test::WriteBytes(file, test::HelmiBytes({i, -i}));
        chosen.push_back(file.string());
    }
    ConversionSettings settings;
    (void)ApplyDiffractometerSelection(settings, DiffractometerKind::Helmi);
    settings.makeProtocolFile = false;
    auto convert = [&](const fs::path& folder, RunMemory& memory) {
        ConversionSettings copy = settings;
        test::ScriptedHost host({.dataFiles = chosen, .outputFolder = folder.string()});
        return RunSelectedInstrument(copy, memory, {}, host);
    };
    RunMemory referenceMemory;
    ASSERT_EQ(convert(reference.path(), referenceMemory).errorCount, 0);
    const Files complete = FilesIn(reference.path());

    for (FailureMode mode : {FailureMode::Once, FailureMode::FromThenOn}) {
        std::optional<RunOutcome> outcome;
        RunMemory memory;
        AtEveryAllocation(
            mode, 3,
            [&] {
                try {
                    outcome = convert(out.path(), memory);
                } catch (const std::bad_alloc&) {
                    outcome.reset();
                }
            },
            [&](const Attempt& attempt) {
                const Files now = FilesIn(out.path());
                ExpectWholeFiles(now, complete, "", attempt.Where());
                if (outcome && outcome->failure.empty()) {
                    EXPECT_EQ(now, complete);
                }
                if (outcome && !outcome->failure.empty()) {
                    // Every file the parts put in place is listed, and no other.
                    EXPECT_EQ(outcome->writtenFiles.size(), now.size()) << attempt.Where();
                }
                Empty(out.path());
                memory = RunMemory{};
            });
    }
}

TEST(OutOfMemory, TheSumStopsWithItsMessageAndLeavesWholeFilesOnly) {
    test::TempFolder in, out, reference;
    for (int p : {0, 5, 70}) {
        test::WriteBytes(in / VorkSpectrumFileName("steel", 1, p), test::VorkBytes({7, 8}));
    }
    auto sum = [&](const fs::path& folder) {
        SumInputs inputs;
        (void)SelectDataFile(inputs, 1, (in / "steel.B00").string());
        SelectOutputFolder(inputs, folder.string());
        NullProgress progress;
        return SumUp(inputs, {}, {0, 0, 0}, "", progress);
    };
    // The sum's protocol names its own output folder: it is checked to be whole on its own.
    const std::string protocolName = SumProtocolFileName(DefaultSumOutputName);
    auto summedFilesIn = [&](const fs::path& folder, const std::string& where) {
        Files files = FilesIn(folder);
        if (auto protocol = files.find(protocolName); protocol != files.end()) {
            EXPECT_NE(protocol->second.find("SumSample.S71: no sample"), std::string::npos)
                << where;
            files.erase(protocol);
        }
        return files;
    };
    ASSERT_EQ(sum(reference.path()).FilesWritten(), 3);
    const Files complete = summedFilesIn(reference.path(), "reference");
    for (FailureMode mode : {FailureMode::Once, FailureMode::FromThenOn}) {
        std::optional<SumResult> result;
        AtEveryAllocation(
            mode, 37,
            [&] {
                try {
                    result = sum(out.path());
                } catch (const std::bad_alloc&) {
                    result.reset();  // while the inputs were chosen, before the sum
                }
            },
            [&](const Attempt& attempt) {
                const Files now = summedFilesIn(out.path(), attempt.Where());
                ExpectWholeFiles(now, complete, "", attempt.Where());
                if (result && result->failure.empty()) {
                    EXPECT_EQ(now, complete);
                }
                if (result && !result->failure.empty()) {
                    EXPECT_EQ(result->failure, OutOfMemoryDuringSum);
                    EXPECT_EQ(result->writtenFiles.size(), now.size()) << attempt.Where();
                }
                Empty(out.path());
            });
    }
}

}  // namespace
}  // namespace vdx
