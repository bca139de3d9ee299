// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/buffered_line_sink.h"

#include <cstring>

namespace vdx {

namespace {
// Large enough that the writes cost next to nothing beside the copying.
constexpr std::size_t BufferSize = std::size_t{1} << 18;
}  // namespace

BufferedLineSink::BufferedLineSink(std::string_view lineEnd)
    : lineEnd_(lineEnd), buffer_(std::make_unique_for_overwrite<char[]>(BufferSize)) {}

void BufferedLineSink::Put(std::string_view bytes) noexcept {
    if (bytes.size() > BufferSize - used_) FlushLines();
    if (bytes.size() > BufferSize) {
        // A line longer than the buffer goes out as it is.
        WriteOut(bytes);
        return;
    }
    if (!bytes.empty()) std::memcpy(buffer_.get() + used_, bytes.data(), bytes.size());
    used_ += bytes.size();
}

void BufferedLineSink::PutLine(std::span<const std::string_view> pieces) noexcept {
    std::size_t bytes = lineEnd_.size();
    for (std::string_view piece : pieces) bytes += piece.size();
    if (bytes <= BufferSize - used_) {
        // Nearly every line: room for all of it, checked once.
        char* at = buffer_.get() + used_;
        for (std::string_view piece : pieces) {
            if (!piece.empty()) std::memcpy(at, piece.data(), piece.size());
            at += piece.size();
        }
        std::memcpy(at, lineEnd_.data(), lineEnd_.size());
        used_ += bytes;
        return;
    }
    for (std::string_view piece : pieces) Put(piece);
    Put(lineEnd_);
}

void BufferedLineSink::TakeLines(const ProtocolLines& lines) noexcept {
    // The lines' text ends each line with CR LF: with the same line end it goes in whole.
    if (lineEnd_ == "\r\n") {
        Put(lines.Text());
        return;
    }
    for (std::size_t i = 0; i < lines.Count(); ++i) {
        const std::string_view line = lines.Line(i);
        const std::size_t bytes = line.size() + lineEnd_.size();
        if (bytes > BufferSize - used_) {
            PutLine(std::span(&line, 1));
            continue;
        }
        char* at = buffer_.get() + used_;
        std::memcpy(at, line.data(), line.size());
        std::memcpy(at + line.size(), lineEnd_.data(), lineEnd_.size());
        used_ += bytes;
    }
}

void BufferedLineSink::FlushLines() noexcept {
    if (used_ == 0) return;
    WriteOut({buffer_.get(), used_});
    used_ = 0;
}

}  // namespace vdx
