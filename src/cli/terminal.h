#pragma once

namespace vdx::cli {

// Whether standard error is an interactive terminal (a progress line is drawn only there).
bool StandardErrorIsTerminal();

}  // namespace vdx::cli
