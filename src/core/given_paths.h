// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/parameter_table.h"
#include "core/result.h"

// The checks of the files and folders a user names for a command or a Python call, before
// anything is read or written: each is made absolute as a file dialog returns it, and one
// that is missing or of the other kind is refused in words that name it.

namespace vdx {

// What a given path must name. A VORK spectrum file is also found under a name that differs
// only in letter case, as the conversion finds the files of a sample. ReadOnceFile is a file
// read once to its end, where "-" stands for standard input.
enum class PathKind { File, ReadOnceFile, VorkSpectrumFile, Folder };

// "-", given for a file that is read once: standard input.
inline constexpr std::string_view StandardInputName = "-";

// A named file or folder that is missing or of the other kind; the Python module tells the
// kinds apart, as Python tells FileNotFoundError from NotADirectoryError.
class PathError : public ParameterError {
  public:
    enum class Problem { Unusable, Missing, Folder, NotFolder };
    PathError(const std::string& message, Problem problem)
        : ParameterError(message), problem_(problem) {}
    Problem problem() const { return problem_; }

  private:
    Problem problem_;
};

// The path made absolute, as a file dialog returns it (for a spectrum file found whatever its
// letter case, its name on disk); refused (PathError, naming it as `what`) when it does not
// exist or is not of `kind`. "-" for a ReadOnceFile is the system's name of standard input;
// where the system has none it is refused (ParameterError).
std::string ExistingPath(std::string_view what, const std::string& path, PathKind kind);

// Makes a given output folder absolute; refused when it names something other than a folder.
// A folder that does not exist yet is made by MakeOutputFolder, once every check has passed.
void ResolveOutputFolder(std::optional<std::string>& folder);

// Creates a given output folder that does not exist, with its parents. Gives the note that it
// did ("created the output folder F"), empty when there was nothing to make; fails
// (CannotMake, "the output folder F cannot be created: <the system's reason>") when it cannot.
Result<std::string> MakeOutputFolder(const std::optional<std::string>& folder);

}  // namespace vdx
