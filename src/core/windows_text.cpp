// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/windows_text.h"

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

namespace vdx {

std::wstring WideFromUtf8(std::string_view text) {
    // The conversion call fails on a length of zero, so an empty text is answered here.
    if (text.empty()) return {};
    const int size = static_cast<int>(text.size());
    // Without an output buffer the call only counts. The size is passed explicitly, so no
    // terminating zero is included: the two bytes of "é" give length 1.
    const int length = MultiByteToWideChar(CP_UTF8, 0, text.data(), size, nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), size, wide.data(), length);
    return wide;
}

std::string Utf8FromWide(std::wstring_view text) {
    if (text.empty()) return {};
    const int size = static_cast<int>(text.size());
    const int length =
        WideCharToMultiByte(CP_UTF8, 0, text.data(), size, nullptr, 0, nullptr, nullptr);
    std::string utf8(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), size, utf8.data(), length, nullptr, nullptr);
    return utf8;
}

std::string SystemErrorText(unsigned long error) {
    wchar_t* text = nullptr;
    // The system allocates the buffer and stores its address in `text`, hence the cast. Inserts
    // such as %1 stay as they are, since no arguments are passed.
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, error, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    if (length == 0 || text == nullptr) return "system error " + std::to_string(error);
    std::wstring_view words(text, length);
    // "Access is denied.\r\n" loses its last three characters.
    while (!words.empty() && (words.back() == L'\r' || words.back() == L'\n' ||
                              words.back() == L' ' || words.back() == L'.')) {
        words.remove_suffix(1);
    }
    // `words` only views the system's buffer, so it is converted before LocalFree.
    std::string utf8 = Utf8FromWide(words);
    LocalFree(text);
    return utf8;
}

}  // namespace vdx
