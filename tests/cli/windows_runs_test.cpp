// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <future>
#include <string>
#include <vector>

#include "../helmi/helmi_fixtures.h"
#include "cli/interruption.h"
#include "cli_session.h"
#include "core/system_paths.h"
#include "test_support.h"
#include "windows_test_files.h"

// The command-line tool on Windows (under wine in the Windows build's tests), where the
// inputs and outputs of a run meet through Windows names: letter case folded for the whole of
// Unicode, the "\\?\" and "\\.\" forms, named pipes, missing drives, files that other
// programs hold open, and the console's control events.

namespace vdx {
namespace {

namespace fs = std::filesystem;
using test::TempFolder;

struct CliRun {
    int status = -1;
    std::string out;
    std::string err;
};

CliRun RunCommand(const std::vector<std::string>& args) {
    test::CliSession session;
    CliRun run;
    run.status = session.Run(args);
    run.out = session.out.str();
    run.err = session.err.str();
    return run;
}

bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// A path of UTF-8 names below `folder` (fs::path takes a narrow text in the ANSI code page).
fs::path Below(const fs::path& folder, std::string_view names) {
    return folder / FileSystemPath(names);
}

const std::string Spectrum = test::VorkBytes(test::RampCounts());

void WriteSpectra(const fs::path& folder, const std::string& sample,
                  std::initializer_list<const char*> extensions) {
    fs::create_directories(folder);
    for (const char* extension : extensions) {
        test::WriteBytes(Below(folder, sample + "." + extension), Spectrum);
    }
}

// "\\?\" before an absolute path.
std::string LongForm(const fs::path& path) {
    return "\\\\?\\" + PathText(path);
}

TEST(WindowsRuns, ASumUnderAnotherCaseOfASamplesNameIsRefused) {
    // Windows folds the case of every letter, not only of A to Z: the sum would replace the
    // spectra it reads.
    TempFolder root;
    struct Case {
        const char* folder;
        const char* sample;
        std::vector<std::string> output;  // options that name the output
    } cases[] = {
        {"Stahl", "St\xC3\xA4hl", {"--name", "ST\xC3\x84HL"}},  // Stähl, STÄHL
        {"\xC3\x9C"
         "ber",
         "steel",
         {"-o",
          PathText(root / "\xC3\xBC"
                          "ber"),  // Über, über
          "--name", "steel"}},
    };
    for (const Case& c : cases) {
        const fs::path folder = root / c.folder;
        WriteSpectra(folder, c.sample, {"A00", "A01"});
        std::vector<std::string> args = {
            "sum", "--sample", "1=" + PathText(Below(folder, std::string(c.sample) + ".A00"))};
        args.insert(args.end(), c.output.begin(), c.output.end());
        const CliRun run = RunCommand(args);
        EXPECT_EQ(run.status, 2) << c.folder;
        EXPECT_TRUE(Contains(run.err, "are those of sample No.1")) << run.err;
        EXPECT_EQ(test::ReadBytes(Below(folder, std::string(c.sample) + ".A01")), Spectrum);
        EXPECT_EQ(test::EntryNames(folder).size(), 2u) << c.folder;
    }
}

TEST(WindowsRuns, ASumIntoTheSamplesFolderUnderAnotherSpellingIsRefused) {
    // The folders are compared by identity (volume serial number and file index), which every
    // spelling shares. (Wine makes no 8.3 names and follows no links that a Windows program
    // makes; the POSIX tests show links and second mounts.)
    TempFolder root;
    const fs::path folder = root / "sample";
    WriteSpectra(folder, "steel", {"A00", "A01"});
    std::vector<std::string> spellings = {"\\\\.\\" + PathText(folder),
                                          PathText(folder) + "\\..\\sample\\."};
    // Under wine the same folder is on a second drive: Z:, which is the root of the Linux
    // file system, holds wine's C: as a folder.
    using UnixName = char*(CDECL*)(const wchar_t*);
    if (const auto unixName = reinterpret_cast<UnixName>(reinterpret_cast<void (*)()>(
            GetProcAddress(GetModuleHandleW(L"kernel32"), "wine_get_unix_file_name")))) {
        if (char* name = unixName(folder.c_str())) {
            std::string onZ = "Z:" + std::string(name);
            std::replace(onZ.begin(), onZ.end(), '/', '\\');
            spellings.push_back(onZ);
            HeapFree(GetProcessHeap(), 0, name);
        }
    }
    for (const std::string& output : spellings) {
        const CliRun run = RunCommand({"sum", "--sample", "1=" + PathText(folder / "steel.A00"),
                                       "-o", output, "--name", "STEEL"});
        EXPECT_EQ(run.status, 2) << output;
        EXPECT_TRUE(Contains(run.err, "are those of sample No.1")) << output << ": " << run.err;
    }
    EXPECT_EQ(test::ReadBytes(folder / "steel.A01"), Spectrum);
}

TEST(WindowsRuns, HelmiFilesWhoseDataFilesDifferInCaseOnlyAreNotBothWritten) {
    TempFolder root, out;
    const std::string upper = PathText(root /
                                       "x\\\xC3\x9C"
                                       "bunga.dat");  // x\Übunga.dat
    const std::string lower = PathText(root /
                                       "y\\\xC3\xBC"
                                       "bunga.dat");  // y\übunga.dat
    fs::create_directories(root / "x");
    fs::create_directories(root / "y");
    test::WriteBytes(FileSystemPath(upper), test::HelmiBytes({5}));
    test::WriteBytes(FileSystemPath(lower), test::HelmiBytes({7}));
    const CliRun run = RunCommand({"helmi", "-o", out.str(), upper, lower});
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(
        Contains(run.out, "is made from " + upper + " already: " + lower + " is not converted"))
        << run.out;
    EXPECT_TRUE(Contains(run.err, "1 data file written")) << run.err;
    EXPECT_EQ(test::EntryNames(out.path()), (std::vector<std::string>{"VELDRANOX_protocol.txt",
                                                                      "\xC3\x9C"
                                                                      "bunga_dat.gda"}));
}

TEST(WindowsRuns, OutputsAreNamedAfterTheSpectrumFileAsTheDiskHasIt) {
    // As on Linux, where "STEEL.a00" is looked up under the other case.
    TempFolder in, out;
    WriteSpectra(in.path(), "steel", {"A00", "A01"});
    const CliRun run = RunCommand({"vork", "-o", out.str(), (in / "STEEL.a00").string()});
    EXPECT_EQ(run.status, 1) << run.err;  // the other 1366 spectra are missing
    EXPECT_EQ(test::EntryNames(out.path()),
              (std::vector<std::string>{"VELDRANOX_protocol.txt", "steel_A00.gda", "steel_A01.gda",
                                        "steel_MAUD_script.cif"}));
}

// A folder that only the "\\?\" form reaches, removed through it with its files (the standard
// library's functions, which resolve the path, would reach another folder or none).
class LongFormFolder {
  public:
    explicit LongFormFolder(std::string path) : path_(std::move(path)) {
        made_ = CreateDirectoryW(FileSystemPath(path_).c_str(), nullptr) != 0;
    }
    ~LongFormFolder() {
        WIN32_FIND_DATAW entry{};
        const HANDLE listing = FindFirstFileW(FileSystemPath(path_ + "\\*").c_str(), &entry);
        if (listing != INVALID_HANDLE_VALUE) {
            do {
                DeleteFileW(FileSystemPath(path_ + "\\" + PathText(entry.cFileName)).c_str());
            } while (FindNextFileW(listing, &entry));
            FindClose(listing);
        }
        RemoveDirectoryW(FileSystemPath(path_).c_str());
    }
    LongFormFolder(const LongFormFolder&) = delete;
    LongFormFolder& operator=(const LongFormFolder&) = delete;

