// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// The protocol view's search: whether a protocol line holds a text, letters matching in either
// case. The protocol is 8-bit text, so only the ASCII letters are folded. A wrong-byte-order
// run writes millions of lines and a search may pass over all of them, so a line is not read
// byte by byte: the library's memchr finds the places where one byte of the text (the one
// least likely to be common) stands, and only those are compared.

namespace vdx {

class LineMatcher {
  public:
    explicit LineMatcher(std::string_view text);

    // Whether `line` holds the text; an empty text is found nowhere.
    bool Matches(std::string_view line) const;

  private:
    std::string folded_;      // the text, its letters in small letters
    std::size_t anchor_ = 0;  // where in the text the byte looked for stands
    char anchorSmall_ = 0;    // that byte, and its capital when it is a letter
    char anchorCapital_ = 0;
};

}  // namespace vdx
