// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/protocol.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <new>
#include <stdexcept>

namespace vdx {

namespace {
constexpr std::size_t BlockSize = std::size_t{1} << 20;
constexpr std::size_t SmallBlockSize = std::size_t{1} << 12;
constexpr std::string_view LineEnd = "\r\n";

// Room for `more` further elements, growing as push_back does: a run joins hundreds of chunks,
// and room of the exact size would copy the lists it has gathered once for each. Short of
// memory, the exact room may still be had.
template <typename List>
void ReserveMore(List& list, std::size_t more) {
    const std::size_t needed = list.size() + more;
    if (needed <= list.capacity()) return;
    try {
        list.reserve(std::max(needed, 2 * list.capacity()));
    } catch (const std::bad_alloc&) {
        list.reserve(needed);
    }
}
}  // namespace

void ProtocolSink::TakeLines(const ProtocolLines& lines) noexcept {
    for (std::size_t i = 0; i < lines.Count(); ++i) {
        const std::string_view line = lines.Line(i);
        TakeLine(std::span(&line, 1));
    }
}

void ProtocolLines::Grow(std::size_t bytes) {
    const std::size_t capacity = std::max(bytes, 2 * capacity_);
    auto text = std::make_unique_for_overwrite<char[]>(capacity);
    if (used_ > 0) std::memcpy(text.get(), text_.get(), used_);
    text_ = std::move(text);
    capacity_ = capacity;
}

void ProtocolLines::Clear() {
    // The room stays, for the next file's lines.
    used_ = 0;
    ends_.clear();
    longestLine_ = 0;
}

Protocol::Protocol() = default;

char* Protocol::Reserve(std::size_t bytes) {
    if (blocks_.empty() || blockUsed_.back() + bytes > lastBlockSize_) {
        // The blocks grow from a small one to BlockSize: the protocol of a chunk of a few files
        // (RunParts) holds a few lines, and its blocks become the run's. A line longer than a
        // block gets a block of its own size. The block and the room for it in both lists are
        // had first, so that running out of memory leaves the lists matching each other.
        const std::size_t next = blocks_.empty() ? SmallBlockSize : 2 * lastBlockSize_;
        std::size_t size = std::max(std::clamp(next, SmallBlockSize, BlockSize), bytes);
        std::unique_ptr<char[]> block;
        try {
            block = std::make_unique_for_overwrite<char[]>(size);
        } catch (const std::bad_alloc&) {
            // Short of memory, a small block may still be had: the last lines of a run that
            // memory ran out in (its error event, its end lines) must find room.
            size = std::max(SmallBlockSize, bytes);
            block = std::make_unique_for_overwrite<char[]>(size);
        }
        ReserveMore(blocks_, 1);
        ReserveMore(blockUsed_, 1);
        blocks_.push_back(std::move(block));
        blockUsed_.push_back(0);
        lastBlockSize_ = size;
    }
    char* at = blocks_.back().get() + blockUsed_.back();
    blockUsed_.back() += bytes;
    return at;
}

void Protocol::Append(std::string_view line) {
    Append({line});
}

void Protocol::Append(std::initializer_list<std::string_view> pieces) {
    std::size_t length = 0;
    for (std::string_view piece : pieces) length += piece.size();
    const std::size_t bytes = length + LineEnd.size();
    if (!keepLines_) {
        ++linesNotKept_;
        textSize_ += bytes;
        longestLine_ = std::max(longestLine_, length);
        PassOn(std::span(pieces.begin(), pieces.size()));
        return;
    }
    char* at = Reserve(bytes);
    LineRef ref{static_cast<std::uint32_t>(blocks_.size() - 1),
                static_cast<std::uint32_t>(blockUsed_.back() - bytes),
                static_cast<std::uint32_t>(length)};
    try {
        lines_.push_back(ref);
    } catch (...) {
        // The lines of a block must lie back to back: the room is given back.
        blockUsed_.back() -= bytes;
        throw;
    }
    for (std::string_view piece : pieces) {
        if (!piece.empty()) std::memcpy(at, piece.data(), piece.size());
        at += piece.size();
    }
    std::memcpy(at, LineEnd.data(), LineEnd.size());
    textSize_ += bytes;
    longestLine_ = std::max(longestLine_, length);
    PassOn(std::string_view(at - length, length));
}

void Protocol::AppendLines(const ProtocolLines& lines) {
    if (lines.Empty()) return;
    if (!keepLines_) {
        linesNotKept_ += lines.Count();
        textSize_ += lines.Text().size();
        longestLine_ = std::max(longestLine_, lines.LongestLine());
        PassOn(lines);
        return;
    }
    // Kept lines go in by the blockful, the lines that fit in the last block at a time: a
    // block begun for all of them would leave the room at the end of the last one unused.
    std::size_t line = 0;
    while (line < lines.Count()) {
        const std::size_t room = blocks_.empty() ? 0 : lastBlockSize_ - blockUsed_.back();
        const std::size_t start = lines.Offset(line);
        std::size_t end = line;
        while (end < lines.Count() && lines.Offset(end + 1) - start <= room) ++end;
        if (end == line) ++end;  // a new block, for this line at least
        const std::size_t bytes = lines.Offset(end) - start;
        char* at = Reserve(bytes);
        const auto block = static_cast<std::uint32_t>(blocks_.size() - 1);
        const std::size_t offset = blockUsed_.back() - bytes;
        const std::size_t linesBefore = lines_.size();
        try {
            for (std::size_t i = line; i < end; ++i) {
                lines_.push_back({block,
                                  static_cast<std::uint32_t>(offset + lines.Offset(i) - start),
                                  static_cast<std::uint32_t>(lines.Line(i).size())});
            }
        } catch (...) {
            while (lines_.size() > linesBefore) lines_.pop_back();
            blockUsed_.back() -= bytes;
            throw;
        }
        std::memcpy(at, lines.Text().data() + start, bytes);
        textSize_ += bytes;
        for (std::size_t i = line; i < end; ++i) {
            longestLine_ = std::max(longestLine_, lines.Line(i).size());
            PassOn(lines.Line(i));
        }
        line = end;
    }
}

void Protocol::MoveLinesFrom(Protocol& other) {
    if (&other == this) return;
    if (!keepLines_) {
        // Nothing to keep: the lines are passed on and go, which needs no memory.
        for (const LineRef& ref : other.lines_) PassOn(other.TextOf(ref));
        linesNotKept_ += other.LineCount();
        textSize_ += other.textSize_;
        longestLine_ = std::max(longestLine_, other.longestLine_);
        other.Clear();
        return;
    }
    const auto offset = static_cast<std::uint32_t>(LineCount());
    // Every line of a block still lies back to back with the next line of its block, so the
    // moved blocks serve Text() as they are; appending goes on in the last of them.
    const auto shift = static_cast<std::uint32_t>(blocks_.size());
    // Room in the lists first: a lack of memory must leave both protocols as they were, never
    // lines that refer to blocks not moved yet.
    ReserveMore(blocks_, other.blocks_.size());
    ReserveMore(blockUsed_, other.blockUsed_.size());
    ReserveMore(errorLines_, other.errorLines_.size());
    const std::size_t linesBefore = lines_.size();
    try {
        for (LineRef ref : other.lines_) {
            ref.block += shift;
            lines_.push_back(ref);
        }
    } catch (...) {
        while (lines_.size() > linesBefore) lines_.pop_back();
        throw;
    }
    // Nothing below allocates: the room is there.
    std::move(other.blocks_.begin(), other.blocks_.end(), std::back_inserter(blocks_));
    blockUsed_.insert(blockUsed_.end(), other.blockUsed_.begin(), other.blockUsed_.end());
    for (std::uint32_t line : other.errorLines_) errorLines_.push_back(offset + line);
    if (!other.blocks_.empty()) lastBlockSize_ = other.lastBlockSize_;
    textSize_ += other.textSize_;
    longestLine_ = std::max(longestLine_, other.longestLine_);
    other.Clear();
    if (sinkCount_ > 0) {
        for (std::size_t line = offset; line < LineCount(); ++line) PassOn(Line(line));
    }
}

void Protocol::MarkErrorEvent(std::size_t first) {
    if (!keepLines_) return;
    for (std::size_t line = first; line < LineCount(); ++line) {
        errorLines_.push_back(static_cast<std::uint32_t>(line));
    }
}

bool Protocol::IsErrorLine(std::size_t index) const {
    return std::binary_search(errorLines_.begin(), errorLines_.end(), index);
}

std::string_view Protocol::TextOf(const LineRef& ref) const {
    return {blocks_[ref.block].get() + ref.offset, ref.length};
}

std::string_view Protocol::Line(std::size_t index) const {
    return TextOf(lines_[index]);
}

std::vector<std::string_view> Protocol::Text(std::size_t first, std::size_t last) const {
    std::vector<std::string_view> pieces;
    last = std::min(last, lines_.size());
    std::size_t index = first;
    while (index < last) {
        // Lines of one block lie back to back, so each block contributes one piece.
        const LineRef& start = lines_[index];
        std::size_t end = index;
        while (end + 1 < last && lines_[end + 1].block == start.block) ++end;
        const LineRef& stop = lines_[end];
        std::size_t bytes = stop.offset + stop.length + LineEnd.size() - start.offset;
        pieces.emplace_back(blocks_[start.block].get() + start.offset, bytes);
        index = end + 1;
    }
    return pieces;
}

void Protocol::AddSink(ProtocolSink& sink) {
    if (sinkCount_ == MaxSinks)
        throw std::logic_error("a protocol passes its lines to two sinks at most");
    sinks_[sinkCount_++] = &sink;
}

void Protocol::RemoveSink(ProtocolSink& sink) {
    const auto end = sinks_.begin() + static_cast<std::ptrdiff_t>(sinkCount_);
    const auto kept = std::remove(sinks_.begin(), end, &sink);
    sinkCount_ = static_cast<std::size_t>(kept - sinks_.begin());
    std::fill(kept, end, nullptr);
}

void Protocol::KeepLines(bool keep) {
    keepLines_ = keep;
}

void Protocol::Clear() {
    linesNotKept_ = 0;
    blocks_.clear();
    blockUsed_.clear();
    lines_.clear();
    errorLines_.clear();
    textSize_ = 0;
    longestLine_ = 0;
    lastBlockSize_ = 0;
}

}  // namespace vdx
