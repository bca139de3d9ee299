// SPDX-License-Identifier: GPL-3.0-or-later
#include "python/keyword_rows.h"

namespace vdx::python {

namespace {

// The module's VeldranoxWarning; the module holds it as long as the interpreter runs.
PyObject* NotesWarning = nullptr;

}  // namespace

// Gives keyword functions their messages and shared argument checks: notes become Python warnings,
// and refusals become ValueErrors that show the keyword as it was given. RegisterNotesWarning must
// run before IssueNotes, which uses the warning class it stores.
void RegisterNotesWarning(py::module_& module) {
    auto type = py::reinterpret_steal<py::object>(PyErr_NewExceptionWithDoc(
        "veldranox.VeldranoxWarning",
        "What the program notes before a run: the byte order the spectra look like, monitor "
        "counts given twice or missing, vanadium files unused or refused, normalisation with no "
        "vanadium spectrum. The command-line tool says the same on standard error.",
        PyExc_UserWarning, nullptr));
    if (!type) throw py::error_already_set();
    module.attr("VeldranoxWarning") = type;
    // Kept as a bare pointer with no reference of its own; the module attribute set above keeps
    // the class alive.
    NotesWarning = type.ptr();
}

// At stack level 2: the package's plain function in front of each compiled one is level 1.
void IssueNotes(const std::string& notes) {
    const py::object warn = py::module_::import("warnings").attr("warn");
    for (std::size_t start = 0; start < notes.size();) {
        // A last line without a newline still counts, and empty lines are skipped: "a\n\nb" gives
        // two warnings.
        std::size_t end = notes.find('\n', start);
        if (end == std::string::npos) end = notes.size();
        if (end > start) {
            warn(FileSystemText(std::string_view(notes).substr(start, end - start)),
                 py::handle(NotesWarning), 2);
        }
        start = end + 1;
    }
}

std::string Shown(std::string_view keyword, const py::handle& value) {
    return std::string(keyword) + "=" + std::string(py::repr(value));
}

void RaiseKeywordError(const std::string& shown, std::string_view reason) {
    RaiseValueError(shown + ": " + std::string(reason));
}

std::string RefusalReason(std::string_view message) {
    // Rows are called with an empty option name, so a message can begin with the leftover
    // separator: ": must be from 1 to 9, not '0'" becomes "must be from 1 to 9".
    while (!message.empty() && (message.front() == ' ' || message.front() == ':')) {
        message.remove_prefix(1);
    }
    // Searches from the end and cuts only if the message also ends in a quote.
    const std::size_t quoted = message.rfind(", not '");
    if (quoted != std::string_view::npos && message.back() == '\'')
        message = message.substr(0, quoted);
    return std::string(message);
}

std::int64_t IntegerIn(const py::handle& value, std::string_view keyword, const std::string& shown,
                       IntegerRange range) {
    const std::string text = IntegerArgument(value, keyword);
    // Beyond 64 bits a number is out of every range.
    std::int64_t number = range.highest + std::int64_t{1};
    // When stoll overflows, number keeps its starting value, one above the highest allowed, so the
    // range test below refuses it. Huge negative numbers take the same way.
    try {
        number = std::stoll(text);
    } catch (const std::out_of_range&) {
    }
    if (number < range.lowest || number > range.highest) {
        RaiseKeywordError(shown, "must be from " + std::to_string(range.lowest) + " to " +
                                     std::to_string(range.highest));
    }
    return number;
}

std::optional<char> DecimalSeparatorArgument(const py::handle& value) {
    if (value.is_none()) return std::nullopt;
    const std::string text = TextArgument(value, "decimal_separator");
    try {
        return DecimalSeparatorChoice("", text);
    } catch (const ParameterError& error) {
        // Does not return, so no value is missing after the catch.
        RaiseKeywordError(Shown("decimal_separator", value), RefusalReason(error.what()));
    }
}

std::optional<std::string> OptionalPath(const py::handle& value, std::string_view keyword) {
    if (value.is_none()) return std::nullopt;
    return PathArgument(value, keyword);
}

}  // namespace vdx::python
