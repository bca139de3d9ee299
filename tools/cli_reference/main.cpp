// SPDX-License-Identifier: GPL-3.0-or-later
// make_cli_reference man|completion TEMPLATE OUTPUT: writes TEMPLATE to OUTPUT with its marker
// line replaced by what the parameter tables say: the options part of veldranox-cli's manual
// page, or the option lists of its bash completion. Run at build time, so that neither can
// fall behind the program.
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "cli/command_reference.h"

int main(int argc, char** argv) {
    if (argc != 4) {
        std::cerr << "usage: make_cli_reference man|completion TEMPLATE OUTPUT\n";
        return 2;
    }
    const std::string kind = argv[1];
    const std::string marker = kind == "man" ? ".\\\" @OPTIONS FROM THE PARAMETER TABLES@"
                                             : "        # @OPTIONS FROM THE PARAMETER TABLES@";
    const std::string generated =
        kind == "man" ? vdx::cli::ManualOptions() : vdx::cli::CompletionOptions();
    std::ifstream in(argv[2]);
    std::stringstream text;
    text << in.rdbuf();
    std::string content = text.str();
    const std::size_t at = content.find(marker + "\n");
    if (!in || at == std::string::npos) {
        std::cerr << "make_cli_reference: " << argv[2] << " has no line " << marker << '\n';
        return 1;
    }
    content.replace(at, marker.size() + 1, generated);
    std::ofstream out(argv[3], std::ios::binary);
    out << content;
    out.close();
    if (!out) {
        std::cerr << "make_cli_reference: " << argv[3] << " could not be written\n";
        return 1;
    }
    return 0;
}