    bool Made() const { return made_; }
    std::string operator/(std::string_view name) const { return path_ + "\\" + std::string(name); }

  private:
    std::string path_;
    bool made_ = false;
};

TEST(WindowsRuns, LongFormPathsNameWhatTheyNameAsGiven) {
    // "\\?\...\m.\" is a folder of its own, which "m\" is not. (A volume named by its GUID,
    // "\\?\Volume{...}\", which wine does not open files on, is kept as given likewise: see
    // SystemPaths.TheLongFormIsKeptAsGiven.)
    TempFolder root;
    const LongFormFolder dotted(LongForm(root.path() / "m."));
    ASSERT_TRUE(dotted.Made());
    fs::create_directories(root / "m");
    test::WriteBytes(FileSystemPath(dotted / "steel.A00"), Spectrum);
    test::WriteBytes(root / "m" / "steel.A00", test::VorkBytes({1, 2, 3}));
    const std::string data = dotted / "steel.A00";

    CliRun run = RunCommand({"vork", "--single", data});
    EXPECT_EQ(run.status, 0) << run.err << run.out;
    EXPECT_TRUE(fs::exists(FileSystemPath(dotted / "steel_A00.gda")));
    EXPECT_EQ(test::EntryNames(root / "m"), std::vector<std::string>{"steel.A00"});

    run = RunCommand({"vork", "--single", "-o", LongForm(root / "made" / "deeper"), data});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(fs::exists(root / "made" / "deeper" / "steel_A00.gda"));
}

TEST(WindowsRuns, ANamedPipeGivesTheMonitorCounts) {
    TempFolder in, out;
    WriteSpectra(in.path(), "steel", {"A00", "A01"});
    test::ServedPipe pipe("\\\\.\\pipe\\veldranox-test-monitor-counts", "x 100 $00 x 50 $01\r\n");
    ASSERT_TRUE(pipe.Serves());
    const CliRun run =
        RunCommand({"vork", "--monitors", pipe.path(), "--detectors", "A-A", "--positions", "0-1",
                    "-o", out.str(), (in / "steel.A00").string()});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(Contains(run.out, "Sample position: 01\nMonitor counts: 50\n")) << run.out;
}

TEST(WindowsRuns, AMissingDriveIsToldAsSuch) {
    const DWORD drives = GetLogicalDrives();
    char letter = 'Q';
    for (char c = 'Z'; c >= 'D'; --c) {
        if ((drives & (DWORD{1} << (c - 'A'))) == 0) letter = c;
    }
    ASSERT_EQ(drives & (DWORD{1} << (letter - 'A')), 0u);
    const std::string drive = std::string(1, letter) + ":";
    TempFolder in;
    WriteSpectra(in.path(), "steel", {"A00"});
    struct Case {
        std::vector<std::string> args;
        std::string message;
    } cases[] = {
        {{"vork", drive + "\\data\\steel.A00"},
         "data file '" + drive + "\\data\\steel.A00' does not exist: there is no drive " + drive},
        {{"vork", "-o", drive + "\\out", (in / "steel.A00").string()},
         "the output folder " + drive + "\\out cannot be created: there is no drive " + drive},
        {{"sum", "--sample", "1=" + (in / "steel.A00").string(), "-o", drive + "\\out"},
         "the output folder " + drive + "\\out cannot be created: there is no drive " + drive},
    };
    for (const Case& c : cases) {
        const CliRun run = RunCommand(c.args);
        EXPECT_EQ(run.status, 2) << c.args[1];
        EXPECT_TRUE(Contains(run.err, c.message)) << run.err;
    }
}

TEST(WindowsRuns, AnInputThatAnotherProgramHoldsIsToldAsSuch) {
    TempFolder in, out, summed;
    WriteSpectra(in.path(), "steel", {"A00", "A01"});
    const test::HeldFile held(in / "steel.A01", false);
    ASSERT_TRUE(held.Holds());

    CliRun run = RunCommand({"vork", "--detectors", "A-A", "--positions", "0-1", "-o", out.str(),
                             (in / "steel.A00").string()});
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(Contains(run.out, "   steel.A01\n   !!!ERROR!!!=File cannot be read: ")) << run.out;
    EXPECT_FALSE(Contains(run.out, "File not found!")) << run.out;
    EXPECT_FALSE(Contains(test::ReadBytes(out / "steel_MAUD_script.cif"), "steel_A01.gda"));

    // The sum of position 01 would lack the held file's counts: it is not written.
    run = RunCommand({"sum", "--sample", "1=" + (in / "steel.A00").string(), "-o", summed.str()});
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(Contains(run.err, "could not read " + (in / "steel.A01").string() + ": "))
        << run.err;
    EXPECT_TRUE(fs::exists(summed / "SumSample.A00"));
    EXPECT_FALSE(fs::exists(summed / "SumSample.A01"));
}

TEST(WindowsRuns, AnOutputThatCannotBePutInPlaceIsNotInTheScript) {
    // MAUD holds the data file of an earlier conversion open: the new one cannot replace it.
    TempFolder in, out;
    WriteSpectra(in.path(), "steel", {"A00", "A01"});
    test::WriteBytes(out / "steel_A00.gda", "earlier");
    const test::HeldFile held(out / "steel_A00.gda", true);
    ASSERT_TRUE(held.Holds());
    const CliRun run = RunCommand({"vork", "--detectors", "A-A", "--positions", "0-1", "-o",
                                   out.str(), (in / "steel.A00").string()});
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(Contains(run.out, "   !!!ERROR!!!\nCould not put the data file in place: "))
        << run.out;
    EXPECT_FALSE(Contains(run.out, "Could not write the whole data file")) << run.out;
    const std::string script = test::ReadBytes(out / "steel_MAUD_script.cif");
    EXPECT_FALSE(Contains(script, "steel_A00.gda")) << script;
    EXPECT_TRUE(Contains(script, "steel_A01.gda")) << script;
    EXPECT_EQ(test::ReadBytes(out / "steel_A00.gda"), "earlier");
}

TEST(WindowsRuns, TheConsolesControlEventsStopTheRunAsCtrlCDoes) {
    // The handler itself, called as the system calls it (wine sends no logoff and no close of
    // a console window to a test).
    using namespace std::chrono_literals;
    {
        cli::Interruption interruption;
        const cli::InterruptHandlers handlers(interruption);
        EXPECT_FALSE(cli::OnConsoleEvent(CTRL_C_EVENT)) << "left to the C library's SIGINT";
        EXPECT_FALSE(interruption.Requested());
        EXPECT_TRUE(cli::OnConsoleEvent(CTRL_BREAK_EVENT));
        EXPECT_TRUE(interruption.cancellation.Requested());
        EXPECT_EQ(interruption.ExitStatus(), 130);
    }
    for (DWORD event : {CTRL_CLOSE_EVENT, CTRL_LOGOFF_EVENT, CTRL_SHUTDOWN_EVENT}) {
        cli::Interruption interruption;
        auto handlers = std::make_unique<cli::InterruptHandlers>(interruption);
        // Windows ends the program when the handler returns: it holds on until the run ends.
        std::future<bool> handled = std::async(std::launch::async, cli::OnConsoleEvent, event);
        EXPECT_EQ(handled.wait_for(200ms), std::future_status::timeout) << event;
        EXPECT_TRUE(interruption.cancellation.Requested()) << event;
        EXPECT_EQ(interruption.ExitStatus(), 143) << event;
        handlers.reset();
        EXPECT_TRUE(handled.get()) << event;
    }
}

}  // namespace
}  // namespace vdx
