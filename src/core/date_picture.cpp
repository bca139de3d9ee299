// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/date_picture.h"

#include <algorithm>

namespace vdx {

namespace {

// Calls `plain(begin, end)` for every stretch of `picture` outside single quotes, and copies
// the quoted ones (quotes included) into `out`.
template <typename Plain>
void ForEachPlainStretch(std::wstring_view picture, std::wstring& out, Plain plain) {
    std::size_t at = 0;
    while (at < picture.size()) {
        const std::size_t quote = picture.find(L'\'', at);
        plain(picture.substr(at, quote == std::wstring_view::npos ? quote : quote - at));
        if (quote == std::wstring_view::npos) return;
        // A quoted text runs to the next quote; '' inside it is one quote, and the same as an
        // empty text followed by another, so no pair needs telling apart.
        const std::size_t close = picture.find(L'\'', quote + 1);
        const std::size_t end = close == std::wstring_view::npos ? picture.size() : close + 1;
        out.append(picture.substr(quote, end - quote));
        at = end;
    }
}

}  // namespace

std::wstring WithFourDigitYears(std::wstring_view picture) {
    std::wstring unquoted;
    std::wstring none;
    ForEachPlainStretch(picture, none, [&](std::wstring_view plain) { unquoted.append(plain); });
    if (unquoted.find(L'g') != std::wstring::npos) return std::wstring(picture);

    std::wstring out;
    ForEachPlainStretch(picture, out, [&](std::wstring_view plain) {
        for (std::size_t at = 0; at < plain.size();) {
            if (plain[at] != L'y') {
                out.push_back(plain[at++]);
                continue;
            }
            const std::size_t end = std::min(plain.find_first_not_of(L'y', at), plain.size());
            // y and yy: the year without its century; yyyy and yyyyy: the whole year.
            out.append(end - at < 4 ? std::wstring(4, L'y')
                                    : std::wstring(plain.substr(at, end - at)));
            at = end;
        }
    });
    return out;
}

}  // namespace vdx
