// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/parameter_table.h"

// The options of each command as its parser binds them, for what is written from the tables
// at build time: the options part of the manual page and the bash completion.

namespace vdx::cli {

struct CommandRows {
    std::string_view command;
    std::vector<const ParameterInfo*> rows;
};

// vork, helmi, sum, inspect (with vork's options) and polefigure, in that order.
std::vector<CommandRows> CommandOptionRows();

// The OPTIONS subsections of the manual page (roff), after its general options.
std::string ManualOptions();

// The bash completion's "case $command" branches that list each command's options.
std::string CompletionOptions();

}  // namespace vdx::cli
