// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A run prints its protocol as it goes. When the reader of standard output goes away in its
// middle (`veldranox-cli vork ... | head`), the system would end the tool at its next write
// (SIGPIPE), leaving the run's files undone and its protocol file unwritten. While an object of
// this class lives, such a write fails instead and the run goes on to its end; when the object
// goes and the reader has gone, the tool ends there as the write would have ended it. One file
// per system (pipe_signal_posix.cpp; pipe_signal_windows.cpp, where a closed pipe sends no
// signal and a failed write is reported as any other).

namespace vdx::cli {

class PipeSignalHeld {
  public:
    PipeSignalHeld();
    ~PipeSignalHeld();
    PipeSignalHeld(const PipeSignalHeld&) = delete;
    PipeSignalHeld& operator=(const PipeSignalHeld&) = delete;

  private:
    void (*previous_)(int) = nullptr;  // POSIX only: the action the tool had for the signal
};

}  // namespace vdx::cli
