#include "core/files.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "core/paths.h"
#include "core/system_paths.h"

namespace vdx {

namespace {

std::FILE* OpenForReading(const std::string& path) {
    std::FILE* file = OpenFile(path, "rb");
    if (file != nullptr) std::setvbuf(file, nullptr, _IONBF, 0);
    return file;
}

bool IsFolder(const std::string& path) {
    std::error_code error;
    return std::filesystem::is_directory(FileSystemPath(path), error);
}

}  // namespace

PrefixRead ReadFilePrefix(const std::string& path, std::span<std::uint8_t> buffer) {
    PrefixRead result;
    std::FILE* file = OpenForReading(path);
    if (file == nullptr) {
        std::memset(buffer.data(), 0, buffer.size());
        return result;
    }
    std::size_t got = std::fread(buffer.data(), 1, buffer.size(), file);
    bool longer = false;
    if (got == buffer.size()) {
        unsigned char extra;
        longer = std::fread(&extra, 1, 1, file) == 1;
    } else if (got == 0 && std::ferror(file) && errno == EISDIR) {
        // A folder opens on Linux but is no file: treat it as one that cannot be opened.
        std::fclose(file);
        std::memset(buffer.data(), 0, buffer.size());
        return result;
    }
    std::fclose(file);
    if (got < buffer.size()) std::memset(buffer.data() + got, 0, buffer.size() - got);
    result.opened = true;
    result.bytesRead = got;
    result.sizeMatches = got == buffer.size() && !longer;
    return result;
}

WholeRead ReadWholeFile(const std::string& path, std::uint64_t sizeLimit) {
    WholeRead result;
    if (IsFolder(path)) return result;
    std::FILE* file = OpenForReading(path);
    if (file == nullptr) return result;
    result.opened = true;
    std::error_code error;
    auto size = std::filesystem::file_size(FileSystemPath(path), error);
    result.size = error ? 0 : size;
    if (result.size > sizeLimit) {
        // Allocating a buffer of the file's size would fail or exhaust memory.
        std::fclose(file);
        result.tooLarge = true;
        return result;
    }
    result.bytes.resize(static_cast<std::size_t>(result.size));
    std::size_t got = std::fread(result.bytes.data(), 1, result.bytes.size(), file);
    result.bytes.resize(got);
    std::fclose(file);
    return result;
}

OutputFile::OutputFile(OutputFile&& other) noexcept : file_(other.file_), failed_(other.failed_) {
    other.file_ = nullptr;
}

OutputFile& OutputFile::operator=(OutputFile&& other) noexcept {
    if (this != &other) {
        Close();
        file_ = other.file_;
        failed_ = other.failed_;
        other.file_ = nullptr;
    }
    return *this;
}

OutputFile::~OutputFile() {
    Close();
}

bool OutputFile::Create(const std::string& path) {
    Close();
    failed_ = false;
    file_ = OpenFile(path, "wb");  // fails for a folder too
    if (file_ == nullptr) return false;
    // Callers hand over whole files or large pieces; the stream's own buffer would only copy.
    std::setvbuf(file_, nullptr, _IONBF, 0);
    return true;
}

std::size_t OutputFile::Write(std::string_view bytes) {
    if (file_ == nullptr || bytes.empty()) return 0;
    std::size_t written = std::fwrite(bytes.data(), 1, bytes.size(), file_);
    if (written != bytes.size()) failed_ = true;
    return written;
}

bool OutputFile::Close() {
    if (file_ == nullptr) return !failed_;
    if (std::fclose(file_) != 0) failed_ = true;
    file_ = nullptr;
    return !failed_;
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
        std::error_code error;
        std::filesystem::path where =
            FileSystemPath(folder.empty() ? std::string_view(".") : folder);
        for (std::filesystem::directory_iterator it(where, error), end; !error && it != end;
             it.increment(error)) {
            std::string entry = PathText(it->path().filename());
            // Of several names that differ only in case, the smallest is taken, so that the
            // choice does not depend on the order in which the folder is listed.
            auto [slot, inserted] = listing.emplace(LowerAscii(entry), entry);
            if (!inserted && entry < slot->second) slot->second = entry;
        }
        found = listings_.emplace(std::string(folder), std::move(listing)).first;
    }
    auto match = found->second.find(LowerAscii(name));
    if (match == found->second.end() || match->second == name) return std::nullopt;
    return JoinPath(folder, match->second);
}

PrefixRead InputFinder::ReadPrefix(std::string_view folder, std::string_view name,
                                   std::span<std::uint8_t> buffer) {
    PrefixRead read = ReadFilePrefix(JoinPath(folder, name), buffer);
    if (read.opened) return read;
    if (auto match = CaseInsensitiveMatch(folder, name)) return ReadFilePrefix(*match, buffer);
    return read;
}

}  // namespace vdx
