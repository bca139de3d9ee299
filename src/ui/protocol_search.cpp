// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/protocol_search.h"

#include <cstring>

namespace vdx {

namespace {

bool IsCapital(char c) {
    return c >= 'A' && c <= 'Z';
}
bool IsSmall(char c) {
    return c >= 'a' && c <= 'z';
}
char Folded(char c) {
    return IsCapital(c) ? static_cast<char>(c - 'A' + 'a') : c;
}

// How rarely a byte may be expected in protocol lines, the higher the rarer: blanks are
// everywhere, then letters in the order of their frequency in English, then digits, then the
// other signs.
int Rarity(char c) {
    constexpr std::string_view LettersByFrequency = "etaoinshrdlcumwfgypbvkjxqz";
    if (c == ' ') return 0;
    if (IsSmall(c)) return 1 + static_cast<int>(LettersByFrequency.find(c));
    if (c >= '0' && c <= '9') return 30;
    return 40;
}

// The first of the two bytes in [from, to), or nothing.
const char* FindEither(const char* from, const char* to, char one, char other) {
    const auto* first =
        static_cast<const char*>(std::memchr(from, one, static_cast<std::size_t>(to - from)));
    if (one == other) return first;
    const char* end = first != nullptr ? first : to;
    const auto* second =
        static_cast<const char*>(std::memchr(from, other, static_cast<std::size_t>(end - from)));
    return second != nullptr ? second : first;
}

}  // namespace

LineMatcher::LineMatcher(std::string_view text) {
    folded_.reserve(text.size());
    for (char c : text) folded_.push_back(Folded(c));
    for (std::size_t i = 1; i < folded_.size(); ++i) {
        if (Rarity(folded_[i]) > Rarity(folded_[anchor_])) anchor_ = i;
    }
    if (!folded_.empty()) {
        anchorSmall_ = folded_[anchor_];
        anchorCapital_ =
            IsSmall(anchorSmall_) ? static_cast<char>(anchorSmall_ - 'a' + 'A') : anchorSmall_;
    }
}

bool LineMatcher::Matches(std::string_view line) const {
    const std::size_t size = folded_.size();
    if (size == 0 || line.size() < size) return false;
    // The anchor byte of a match stands between `from` and `to`.
    const char* from = line.data() + anchor_;
    const char* to = line.data() + line.size() - (size - 1 - anchor_);
    while (from < to) {
        const char* hit = FindEither(from, to, anchorSmall_, anchorCapital_);
        if (hit == nullptr) return false;
        const char* start = hit - anchor_;
        std::size_t i = 0;
        while (i < size && Folded(start[i]) == folded_[i]) ++i;
        if (i == size) return true;
        from = hit + 1;
    }
    return false;
}

}  // namespace vdx
