// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "core/platform_files.h"

// The input files of a run that stand in its output folder, where an output file put in place
// under the same name would replace them. A file stands where its path leads once every link
// in it is followed; the folders are compared by identity, so a second mount of the output
// folder or a link to it is the output folder. An output over another name of the file (a hard
// link, a link to it) leaves the file as it is and is no conflict.

namespace vdx {

class InputsInOutputFolder {
  public:
    // Nothing stands in a folder that does not exist (yet), nor in none.
    InputsInOutputFolder() = default;
    explicit InputsInOutputFolder(const std::string& outputFolder);

    // Notes the input file `path` when it stands in the output folder. A path that names no
    // file (a pipe's, or one that does not exist) is passed over: no output can replace it.
    void Add(const std::string& path);

    // The path (as given to Add) of the input that a file named `outputName` put in place in
    // the output folder would replace, or nothing. Names are compared ignoring letter case
    // (CaseFoldedName), as the file systems of the instruments, of Windows and of shared
    // folders do.
    [[nodiscard]] const std::string* ReplacedBy(std::string_view outputName) const;

  private:
    std::optional<platform::FileIdentity> folder_;
    // The path first given for each case-folded name (a run may read thousands of files of
    // its output folder, each looked up for every output).
    std::unordered_map<std::string, std::string> inputs_;
};

}  // namespace vdx
