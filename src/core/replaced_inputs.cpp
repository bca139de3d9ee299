// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/replaced_inputs.h"

#include "core/files.h"
#include "core/paths.h"
#include "core/system_paths.h"

namespace vdx {

// Inputs are filed under the case-folded name of the file they resolve to, provided its folder has
// the output folder's identity, and output names are folded alike for the lookup.
InputsInOutputFolder::InputsInOutputFolder(const std::string& outputFolder)
    : folder_(platform::IdentityOf(outputFolder)) {}

void InputsInOutputFolder::Add(const std::string& path) {
    if (!folder_) return;
    const std::string resolved = platform::ResolvedFilePath(path);
    if (resolved.empty() || platform::IdentityOf(FolderOf(resolved)) != folder_) return;
    // A link x.dat to A.dat is filed under A.dat's folded name, with the link's path as the value.
    inputs_.emplace(CaseFoldedName(FileNameOf(resolved)), path);
}

const std::string* InputsInOutputFolder::ReplacedBy(std::string_view outputName) const {
    if (inputs_.empty()) return nullptr;
    const auto input = inputs_.find(CaseFoldedName(outputName));
    return input == inputs_.end() ? nullptr : &input->second;
}

}  // namespace vdx
