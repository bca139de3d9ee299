// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <memory>
#include <span>
#include <string_view>

#include "core/protocol.h"

// A protocol sink that writes the lines out, each followed by its line end ("\r\n" in the
// protocol file, "\n" on standard output). The lines are gathered in a buffer of fixed size
// and handed on in large pieces, so that passing on millions of lines takes few writes and no
// memory beyond the buffer.

namespace vdx {

class BufferedLineSink : public ProtocolSink {
  public:
    BufferedLineSink(const BufferedLineSink&) = delete;
    BufferedLineSink& operator=(const BufferedLineSink&) = delete;

    void TakeLine(std::span<const std::string_view> pieces) noexcept override { PutLine(pieces); }
    void TakeLines(const ProtocolLines& lines) noexcept override;

  protected:
    // Throws std::bad_alloc when memory for the buffer is lacking.
    explicit BufferedLineSink(std::string_view lineEnd);
    ~BufferedLineSink() override = default;

    void PutLine(std::span<const std::string_view> pieces) noexcept;
    // Hands on what the buffer holds.
    void FlushLines() noexcept;
    // Where the bytes go: a file, a stream.
    virtual void WriteOut(std::string_view bytes) noexcept = 0;

  private:
    void Put(std::string_view bytes) noexcept;

    std::string_view lineEnd_;
    std::unique_ptr<char[]> buffer_;
    std::size_t used_ = 0;
};

}  // namespace vdx
