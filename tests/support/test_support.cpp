// SPDX-License-Identifier: GPL-3.0-or-later
#include "test_support.h"

#include <stdlib.h>  // setenv, unsetenv, _putenv_s

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>

#include "core/work_parts.h"

namespace vdx::test {

// Gives the suites their scratch state and their test data. TempFolder and WorkThreadLimit change
// something outside the program, the disk and the process environment, in their constructors and
// undo it in their destructors, so the effect lasts as long as the object. Files are written and
// read in binary mode, which keeps CR LF pairs and spectrum bytes exact on each platform. Texts
// and protocols are turned into vectors of lines, so that a suite can compare a whole listing in
// one check.
TempFolder::TempFolder() {
    static std::atomic<unsigned> counter{0};
    std::random_device random;
    auto base = std::filesystem::temp_directory_path();
    // create_directory returns false for a folder that already exists, and the next attempt then
    // draws a new name. Other failures, such as a missing parent, throw from the call itself and
    // end the loop at once.
    for (int attempt = 0; attempt < 100; ++attempt) {
        // The counter keeps names within one process distinct even if the random number repeats.
        auto candidate =
            base / ("vdx-test-" + std::to_string(random()) + "-" + std::to_string(counter++));
        if (std::filesystem::create_directory(candidate)) {
            path_ = candidate;
            return;
        }
    }
    throw std::runtime_error("cannot create a temporary folder");
}

namespace {
void SetEnvironment(const char* name, const std::string& value) {
#ifdef _WIN32
    ::_putenv_s(name, value.c_str());
#else
    ::setenv(name, value.c_str(), 1);
#endif
}

void UnsetEnvironment(const char* name) {
#ifdef _WIN32
    ::_putenv_s(name, "");  // an empty value removes the variable there
#else
    ::unsetenv(name);
#endif
}
}  // namespace

// The old value is copied before the variable is set, because setting it may invalidate the
// pointer getenv returned. A variable that did not exist leaves before_ empty. Nested limits must
// end in reverse order, or an inner value would be restored last.
WorkThreadLimit::WorkThreadLimit(std::size_t threads) {
    if (const char* value = std::getenv(WorkThreadsVariable)) before_ = value;
    SetEnvironment(WorkThreadsVariable, std::to_string(threads));
}

WorkThreadLimit::~WorkThreadLimit() {
    if (before_) {
        SetEnvironment(WorkThreadsVariable, *before_);
    } else {
        UnsetEnvironment(WorkThreadsVariable);
    }
}

// Errors go into an error code because a destructor must not throw. The removal is tried even when
// the walk over the entries stopped early.
TempFolder::~TempFolder() {
    std::error_code error;
    // Tests may have made parts read-only; make them writable again before removing.
    for (auto it = std::filesystem::recursive_directory_iterator(path_, error);
         !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
        std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, error);
    }
    std::filesystem::remove_all(path_, error);
}

// The count 0x1234 becomes the bytes 12 34, or 34 12 with littleEndian. Counts beyond `channels`
// are dropped, and the zero fill stands for those missing.
std::string VorkBytes(const std::vector<std::uint16_t>& counts, bool littleEndian,
                      std::size_t channels) {
    std::string bytes(channels * 2, '\0');
    for (std::size_t i = 0; i < channels && i < counts.size(); ++i) {
        auto high = static_cast<char>(counts[i] >> 8);
        auto low = static_cast<char>(counts[i] & 0xFF);
        bytes[2 * i] = littleEndian ? low : high;
        bytes[2 * i + 1] = littleEndian ? high : low;
    }
    return bytes;
}

std::vector<std::uint16_t> RampCounts(std::uint32_t step, std::uint32_t offset) {
    std::vector<std::uint16_t> counts(3100);
    for (std::uint32_t i = 0; i < counts.size(); ++i) {
        // With the default step 7 and offset 100, channel 0 holds 100 and channel 3099 holds
        // 21793. The remainder keeps larger steps within 16 bits.
        counts[i] = static_cast<std::uint16_t>((i * step + offset) % 30000);
    }
    return counts;
}

const std::vector<std::string>& DefaultVorkSummary() {
    static const std::vector<std::string> lines = {
        "Current diffractometer is:",
        "    VORK diffractometer (before 2011)",
        "    3100 channels in file",
        "    2 bytes per channel",
        "    Channel width is 64 microseconds",
        "Files to convert:",
        "    Multiple files",
        "    Detectors from A to S",
        "    Positions from 0 to 71",
        "Use single detector bank for all spectra:",
        "    NO",
        "Monitor coefficients have been read:",
        "    NO",
        "Type of datafiles:",
        "    Original spectra",
        "Normalize spectra:",
        "    NO",
        "Make protocol file:",
        "    YES",
        "Make MAUD script file:",
        "    YES",
    };
    return lines;
}

std::vector<std::string> EntryNames(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        names.push_back(PathText(entry.path().filename()));
    }
    // A directory iterator gives no fixed order, so only the sort makes the result comparable.
    std::sort(names.begin(), names.end());
    return names;
}

std::string ReadBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// Replaces an existing file. The stream closes on return, so a reader that opens the file
// afterwards finds the bytes written.
void WriteBytes(const std::filesystem::path& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// "a\r\nb\r\n" gives "a" and "b": after the last pair `start` equals the size and no empty line is
// added. A rest without a line end is kept as a line, and an empty text gives none.
std::vector<std::string> SplitCrLf(std::string_view text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find("\r\n", start);
        if (end == std::string_view::npos) {
            lines.emplace_back(text.substr(start));
            break;
        }
        lines.emplace_back(text.substr(start, end - start));
        start = end + 2;
    }
    return lines;
}

std::vector<std::string> ProtocolLines(const Protocol& protocol) {
    std::vector<std::string> lines;
    lines.reserve(protocol.LineCount());
    for (std::size_t i = 0; i < protocol.LineCount(); ++i) {
        lines.emplace_back(protocol.Line(i));
    }
    return lines;
}

std::map<std::string, std::string> FilesIn(const std::filesystem::path& folder) {
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        // Subfolders are left out, and what they contain is not visited.
        if (entry.is_regular_file()) files[entry.path().filename().string()] = ReadBytes(entry);
    }
    return files;
}

}  // namespace vdx::test
