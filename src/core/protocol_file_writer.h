// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/buffered_line_sink.h"
#include "core/files.h"

// The protocol file of a run, written as the run's protocol passes its lines on: the
// protocol's first three lines (the start line, the time line, an empty line), then the
// parameter summary, then the rest, every line ended by CR LF. It is an output file like any
// other (OutputFile): it stands under its name only once Finish() found it whole, and until
// then, or for good when the run could not close its protocol, the earlier file stays.

namespace vdx {

class ProtocolFileWriter final : public BufferedLineSink {
  public:
    // `summary` must live as long as the writer. Throws std::bad_alloc when memory for the
    // buffer is lacking.
    explicit ProtocolFileWriter(const std::vector<std::string>& summary);

    // Begins the file that is to stand at `path`; false when it cannot be created. Lines taken
    // before, or after a false, are dropped.
    [[nodiscard]] bool Begin(const std::string& path);
    void TakeLine(std::span<const std::string_view> pieces) noexcept override;
    void TakeLines(const ProtocolLines& lines) noexcept override;
    // Puts the file in place; returns whether it now stands there with every line.
    [[nodiscard]] bool Finish();
    // Removes the file unwritten; the name keeps the earlier file.
    void Discard() { file_.Discard(); }

  private:
    void PutSummary() noexcept;
    void WriteOut(std::string_view bytes) noexcept override;

    const std::vector<std::string>& summary_;
    OutputFile file_;
    std::size_t lines_ = 0;
    bool summaryPut_ = false;
    bool failed_ = false;
};

}  // namespace vdx
