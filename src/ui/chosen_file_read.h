// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "ui/ui_host.h"

class QWidget;

// The reads that a window waits for: of files that the user chooses in it (a VORK monitor
// file, a HELMI script or vanadium spectra, a sum sample's monitor or coefficients file), and
// of the data files that the views show and the sum window checks. On a network share that has
// stopped answering, even asking for a file's kind can block for minutes, and opening a pipe waits
// for a writer that may never come; neither may hold the window's thread, where nothing would then
// answer Cancel or the close box. So the kind and the read are asked on a thread of their own while
// the window waits for them responsive, and the user may give up on a read that does not end.

namespace vdx {

// The layout name of the box that shows a read that takes long.
namespace chosen_file_read_names {
inline constexpr const char* BusyBox = "ReadingFileBox";
}  // namespace chosen_file_read_names

// Whether `path` names something other than a regular file or a folder: a pipe, a device, a
// socket, which a reader would wait on. Asks the file system for the kind only, which never
// waits on a pipe (though it may on a stalled share).
bool IsPipeOrDevice(const std::string& path);

// The warning that refuses such a file.
std::string NotRegularFileWarning(const std::string& path);

// What the box of a read says is read: the file of `paths` when there is one, else "the chosen
// files"; all the files of the VORK sample that `anyFile` belongs to.
std::string ChosenFilesText(const std::vector<std::string>& paths);
std::string SampleFilesText(const std::string& anyFile);

// Runs `work` on a thread of its own while `window` waits for it: its event loop runs (it
// repaints, moves and may be closed), its controls are disabled, the cursor is busy, and after
// a moment a box says "Reading <what> ..." with a Cancel button. Returns true once `work` has
// ended. Returns false, and leaves the window as it was, when the user pressed Cancel or the
// window was closed before the work ended: the thread is then left to end on its own, whenever
// the system lets it, so `work` must own everything it touches, and what it computes is
// dropped. A window closed meanwhile that is destroyed on closing goes only once this has
// returned, so that its caller may return safely. An exception that escapes `work` is thrown
// here.
[[nodiscard]] bool WaitForRead(QWidget& window, const std::string& what,
                               std::function<void()> work);

// The same for a read that computes a result: the result, or nothing as above.
template <typename Result>
std::optional<Result> ReadOffTheWindow(QWidget& window, const std::string& what,
                                       std::function<Result()> read) {
    auto result = std::make_shared<std::optional<Result>>();
    const bool done =
        WaitForRead(window, what, [result, read = std::move(read)] { result->emplace(read()); });
    if (!done) return std::nullopt;
    return std::move(*result);
}

// WaitForRead for files the user chose: asks first, on the reading thread, for the kind of
// each of `paths`. Also returns false, without running `work`, when one of them is a pipe or a
// device, which is refused with a warning.
[[nodiscard]] bool WaitForChosenFileRead(QWidget& window, UiHost& host,
                                         const std::vector<std::string>& paths,
                                         std::function<void()> work);

// The same for a read that computes a result: the result, or nothing as above.
template <typename Result>
std::optional<Result> ReadChosenFiles(QWidget& window, UiHost& host,
                                      const std::vector<std::string>& paths,
                                      std::function<Result()> read) {
    auto result = std::make_shared<std::optional<Result>>();
    const bool done = WaitForChosenFileRead(
        window, host, paths, [result, read = std::move(read)] { result->emplace(read()); });
    if (!done) return std::nullopt;
    return std::move(*result);
}

}  // namespace vdx
