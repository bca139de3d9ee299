#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>

// File access for the readers and writers: whole reads of small input files, one write per
// output file, and the case-insensitive fallback lookup of instrument files.

namespace vdx {

struct PrefixRead {
    bool opened = false;        // the file exists, is not a folder and could be opened
    std::size_t bytesRead = 0;  // bytes delivered into the buffer, at most its size
    bool sizeMatches = false;   // the file holds exactly as many bytes as the buffer
};

// Opens `path` for reading and reads at most `buffer.size()` bytes from its start; bytes the
// file does not supply are set to 0. Reads one byte further to learn whether the file is
// longer, so the size is known without a separate query.
[[nodiscard]] PrefixRead ReadFilePrefix(const std::string& path, std::span<std::uint8_t> buffer);

struct WholeRead {
    bool opened = false;
    bool tooLarge = false;   // opened, but larger than the limit: nothing was read
    std::uint64_t size = 0;  // the file's size when it was opened
    std::string bytes;       // what the read delivered
};

// The largest text input file (VORK protocol file, HELMI script, detector coefficients file)
// that is read into memory: far above any real one, and small enough to be held without
// exhausting memory. A larger file is most likely not the file the user meant.
inline constexpr std::uint64_t WholeFileLimit = std::uint64_t{256} << 20;  // 256 MiB

// Opens `path` (an existing file, not a folder) and reads it whole. A file larger than
// `sizeLimit` is opened but not read: tooLarge is set and bytes stays empty.
[[nodiscard]] WholeRead ReadWholeFile(const std::string& path,
                                      std::uint64_t sizeLimit = WholeFileLimit);

// An output file, created (or replaced) when it is opened and written with few large writes.
class OutputFile {
  public:
    OutputFile() = default;
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;
    OutputFile(OutputFile&& other) noexcept;
    OutputFile& operator=(OutputFile&& other) noexcept;
    ~OutputFile();

    // Creates or replaces the file. Returns false when it cannot be created.
    [[nodiscard]] bool Create(const std::string& path);
    bool IsOpen() const { return file_ != nullptr; }

    // Writes the bytes and returns how many of them reached the file.
    std::size_t Write(std::string_view bytes);
    // Closes the file; returns false when a write or the close failed, so that a full disk
    // is noticed even when the last bytes were only buffered.
    bool Close();
    bool Failed() const { return failed_; }

  private:
    std::FILE* file_ = nullptr;
    bool failed_ = false;
};

// Writes `bytes` to a new or replaced file in one write. Returns the number of bytes that
// reached the file and whether everything did.
struct WholeWrite {
    bool created = false;
    std::size_t bytesWritten = 0;
    bool complete = false;
};
[[nodiscard]] WholeWrite WriteWholeFile(const std::string& path, std::string_view bytes);

// Finds instrument files whose names differ in letter case from the name asked for. The
// instruments' files were made on file systems that ignore case, so "steel.a00" must be found
// when "steel.A00" is asked for. Each folder is listed at most once per finder.
class InputFinder {
  public:
    // Reads `name` in `folder` as ReadFilePrefix does; when no file of exactly that name can
    // be opened, a file whose name matches ignoring ASCII case is read instead.
    [[nodiscard]] PrefixRead ReadPrefix(std::string_view folder, std::string_view name,
                                        std::span<std::uint8_t> buffer);
    // The path of a file in `folder` whose name equals `name` ignoring ASCII case but differs
    // from it, if there is one.
    std::optional<std::string> CaseInsensitiveMatch(std::string_view folder, std::string_view name);

  private:
    std::map<std::string, std::unordered_map<std::string, std::string>, std::less<>> listings_;
};

std::string LowerAscii(std::string_view text);
std::string UpperAscii(std::string_view text);

}  // namespace vdx
