// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/terminal.h"

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <io.h>
#include <shellapi.h>

#include "core/windows_text.h"

namespace vdx::cli {

bool StandardErrorIsTerminal() {
    return _isatty(2) != 0;
}

bool StandardOutputIsTerminal() {
    return _isatty(1) != 0;
}

void WriteStandardErrorDirectly(std::string_view text) noexcept {
    (void)_write(2, text.data(), static_cast<unsigned>(text.size()));
}

std::vector<std::string> ProgramArguments(int argc, char** argv) {
    int count = 0;
    LPWSTR* wide = CommandLineToArgvW(GetCommandLineW(), &count);
    if (wide == nullptr) return std::vector<std::string>(argv + 1, argv + argc);
    std::vector<std::string> arguments;
    for (int i = 1; i < count; ++i) arguments.push_back(Utf8FromWide(wide[i]));
    LocalFree(wide);
    return arguments;
}

Utf8Console::Utf8Console() {
    const UINT current = GetConsoleOutputCP();  // 0 when the program has no console
    if (current != 0 && current != CP_UTF8 && SetConsoleOutputCP(CP_UTF8)) {
        previousCodePage_ = current;
    }
}

// The console outlives the program (cmd.exe goes on in it): it gets its code page back.
Utf8Console::~Utf8Console() {
    if (previousCodePage_ != 0) SetConsoleOutputCP(previousCodePage_);
}

}  // namespace vdx::cli
