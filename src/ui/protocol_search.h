#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

// The protocol view's search: whether a protocol line holds a text, letters matching in either
// case. The protocol is 8-bit text, so only the ASCII letters are folded. A wrong-byte-order
// run writes millions of lines and the search may have to pass over all of them, so a line is
// scanned with the skips of Horspool's method rather than position by position.

namespace vdx {

class LineMatcher {
  public:
    explicit LineMatcher(std::string_view text);

    // Whether `line` holds the text; an empty text is found nowhere.
    bool Matches(std::string_view line) const;

  private:
    std::string folded_;                   // the text, its letters in lower case
    std::array<std::size_t, 256> skip_{};  // how far a window ending in a byte may move on
};

}  // namespace vdx
