// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <deque>
#include <initializer_list>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// The protocol of a run: an ordered list of text lines, appended to and read by index.
//
// A run read with the wrong byte order writes millions of lines, so the lines are not kept as
// separate strings: they stand in large text blocks, each line followed by CR LF as in the
// protocol file, with one offset per line. Appending never moves earlier text (a block that is
// full is left as it is and a new one begun), so the memory held stays close to the text size
// and joining a part's lines moves its blocks without copying them. When memory is short, smaller
// blocks are begun, so that a run's last lines still find room. The lines of error events are
// listed by index as they are reported.
//
// A protocol also passes its lines on as they come (to the protocol file, to standard
// output), and need not keep them then: the command line's memory stays the same however many
// lines a run writes.

namespace vdx {

// Lines gathered to be appended to a protocol at once (Protocol::AppendLines): a file read in
// the wrong byte order reports thousands of lines, which pass on far faster as one text than
// line by line. The text holds each line followed by CR LF, as in the protocol file.
class ProtocolLines {
  public:
    // Adds one line; the pieces are joined without separators. Written out here, so that
    // the pieces of a line that comes by the million are copied with their sizes known.
    void Add(std::initializer_list<std::string_view> pieces) {
        std::size_t length = 0;
        for (std::string_view piece : pieces) length += piece.size();
        const std::size_t bytes = length + LineEndSize;
        if (used_ + bytes > capacity_) Grow(used_ + bytes);
        ends_.push_back(used_ + bytes);
        char* at = text_.get() + used_;
        for (std::string_view piece : pieces) {
            if (!piece.empty()) std::memcpy(at, piece.data(), piece.size());
            at += piece.size();
        }
        at[0] = '\r';
        at[1] = '\n';
        used_ += bytes;
        if (length > longestLine_) longestLine_ = length;
    }
    void Clear();

    std::size_t Count() const { return ends_.size(); }
    bool Empty() const { return ends_.empty(); }
    // All lines with their CR LF ends.
    std::string_view Text() const { return {text_.get(), used_}; }
    // Where line `index` begins in Text(); Offset(Count()) is the size of the text.
    std::size_t Offset(std::size_t index) const { return index == 0 ? 0 : ends_[index - 1]; }
    // Line `index` without its line end.
    std::string_view Line(std::size_t index) const {
        const std::size_t start = Offset(index);
        return {text_.get() + start, ends_[index] - LineEndSize - start};
    }
    std::size_t LongestLine() const { return longestLine_; }

  private:
    static constexpr std::size_t LineEndSize = 2;  // CR LF
    // Room for `bytes` in all.
    void Grow(std::size_t bytes);
    // The text is written over as it grows, never set to zero first: a std::string would.
    std::unique_ptr<char[]> text_;
    std::size_t used_ = 0;
    std::size_t capacity_ = 0;
    std::vector<std::size_t> ends_;  // where each line ends, after its CR LF
    std::size_t longestLine_ = 0;
};

// Where a protocol passes its lines on (Protocol::AddSink): each line once, in the protocol's
// order, without its line end, on the thread that appends it. A sink never throws, so that what
// it was given and what the protocol holds never differ.
class ProtocolSink {
  public:
    virtual ~ProtocolSink() = default;
    // One line, the pieces joined without separators.
    virtual void TakeLine(std::span<const std::string_view> pieces) noexcept = 0;
    // Several lines at once, as one line each would be taken.
    virtual void TakeLines(const ProtocolLines& lines) noexcept;
};

class Protocol {
  public:
    Protocol();

    // Appends one line; the pieces are joined without separators.
    void Append(std::string_view line);
    void Append(std::initializer_list<std::string_view> pieces);
    void AppendEmpty() { Append(std::string_view{}); }
    // Appends `lines` in their order, as Append would one by one.
    void AppendLines(const ProtocolLines& lines);
    // Appends every line of `other` (which keeps its lines), in order, and leaves `other`
    // empty. The text is not copied: `other`'s blocks become this protocol's. When memory runs out
    // (std::bad_alloc), both protocols stay as they were.
    void MoveLinesFrom(Protocol& other);

