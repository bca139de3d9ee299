// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <csignal>

// A run prints its protocol as it goes. When the reader of standard output goes away in its
// middle (`veldranox-cli vork ... | head`), the system would end the tool at its next write
// (SIGPIPE), leaving the run's files undone and its protocol file unwritten. While an object of
// this class lives, such a write fails instead and the run goes on to its end; when the object
// goes, the tool ends there as the write would have ended it. One file per system
// (pipe_signal_posix.cpp, pipe_signal_windows.cpp, where a closed pipe sends no signal).

namespace vdx::cli {

class PipeSignalHeld {
  public:
    PipeSignalHeld();
    ~PipeSignalHeld();
    PipeSignalHeld(const PipeSignalHeld&) = delete;
    PipeSignalHeld& operator=(const PipeSignalHeld&) = delete;

  private:
#ifndef _WIN32
    sigset_t previous_{};
    bool held_ = false;
#endif
};

}  // namespace vdx::cli
