// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/protocol_file_writer.h"

#include <new>

namespace vdx {

namespace {
// The settings in force stand between the start time and the folder lines.
constexpr std::size_t LinesBeforeSummary = 3;
}  // namespace

ProtocolFileWriter::ProtocolFileWriter(const std::vector<std::string>& summary)
    : BufferedLineSink("\r\n"), summary_(summary) {}

bool ProtocolFileWriter::Begin(const std::string& path) {
    return file_.Create(path);
}

void ProtocolFileWriter::PutSummary() noexcept {
    summaryPut_ = true;
    for (const std::string& line : summary_) {
        const std::string_view piece = line;
        PutLine(std::span(&piece, 1));
    }
}

void ProtocolFileWriter::TakeLine(std::span<const std::string_view> pieces) noexcept {
    if (!file_.IsOpen()) return;
    PutLine(pieces);
    if (++lines_ == LinesBeforeSummary) PutSummary();
}

void ProtocolFileWriter::TakeLines(const ProtocolLines& lines) noexcept {
    if (!file_.IsOpen()) return;
    if (lines_ < LinesBeforeSummary) {
        // The summary may have to stand between them.
        ProtocolSink::TakeLines(lines);
        return;
    }
    BufferedLineSink::TakeLines(lines);
    lines_ += lines.Count();
}

void ProtocolFileWriter::WriteOut(std::string_view bytes) noexcept {
    // After a short write (a full disk) the file cannot become whole: nothing more is tried.
    if (failed_) return;
    try {
        if (file_.Write(bytes) != bytes.size()) failed_ = true;
    } catch (const std::bad_alloc&) {
        // No memory for the system's words on a failed write.
        failed_ = true;
    }
}

bool ProtocolFileWriter::Finish() {
    if (!file_.IsOpen()) return false;
    // A protocol of fewer lines has the summary after all of them.
    if (!summaryPut_) PutSummary();
    FlushLines();
    return file_.Close() && !failed_;
}

}  // namespace vdx
