// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/run.h"
#include "core/system_paths.h"

// Helpers shared by the test suites: scratch folders, whole-file access and a run host that
// answers from a script, so no dialog ever waits.

namespace vdx::test {

// A fresh folder under the system's temporary folder, removed with everything in it.
class TempFolder {
  public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    // Names are UTF-8 texts, as the program keeps them (Windows would read them in its ANSI
    // code page otherwise).
    std::string str() const { return PathText(path_); }
    std::filesystem::path operator/(std::string_view name) const {
        return path_ / FileSystemPath(name);
    }

  private:
    std::filesystem::path path_;
};

// The bytes of a VORK spectrum file: `channels` 16-bit counts (3100 for a full file), missing
// counts 0, high-order byte first unless `littleEndian`.
std::string VorkBytes(const std::vector<std::uint16_t>& counts, bool littleEndian = false,
                      std::size_t channels = 3100);

// A spectrum whose channel i holds (i * step + offset) mod 30000.
std::vector<std::uint16_t> RampCounts(std::uint32_t step = 7, std::uint32_t offset = 100);

// The parameter summary of a fresh start with the first diffractometer selected.
const std::vector<std::string>& DefaultVorkSummary();

// The names in `folder`, sorted (the program's temporary files included).
std::vector<std::string> EntryNames(const std::filesystem::path& folder);

std::string ReadBytes(const std::filesystem::path& path);
void WriteBytes(const std::filesystem::path& path, std::string_view bytes);
// The lines of a text whose lines end in CR LF (the last one too).
std::vector<std::string> SplitCrLf(std::string_view text);
std::vector<std::string> ProtocolLines(const Protocol& protocol);
// The regular files of `folder` with their bytes, by name.
std::map<std::string, std::string> FilesIn(const std::filesystem::path& folder);

// Sets the threads of the conversions, the sum and the inspections (through the environment)
// while it lives.
class WorkThreadLimit {
  public:
    explicit WorkThreadLimit(std::size_t threads);
    ~WorkThreadLimit();
    WorkThreadLimit(const WorkThreadLimit&) = delete;
    WorkThreadLimit& operator=(const WorkThreadLimit&) = delete;

  private:
    std::optional<std::string> before_;
};

// Records what a run reported through its progress sink.
class RecordingProgress final : public ProgressSink {
  public:
    void Start(std::int64_t maximum) override {
        maximum_ = maximum;
        position_ = 0;
        ++starts_;
    }
    void Step() override {
        ++position_;
        if (cancelAt_ == position_ && cancellation_ != nullptr) cancellation_->Request();
    }
    // Requests `cancellation` when the indicator reaches `step`, as a user pressing Cancel
    // while the bar stands there would.
    void CancelAt(std::int64_t step, Cancellation& cancellation) {
        cancelAt_ = step;
        cancellation_ = &cancellation;
    }
    std::int64_t maximum() const { return maximum_; }
    std::int64_t position() const { return position_; }
    int starts() const { return starts_; }

  private:
    std::int64_t maximum_ = -1;
    std::int64_t position_ = 0;
    int starts_ = 0;
    std::int64_t cancelAt_ = -1;
    Cancellation* cancellation_ = nullptr;
};

struct HostScript {
    std::vector<std::string> dataFiles;        // empty: the data-file dialog is cancelled
    std::optional<std::string> outputFolder;   // nothing: the output dialog is cancelled
    std::optional<std::string> browsedFolder;  // answer of the test entry's folder dialog
    std::string time = "14:03:27";
    std::string date = "21.12.2011";
    char decimalSeparator = '.';
};

// A RunHost that answers every dialog from its script and records what it was asked.
class ScriptedHost : public RunHost {
  public:
    explicit ScriptedHost(HostScript script = {}) : script_(std::move(script)) {}

    HostScript& script() { return script_; }
    const std::vector<std::string>& messages() const { return messages_; }
    int dataDialogs() const { return dataDialogs_; }
    int outputDialogs() const { return outputDialogs_; }
    int browseDialogs() const { return browseDialogs_; }
    bool lastDialogAllowedSeveral() const { return lastSeveral_; }
    const std::string& lastDataStartFolder() const { return lastDataStart_; }
    RecordingProgress& progress() { return progress_; }
    // The user's Cancel: request it, or let progress().CancelAt request it part-way.
    Cancellation& cancellation() { return cancellation_; }

    std::vector<std::string> ChooseDataFiles(bool severalFiles,
                                             const std::string& startFolder) override {
        ++dataDialogs_;
        lastSeveral_ = severalFiles;
        lastDataStart_ = startFolder;
        return script_.dataFiles;
    }
    std::optional<std::string> ChooseOutputFolder(const std::string&) override {
        ++outputDialogs_;
        return script_.outputFolder;
    }
    void ShowMessage(std::string_view text) override { messages_.emplace_back(text); }
    std::optional<std::string> BrowseForFolder(std::string_view) override {
        ++browseDialogs_;
        return script_.browsedFolder;
    }
    ProgressSink& Progress() override { return progress_; }
    std::string CurrentTimeText() override { return script_.time; }
    std::string CurrentDateText() override { return script_.date; }
    char DecimalSeparator() override { return script_.decimalSeparator; }
    const Cancellation* CancelSignal() override { return &cancellation_; }

  private:
    HostScript script_;
    std::vector<std::string> messages_;
    RecordingProgress progress_;
    Cancellation cancellation_;
    int dataDialogs_ = 0;
    int outputDialogs_ = 0;
    int browseDialogs_ = 0;
    bool lastSeveral_ = false;
    std::string lastDataStart_;
};

}  // namespace vdx::test
