// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

// What the build-time writers of reference texts (the manual page's options, the completion,
// the Python stub) share: a hand-written template with one marker line where the text written
// from the parameter tables goes.

namespace vdx::reference {

// Writes `output` as the file `templatePath` with its line `marker` replaced by `generated`;
// a missing marker or a failed read or write is said on standard error in the words of
// `program`. Returns the exit status: 0, or 1 after such a failure.
inline int WriteFilledTemplate(const std::string& program, const std::string& templatePath,
                               const std::string& marker, const std::string& generated,
                               const std::string& output) {
    std::ifstream in(templatePath);
    std::stringstream text;
    text << in.rdbuf();
    std::string content = text.str();
    const std::size_t at = content.find(marker + "\n");
    if (!in || at == std::string::npos) {
        std::cerr << program << ": " << templatePath << " has no line " << marker << '\n';
        return 1;
    }
    content.replace(at, marker.size() + 1, generated);
    std::ofstream out(output, std::ios::binary);
    out << content;
    out.close();
    if (!out) {
        std::cerr << program << ": " << output << " could not be written\n";
        return 1;
    }
    return 0;
}

}  // namespace vdx::reference
