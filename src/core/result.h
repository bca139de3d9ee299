// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>
#include <utility>

// How the logic says that something could not be done. There are three ways, each for its own
// kind of failure:
//
// - A reading or a set-up step that can fail because of what the user chose (a file that is
//   missing, unreadable, too large or not in the form its reader takes; a number in it that
//   does not convert) returns a Result: the value, or a Failure that says what went wrong in
//   the user's words. The caller chooses where the words go (a window's listing or message
//   box, standard error, a Python exception) and adds at most where it happened (which
//   sample, which option); it never words the failure anew.
// - Inside a conversion run, a fault of one file is a protocol line (Run::ReportError) and the
//   run goes on to the next file: the protocol is the run's answer, not a return value.
// - Exceptions are for what no caller plans for: out of memory (std::bad_alloc), a fault of the
//   program (std::logic_error), a run that the user cancels, a thread that the system ends.
//   Two refusals travel as exceptions over a short way, inside one step, and are caught where
//   that step begins: the number parsers (ConversionError) deep inside a reading, which the
//   reader catches and returns as a NotANumber failure; and the parameter rows' readers
//   (ParameterError, PathError) inside the parse of a command's values, which the command line
//   and the Python module catch around the whole parse, refusing the command before anything
//   is read or written.
//
// Results are [[nodiscard]]: a failure that nobody looks at is a failure lost.

namespace vdx {

// What kind of failure it was, for callers that show kinds differently (a number that does not
// convert is a message box in the windows, a file that cannot be read two lines of a listing).
enum class FailureKind {
    CannotOpen,  // missing, not a file the reader may open, or held by another program
    TooLarge,    // larger than any file of its kind could be: not read at all
    Malformed,   // read, but not in the form the reader takes
    NotANumber,  // a number in it does not convert ("'x' is not a valid integer value")
    Refused,     // read, but not a file or a value that may be used here (a vanadium of the
                 // wrong size, a name with a folder in it)
    CannotMake,  // an output (a folder) that the system would not make
};

struct Failure {
    FailureKind kind = FailureKind::Malformed;
    std::string message;  // what the user reads, in the words of the reader that failed
};

// A value, or the failure that kept it from being made.
template <typename T>
class [[nodiscard]] Result {
  public:
    Result(T value) : value_(std::move(value)) {}
    Result(Failure failure) : failure_(std::move(failure)) {}

    explicit operator bool() const { return value_.has_value(); }
    T& operator*() { return *value_; }
    const T& operator*() const { return *value_; }
    T* operator->() { return &*value_; }
    const T* operator->() const { return &*value_; }
    // After a failure, what it was; after a success, an empty record.
    const Failure& failure() const { return failure_; }

  private:
    std::optional<T> value_;
    Failure failure_;
};

// A step that makes no value: success, or the failure.
template <>
class [[nodiscard]] Result<void> {
  public:
    Result() = default;
    Result(Failure failure) : failed_(true), failure_(std::move(failure)) {}

    explicit operator bool() const { return !failed_; }
    const Failure& failure() const { return failure_; }

  private:
    bool failed_ = false;
    Failure failure_;
};

}  // namespace vdx
