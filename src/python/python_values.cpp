// SPDX-License-Identifier: GPL-3.0-or-later
#include "python/python_values.h"

#include <unistd.h>
#if defined(__GLIBCXX__)
#include <cxxabi.h>
#endif

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <thread>

namespace vdx::python {

namespace {

// Set when taking the lock began to end this thread, which goes on unwinding from there.
thread_local bool threadEnding = false;

}  // namespace

// The flag is read without holding the interpreter's lock, since ~InterpreterUnlocked asks before
// it has taken the lock back. Python 3.13 (0x030D0000) offers the public name; older ones have the
// underscored one.
bool InterpreterExiting() {
#if PY_VERSION_HEX >= 0x030D0000
    return Py_IsFinalizing() != 0;
#else
    return _Py_IsFinalizing() != 0;
#endif
}

InterpreterUnlocked::~InterpreterUnlocked() noexcept(false) {
    // This test comes first: a thread that is already being ended passes here during its
    // unwinding, and taking the lock or sleeping would stop that unwinding.
    if (threadEnding) return;
    while (InterpreterExiting()) std::this_thread::sleep_for(std::chrono::hours(1));
    // The thread can still be ended inside this call, and the unwinding then leaves through the
    // destructor, hence noexcept(false).
    PyEval_RestoreThread(state_);
}

InterpreterLocked::InterpreterLocked() {
#if defined(__GLIBCXX__)
    try {
        // The lock sits in an optional so that it is taken here, inside the try block, and not
        // before the constructor's body.
        lock_.emplace();
    } catch (abi::__forced_unwind&) {
        threadEnding = true;
        // A forced unwind has to be thrown on; the C library aborts the process when a handler
        // swallows it.
        throw;
    }
#else
    lock_.emplace();
#endif
}

namespace {

// For name "path" and an int the message reads "path must be str, bytes or os.PathLike, not int".
[[noreturn]] void RaiseTypeError(std::string_view name, std::string_view expected,
                                 py::handle value) {
    throw py::type_error(std::string(name) + " must be " + std::string(expected) + ", not " +
                         Py_TYPE(value.ptr())->tp_name);
}

}  // namespace

std::string PathArgument(py::handle value, std::string_view name) {
    if (!py::isinstance<py::str>(value) && !py::isinstance<py::bytes>(value) &&
        !py::hasattr(value, "__fspath__")) {
        RaiseTypeError(name, "str, bytes or os.PathLike", value);
    }
    PyObject* encoded = nullptr;
    // On success the converter hands over a new reference to a bytes object, which
    // reinterpret_steal takes over so that it is released on return.
    if (PyUnicode_FSConverter(value.ptr(), &encoded) == 0) throw py::error_already_set();
    auto bytes = py::reinterpret_steal<py::bytes>(encoded);
    return std::string(bytes);
}

py::str FileSystemText(std::string_view bytes) {
    // On POSIX a byte that does not decode becomes a lone surrogate (0xFF in UTF-8 becomes
    // U+DCFF), which encoding by PathArgument turns back into the same byte.
    PyObject* text =
        PyUnicode_DecodeFSDefaultAndSize(bytes.data(), static_cast<Py_ssize_t>(bytes.size()));
    if (text == nullptr) throw py::error_already_set();
    return py::reinterpret_steal<py::str>(text);
}

py::object PathObject(std::string_view path) {
    return py::module_::import("pathlib").attr("Path")(FileSystemText(path));
}

std::string IntegerArgument(py::handle value, std::string_view name) {
    // Python's bool is a subclass of int and has __index__, so True would pass as "1" without this
    // test.
    if (PyBool_Check(value.ptr()) == 0) {
        PyObject* index = PyNumber_Index(value.ptr());
        if (index != nullptr) return py::str(py::reinterpret_steal<py::object>(index));
        // The error set by PyNumber_Index is dropped in favour of the TypeError that names the
        // argument.
        PyErr_Clear();
    }
    RaiseTypeError(name, "an int", value);
}

std::string TextArgument(py::handle value, std::string_view name) {
    if (!py::isinstance<py::str>(value)) RaiseTypeError(name, "str", value);
    // The result is UTF-8, not the file system's encoding that PathArgument uses.
    return py::str(value);
}

bool FlagArgument(py::handle value, std::string_view name) {
    if (PyBool_Check(value.ptr()) != 0) return value.ptr() == Py_True;
    const py::module_ numpy = py::module_::import("numpy");
    // numpy's bool_ does not derive from Python's bool and needs its own test; 0 and 1 as int are
    // refused.
    if (py::isinstance(value, numpy.attr("bool_"))) return PyObject_IsTrue(value.ptr()) == 1;
    RaiseTypeError(name, "a bool", value);
}

namespace {

[[noreturn]] void RaiseOSError(int error, const std::string& path) {
    // OSError(errno, text, filename) makes the subclass of the errno, as open() does.
    py::object exception = py::handle(PyExc_OSError)(error, std::strerror(error), PathObject(path));
    PyErr_SetObject(reinterpret_cast<PyObject*>(Py_TYPE(exception.ptr())), exception.ptr());
    throw py::error_already_set();
}

}  // namespace

void RequireReadableFile(const std::string& path) {
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(path, error);
    if (error || !std::filesystem::exists(status)) RaiseOSError(ENOENT, path);
    // A directory can pass the R_OK test below, so it is sorted out first.
    if (std::filesystem::is_directory(status)) RaiseOSError(EISDIR, path);
    if (::access(path.c_str(), R_OK) != 0) RaiseOSError(errno, path);
}

void RaiseUnreadableFile(const std::string& path) {
    // This throws the precise error where one can be found; the EIO after it keeps the function
    // from returning.
    RequireReadableFile(path);
    RaiseOSError(EIO, path);  // readable a moment ago, but the reader could not open it
}

void RaiseValueError(std::string_view message) {
    // Decoding through FileSystemText keeps file names that are not UTF-8 intact. The error
    // indicator holds its own reference, so the temporary str may go.
    PyErr_SetObject(PyExc_ValueError, FileSystemText(message).ptr());
    throw py::error_already_set();
}

void RaiseRefusal(const std::string& errorText) {
    std::string_view message = errorText;
    while (!message.empty() && message.back() == '\n') message.remove_suffix(1);
    // Line ends inside the message stay: "a\nb\n\n" is raised as "a\nb".
    RaiseValueError(message);
}

void RaiseOutOfMemory(std::string_view message) {
    PyErr_SetObject(PyExc_MemoryError, FileSystemText(message).ptr());
    throw py::error_already_set();
}

py::list TextList(const std::vector<std::string>& texts) {
    py::list list;
    for (const std::string& text : texts) list.append(FileSystemText(text));
    return list;
}

}  // namespace vdx::python
