// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>

#include <cstddef>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

// How the module's functions take their arguments from Python and hand their results back:
// paths as the operating system's bytes (str, bytes or os.PathLike in, pathlib.Path out),
// whole numbers as the decimal text the parameter rows check, arrays that own the
// vectors they were made from.

namespace vdx::python {

namespace py = pybind11;

// The path as the file system spells it: str and os.PathLike are encoded as os.fsencode does,
// so that names which are not valid UTF-8 survive the trip. TypeError naming the argument
// `name` for anything else, ValueError for an embedded NUL byte.
std::string PathArgument(py::handle value, std::string_view name = "path");

// Bytes of the file system (paths, protocol lines that quote them) as str, as os.fsdecode
// makes them.
py::str FileSystemText(std::string_view bytes);

// pathlib.Path of a path.
py::object PathObject(std::string_view path);

// The decimal text of a whole number argument (int or anything with __index__, not bool);
// TypeError for anything else. Its range is checked by the rules the text is handed to.
std::string IntegerArgument(py::handle value, std::string_view name);

// The text of a str argument; TypeError naming the argument for anything else (a path or a
// number is not taken for its text).
std::string TextArgument(py::handle value, std::string_view name);

// A yes-or-no argument: a bool (numpy's too); TypeError naming the argument for anything else,
// so that a misplaced path or None is not quietly taken for False.
bool FlagArgument(py::handle value, std::string_view name);

// Raises the OSError (FileNotFoundError, IsADirectoryError, PermissionError, ...) for an input
// file that cannot be read, naming the path; returns when it can be read.
void RequireReadableFile(const std::string& path);

// Raises the OSError for an input file that a reader could not open.
[[noreturn]] void RaiseUnreadableFile(const std::string& path);

// Whether the interpreter is exiting. A daemon thread that takes the lock then is ended by the
// interpreter (pthread_exit), unwinding through frames whose Python objects it no longer may
// touch; so such a thread does not take it.
bool InterpreterExiting();

// Releases the interpreter's lock for as long as it lives, so that other threads run while the
// C++ work does. When the interpreter is exiting by the time the work is done, the thread (a
// daemon thread) does not take the lock back but waits for the process to end. Should the
// interpreter end the thread all the same (it began to exit at that very moment), the unwinding
// passes: unlike pybind11's gil_scoped_release, whose destructor may throw nothing, this one
// lets it, and takes the lock no more once InterpreterLocked was ended so.
class InterpreterUnlocked {
  public:
    InterpreterUnlocked() : state_(PyEval_SaveThread()) {}
    ~InterpreterUnlocked() noexcept(false);
    InterpreterUnlocked(const InterpreterUnlocked&) = delete;
    InterpreterUnlocked& operator=(const InterpreterUnlocked&) = delete;

  private:
    PyThreadState* state_;
};

// Takes the lock for as long as it lives, inside an InterpreterUnlocked of the same thread.
class InterpreterLocked {
  public:
    InterpreterLocked();

  private:
    std::optional<py::gil_scoped_acquire> lock_;
};

// A failure of the file system met while the interpreter's lock is released; the module
// raises it as OSError with the message.
class FileSystemFailure : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// ValueError with `message`, whose file names are the file system's bytes.
[[noreturn]] void RaiseValueError(std::string_view message);

// ValueError with the lines a set-up step or a run said when it refused, without the last
// line end.
[[noreturn]] void RaiseRefusal(const std::string& errorText);

// MemoryError with the message of a run or a sum that a lack of memory stopped; the files it
// wrote until then are whole.
[[noreturn]] void RaiseOutOfMemory(std::string_view message);

// A one-dimensional array that takes over `values` without copying them.
template <typename Value>
py::array_t<Value> ArrayFrom(std::vector<Value>&& values) {
    auto owned = std::make_unique<std::vector<Value>>(std::move(values));
    const Value* data = owned->data();
    const auto size = static_cast<py::ssize_t>(owned->size());
    py::capsule owner(owned.get(),
                      [](void* vector) { delete static_cast<std::vector<Value>*>(vector); });
    owned.release();
    return py::array_t<Value>(size, data, owner);
}

// A list of str, one per text.
py::list TextList(const std::vector<std::string>& texts);

}  // namespace vdx::python
