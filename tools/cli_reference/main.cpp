// SPDX-License-Identifier: GPL-3.0-or-later
// make_cli_reference man|completion TEMPLATE OUTPUT: writes TEMPLATE to OUTPUT with its marker
// line replaced by what the parameter tables say: the options part of veldranox-cli's manual
// page, or the option lists of its bash completion. Run at build time, so that neither can
// fall behind the program.
#include <iostream>
#include <string>

#include "cli/command_reference.h"
#include "reference_text/filled_template.h"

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
    return vdx::reference::WriteFilledTemplate("make_cli_reference", argv[2], marker, generated,
                                               argv[3]);
}
