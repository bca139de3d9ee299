#pragma once

namespace vdx {

// Outcome of a reader of an input file outside a run.
enum class ReadStatus { Success = 0, Failure = 1 };

}  // namespace vdx
