// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

// The help document "vdxhelp.doc". It is always taken from the program's own folder (or the
// program's data folder of an installation, found from there), never by bare name from the
// current folder: the file dialogs and runs make data folders current, and a document of that
// name planted in a data folder must not be opened in its place.

namespace vdx {

inline constexpr const char* HelpDocumentName = "vdxhelp.doc";

// The help document that belongs to the running program, or an empty text when none is there.
std::string HelpDocumentPath();

}  // namespace vdx
