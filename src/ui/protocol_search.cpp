#include "ui/protocol_search.h"

namespace vdx {

namespace {

unsigned char Folded(char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte >= 'A' && byte <= 'Z' ? static_cast<unsigned char>(byte - 'A' + 'a') : byte;
}

}  // namespace

LineMatcher::LineMatcher(std::string_view text) {
    folded_.reserve(text.size());
    for (char c : text) folded_.push_back(static_cast<char>(Folded(c)));
    skip_.fill(folded_.size());
    // A window whose last byte occurs in the text at i (not as its last byte) can move on so
    // that the two line up: by size - 1 - i, the smallest such distance winning.
    for (std::size_t i = 0; i + 1 < folded_.size(); ++i) {
        skip_[static_cast<unsigned char>(folded_[i])] = folded_.size() - 1 - i;
    }
}

bool LineMatcher::Matches(std::string_view line) const {
    const std::size_t size = folded_.size();
    if (size == 0 || line.size() < size) return false;
    for (std::size_t at = 0; at + size <= line.size();) {
        std::size_t i = size;
        while (i > 0 && Folded(line[at + i - 1]) == static_cast<unsigned char>(folded_[i - 1])) {
            --i;
        }
        if (i == 0) return true;
        at += skip_[Folded(line[at + size - 1])];
    }
    return false;
}

}  // namespace vdx