    std::size_t LineCount() const { return linesNotKept_ + lines_.size(); }
    // Line `index` without its line end.
    std::string_view Line(std::size_t index) const;

    // Lines [first, last) as CR LF text pieces, in order, for writing them out unchanged.
    std::vector<std::string_view> Text(std::size_t first, std::size_t last) const;
    // All bytes of all lines with their CR LF ends.
    std::size_t TextSize() const { return textSize_; }
    // The length of the longest line, without its line end.
    std::size_t LongestLine() const { return longestLine_; }

    // Marks the lines from `first` to the last as the lines of one error event, so that a
    // view can find them without reading the text: an event's explanation lines carry no
    // mark of their own.
    void MarkErrorEvent(std::size_t first);
    // The indices of the lines of error events, ascending.
    const std::vector<std::uint32_t>& ErrorLines() const { return errorLines_; }
    bool IsErrorLine(std::size_t index) const;

    // Every line appended or joined from now on is passed on to `sink` too, until RemoveSink.
    // A protocol has room for MaxSinks sinks (the protocol file and standard output).
    static constexpr std::size_t MaxSinks = 2;
    void AddSink(ProtocolSink& sink);
    void RemoveSink(ProtocolSink& sink);
    // Whether the lines are kept (they are unless told otherwise). A protocol that only passes
    // them on counts them (LineCount, TextSize, LongestLine) but keeps none: Line(), Text() and
    // ErrorLines() have nothing to give then. Set while the protocol is empty.
    void KeepLines(bool keep);

    // Empties the protocol; its sinks and whether it keeps its lines stay as they were.
    void Clear();

  private:
    struct LineRef {
        std::uint32_t block;
        std::uint32_t offset;
        std::uint32_t length;  // without CR LF
    };
    char* Reserve(std::size_t bytes);
    std::string_view TextOf(const LineRef& ref) const;
    void PassOn(std::span<const std::string_view> pieces) noexcept {
        for (std::size_t i = 0; i < sinkCount_; ++i) sinks_[i]->TakeLine(pieces);
    }
    void PassOn(std::string_view line) noexcept { PassOn(std::span(&line, 1)); }
    void PassOn(const ProtocolLines& lines) noexcept {
        for (std::size_t i = 0; i < sinkCount_; ++i) sinks_[i]->TakeLines(lines);
    }

    std::vector<std::unique_ptr<char[]>> blocks_;
    std::vector<std::size_t> blockUsed_;
    std::deque<LineRef> lines_;  // grows without copying, unlike a vector
    std::vector<std::uint32_t> errorLines_;
    std::size_t lastBlockSize_ = 0;  // the size of the last block, the one appended to
    std::size_t textSize_ = 0;
    std::size_t longestLine_ = 0;
    bool keepLines_ = true;
    std::size_t linesNotKept_ = 0;
    std::array<ProtocolSink*, MaxSinks> sinks_{};
    std::size_t sinkCount_ = 0;
};

// Passes a protocol's lines on to a sink while it lives (Protocol::AddSink); a null sink
// passes nothing.
class PassingLinesOn {
  public:
    PassingLinesOn(Protocol& protocol, ProtocolSink* sink) : protocol_(protocol), sink_(sink) {
        if (sink_ != nullptr) protocol_.AddSink(*sink_);
    }
    ~PassingLinesOn() {
        if (sink_ != nullptr) protocol_.RemoveSink(*sink_);
    }
    PassingLinesOn(const PassingLinesOn&) = delete;
    PassingLinesOn& operator=(const PassingLinesOn&) = delete;

  private:
    Protocol& protocol_;
    ProtocolSink* sink_;
};

}  // namespace vdx
