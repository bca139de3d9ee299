// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/files.h"

#include <cstring>
#include <utility>

#include "core/input_waits.h"
#include "core/paths.h"
#include "core/system_paths.h"

namespace vdx {

namespace {

// A file opened for reading, closed when it goes.
class InputFile {
  public:
    InputFile(const std::string& path, FileOrigin origin)
        : input_(platform::OpenInput(path, origin)) {}
    ~InputFile() {
        if (IsOpen()) platform::CloseFile(input_.file);
    }
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;

    bool IsOpen() const { return input_.file != platform::NoFile; }
    bool Regular() const { return input_.regular; }
    const std::string& Failure() const { return input_.failure; }
    bool OpenFileLimit() const { return input_.openFileLimit; }
    std::uint64_t Size() const { return input_.size; }
    std::size_t Read(void* buffer, std::size_t size) {
        // A pipe, a terminal or a device may keep the reader waiting for ever.
        const InputWait wait(!input_.regular);
        return platform::ReadInput(input_.file, buffer, size);
    }

  private:
    platform::OpenedInput input_;
};

// Pipes are read in pieces of this size.
constexpr std::size_t StreamPiece = std::size_t{1} << 16;

}  // namespace

PrefixRead ReadFilePrefix(const std::string& path, std::span<std::uint8_t> buffer,
                          FileOrigin origin) {
    PrefixRead result;
    InputFile file(path, origin);
    std::size_t got = 0;
    result.openFailure = file.Failure();
    result.openFileLimit = file.OpenFileLimit();
    if (file.IsOpen()) {
        got = file.Read(buffer.data(), buffer.size());
        result.opened = true;
        result.bytesRead = got;
        result.size = got;
        if (file.Regular()) {
            // The size is known: no read past the bytes wanted.
            result.size = file.Size();
            result.sizeMatches = got == buffer.size() && result.size == buffer.size();
        } else {
            unsigned char extra;
            result.sizeMatches = got == buffer.size() && file.Read(&extra, 1) == 0;
        }
    }
    if (got < buffer.size()) std::memset(buffer.data() + got, 0, buffer.size() - got);
    return result;
}

WholeRead ReadWholeFile(const std::string& path, std::uint64_t sizeLimit) {
    WholeRead result;
    InputFile file(path, FileOrigin::NamedByUser);
    if (!file.IsOpen()) return result;
    result.opened = true;
    if (file.Regular()) {
        result.size = file.Size();
        if (result.size > sizeLimit) {
            // Allocating a buffer of the file's size would fail or exhaust memory.
            result.tooLarge = true;
            return result;
        }
        result.bytes.resize(static_cast<std::size_t>(result.size));
        result.bytes.resize(file.Read(result.bytes.data(), result.bytes.size()));
        return result;
    }
    // A pipe or a device tells no size: it is read to its end, or until it passes the limit.
    for (;;) {
        const std::size_t at = result.bytes.size();
        result.bytes.resize(at + StreamPiece);
        const std::size_t got = file.Read(result.bytes.data() + at, StreamPiece);
        result.bytes.resize(at + got);
        result.size = result.bytes.size();
        if (result.size > sizeLimit) {
            result.tooLarge = true;
            std::string().swap(result.bytes);
            return result;
        }
        if (got < StreamPiece) return result;
    }
}

OutputFile::OutputFile(OutputFile&& other) noexcept
    : file_(std::exchange(other.file_, platform::NoFile)),
      temporaryPath_(std::move(other.temporaryPath_)),
      finalPath_(std::move(other.finalPath_)),
      failed_(other.failed_),
      folderInTheWay_(other.folderInTheWay_),
      placingFailure_(std::move(other.placingFailure_)),
      openFileLimit_(std::move(other.openFileLimit_)),
      systemFailure_(std::move(other.systemFailure_)) {}

OutputFile& OutputFile::operator=(OutputFile&& other) noexcept {
    if (this != &other) {
        Discard();
        file_ = std::exchange(other.file_, platform::NoFile);
        temporaryPath_ = std::move(other.temporaryPath_);
        finalPath_ = std::move(other.finalPath_);
        failed_ = other.failed_;
        folderInTheWay_ = other.folderInTheWay_;
        placingFailure_ = std::move(other.placingFailure_);
        openFileLimit_ = std::move(other.openFileLimit_);
        systemFailure_ = std::move(other.systemFailure_);
    }
    return *this;
}

OutputFile::~OutputFile() {
    Discard();
}

namespace {

// The temporary folders of the calling thread while an OwnTemporaryFolders lives on it.
thread_local std::vector<OwnTemporaryFolders::Made>* threadTemporaryFolders = nullptr;

// The folder in which the file for `finalPath` is begun.
std::string FolderToBeginIn(const std::string& finalPath) {
    std::string folder = FolderOf(finalPath);
    std::vector<OwnTemporaryFolders::Made>* made = threadTemporaryFolders;
    if (made == nullptr) return folder;
    for (const OwnTemporaryFolders::Made& one : *made) {
        if (one.outputFolder == folder) return one.path.empty() ? folder : one.path;
    }
    // Everything that can fail for lack of memory comes before the folder is made, so that a
    // folder made is always in the list and removed at the end.
    OwnTemporaryFolders::Made entry{folder, {}};
    made->reserve(made->size() + 1);
    entry.path = platform::CreateTemporaryFolder(folder);
    made->push_back(std::move(entry));
    return made->back().path.empty() ? folder : made->back().path;
}

}  // namespace

OwnTemporaryFolders::OwnTemporaryFolders() {
    if (threadTemporaryFolders == nullptr) {
        threadTemporaryFolders = &made_;
        active_ = true;
    }
}

OwnTemporaryFolders::~OwnTemporaryFolders() {
    if (!active_) return;
    threadTemporaryFolders = nullptr;
    for (const Made& one : made_) {
        if (!one.path.empty()) platform::RemoveTemporaryFolder(one.path);
    }
}

bool OutputFile::Create(const std::string& path) {
    Discard();
    failed_ = false;
    folderInTheWay_ = false;
    placingFailure_.clear();
    openFileLimit_.clear();
    systemFailure_.clear();
    platform::NewOutput output = platform::CreateOutput(FolderToBeginIn(path));
    if (output.file == platform::NoFile) {
        openFileLimit_ = std::move(output.openFileLimit);
        systemFailure_ = std::move(output.failure);
        return false;
    }
    file_ = output.file;
    temporaryPath_ = std::move(output.temporaryPath);
    finalPath_ = path;
    return true;
}

std::size_t OutputFile::Write(std::string_view bytes) {
    if (file_ == platform::NoFile || bytes.empty()) return 0;
    const std::size_t written = platform::WriteOutput(file_, bytes, systemFailure_);
    if (written != bytes.size()) failed_ = true;
    return written;
}

bool OutputFile::Close() {
    if (file_ == platform::NoFile) return false;
    if (!platform::CloseFile(std::exchange(file_, platform::NoFile))) failed_ = true;
    if (!failed_) {
        const platform::Placing placing =
            platform::PutInPlace(temporaryPath_, finalPath_, placingFailure_);
        if (placing == platform::Placing::Done) return true;
        folderInTheWay_ = placing == platform::Placing::FolderInTheWay;
    }
    failed_ = true;
    platform::RemoveOutput(temporaryPath_);
    return false;
}

void OutputFile::Discard() {
    if (file_ == platform::NoFile) return;
    platform::CloseFile(std::exchange(file_, platform::NoFile));
    platform::RemoveOutput(temporaryPath_);
}

WholeWrite WriteWholeFile(const std::string& path, std::string_view bytes) {
    WholeWrite result;
    OutputFile file;
    if (!file.Create(path)) return result;
    result.created = true;
    result.bytesWritten = file.Write(bytes);
    result.complete = file.Close() && result.bytesWritten == bytes.size();
    return result;
}

std::string FolderInUseMessage(std::string_view folder) {
    return "The output folder " + std::string(folder.empty() ? std::string_view(".") : folder) +
           " is in use by another run of VELDRANOX. Please wait until that run has ended, or "
           "choose another output folder!";
}

std::string FolderNotLockedMessage(std::string_view folder) {
    return "no lock could be held on the output folder " +
           std::string(folder.empty() ? std::string_view(".") : folder) +
           ": another run into it was not kept out";
}

std::string LowerAscii(std::string_view text) {
    std::string lower(text);
    for (char& c : lower) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return lower;
}

std::string UpperAscii(std::string_view text) {
    std::string upper(text);
    for (char& c : upper) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return upper;
}

std::optional<std::string> InputFinder::CaseInsensitiveMatch(std::string_view folder,
                                                             std::string_view name) {
    // Where the file system ignores case itself, the name as asked was looked for already.
    if (FileNamesIgnoreCase()) return std::nullopt;
    auto found = listings_.find(folder);
    if (found == listings_.end()) {
        std::unordered_map<std::string, std::string> listing;
        // Listed by the platform's own call: the standard library's folder iterator ends the
        // program when memory runs out while it lists.
        for (std::string& entry : platform::FolderEntryNames(std::string(folder))) {
            // Of several names that differ only in case, the smallest is taken, so that the
            // choice does not depend on the order in which the folder is listed.
            std::string folded = CaseFoldedName(entry);
            auto [slot, inserted] = listing.emplace(std::move(folded), entry);
            if (!inserted && entry < slot->second) slot->second = std::move(entry);
        }
        found = listings_.emplace(std::string(folder), std::move(listing)).first;
    }
    auto match = found->second.find(CaseFoldedName(name));
    if (match == found->second.end() || match->second == name) return std::nullopt;
    return JoinPath(folder, match->second);
}

PrefixRead InputFinder::ReadPrefix(std::string_view folder, std::string_view name,
                                   std::span<std::uint8_t> buffer, FileOrigin origin) {
    PrefixRead read = ReadFilePrefix(JoinPath(folder, name), buffer, origin);
    if (read.opened || !read.openFailure.empty()) return read;
    if (auto match = CaseInsensitiveMatch(folder, name)) {
        read = ReadFilePrefix(*match, buffer, FileOrigin::FoundByName);
        if (read.opened) read.foundName = FileNameOf(*match);
    }
    return read;
}

}  // namespace vdx
