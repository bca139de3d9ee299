// SPDX-License-Identifier: GPL-3.0-or-later
#include "python/protocol_lines.h"

#include <algorithm>
#include <optional>
#include <string>

#include "python/python_values.h"

namespace vdx::python {

namespace {

// Shows a run's protocol to Python as a read-only sequence of str, each made only when it is asked
// for. The sequence and its iterators share one constant Protocol, so an iterator stays valid
// after the run's result has been dropped. Indexing, slices and iteration go through LineAt, which
// makes the str; searches go through Find, which compares the stored text and makes no str for the
// lines it passes.
struct ProtocolLineIterator {
    std::shared_ptr<const Protocol> protocol;
    std::size_t next = 0;
};

py::str LineAt(const Protocol& protocol, std::size_t index) {
    return FileSystemText(protocol.Line(index));
}

// Turns a Python index into a position in the store: with 5 lines, -1 becomes 4, while -6 becomes
// -1 and raises. The count is made signed first, since a negative index compared with an unsigned
// count would turn into a huge number.
std::size_t IndexOf(const ProtocolLines& lines, py::ssize_t index) {
    const auto count = static_cast<py::ssize_t>(lines.protocol->LineCount());
    if (index < 0) index += count;
    if (index < 0 || index >= count) throw py::index_error("protocol line index out of range");
    return static_cast<std::size_t>(index);
}

// The first line of [start, stop) that equals `line` (a str; anything else equals no line).
std::optional<std::size_t> Find(const ProtocolLines& lines, const py::handle& line,
                                std::size_t start, std::size_t stop) {
    if (!py::isinstance<py::str>(line)) return std::nullopt;
    const std::string wanted = PathArgument(line);  // the file system's bytes, as the lines are
    const Protocol& protocol = *lines.protocol;
    // A stop beyond the end is cut to the line count, and a start at or past the stop finds
    // nothing.
    for (std::size_t i = start; i < std::min(stop, protocol.LineCount()); ++i) {
        if (protocol.Line(i) == wanted) return i;
    }
    return std::nullopt;
}

std::optional<std::size_t> Find(const ProtocolLines& lines, const py::handle& line,
                                std::size_t start) {
    return Find(lines, line, start, lines.protocol->LineCount());
}

// The lines as veldranox-cli prints them: each followed by a line feed.
py::str Text(const ProtocolLines& lines) {
    const Protocol& protocol = *lines.protocol;
    std::string text;
    // Saves growing the text again and again. A size that is too small costs only time, as
    // appending still grows it.
    text.reserve(protocol.TextSize());
    for (std::size_t i = 0; i < protocol.LineCount(); ++i) {
        text += protocol.Line(i);
        text += '\n';
    }
    return FileSystemText(text);
}

}  // namespace

// The iterator needs a registration of its own, or __iter__ could not return one to Python.
void RegisterProtocolLines(py::module_& module) {
    py::class_<ProtocolLineIterator>(module, "_ProtocolLineIterator")
        .def("__iter__", [](ProtocolLineIterator& self) -> ProtocolLineIterator& { return self; })
        .def("__next__", [](ProtocolLineIterator& self) {
            // next stays at the end, so further calls raise StopIteration again.
            if (self.next >= self.protocol->LineCount()) throw py::stop_iteration();
            return LineAt(*self.protocol, self.next++);
        });

    py::class_<ProtocolLines>(module, "ProtocolLines", R"doc(The protocol of a run, line by line.

A read-only sequence of str without line ends: len(), indexing (also negative),
slices (a list of str), iteration, in, index() and count(). The lines stay in the run's own store, so a
protocol of millions of lines costs no more than its text; list(protocol) makes
them all str at once. text() gives the protocol as veldranox-cli prints it.)doc")
        .def("__len__", [](const ProtocolLines& self) { return self.protocol->LineCount(); })
        .def("__getitem__",
             [](const ProtocolLines& self, py::ssize_t index) {
                 return LineAt(*self.protocol, IndexOf(self, index));
             })
        .def("__getitem__",
             [](const ProtocolLines& self, const py::slice& slice) {
                 py::ssize_t start = 0, stop = 0, step = 0, length = 0;
                 // Clips the bounds to the lines there are and gives the number of items. It fails
                 // with the Python error already set, for example for a step of 0.
                 if (!slice.compute(static_cast<py::ssize_t>(self.protocol->LineCount()), &start,
                                    &stop, &step, &length)) {
                     throw py::error_already_set();
                 }
                 py::list lines;
                 // Counts items rather than comparing with stop, which works for steps of either
                 // sign: [::-1] over 3 lines has start 2, step -1 and length 3, and reads 2, 1, 0.
                 for (py::ssize_t i = 0; i < length; ++i) {
                     lines.append(LineAt(*self.protocol, static_cast<std::size_t>(start)));
                     start += step;
                 }
                 return lines;
             })
        .def("__iter__",
             [](const ProtocolLines& self) {
                 return ProtocolLineIterator{self.protocol, 0};
             })
        .def("__contains__", [](const ProtocolLines& self,
                                const py::handle& line) { return Find(self, line, 0).has_value(); })
        .def(
            "index",
            [](const ProtocolLines& self, const py::handle& line, const py::object& start,
               const py::object& stop) {
                // Bounds as list.index takes them: negative ones count from the end.
                py::ssize_t first = 0, last = 0, step = 0, length = 0;
                py::slice(start, stop, py::none())
                    .compute(static_cast<py::ssize_t>(self.protocol->LineCount()), &first, &last,
                             &step, &length);
                const auto from = static_cast<std::size_t>(first);
                // index(line, 5, 2) has its stop before its start; raising the stop to 5 makes the
                // range empty, which ends in the ValueError below.
                const auto to = static_cast<std::size_t>(std::max(first, last));
                if (auto found = Find(self, line, from, to)) return *found;
                throw py::value_error("line is not in the protocol");
            },
            py::arg("line"), py::arg("start") = 0, py::arg("stop") = py::none(),
            R"doc(index($self, line, start=0, stop=None)
--

The index of the first line equal to line within [start, stop), as
list.index finds it; ValueError when there is none.)doc")
        .def(
            "count",
            [](const ProtocolLines& self, const py::handle& line) {
                std::size_t count = 0;
                // Goes on one past each hit, so no line is counted twice. After a hit on the last
                // line the start equals the line count, and the search ends.
                for (auto at = Find(self, line, 0); at; at = Find(self, line, *at + 1)) ++count;
                return count;
            },
            py::arg("line"), R"doc(count($self, line)
--

How many lines are equal to line.)doc")
        .def("text", &Text, R"doc(text($self)
--

The whole protocol as one str, every line followed by "\n", as veldranox-cli
prints it on standard output.)doc")
        .def("__repr__", [](const ProtocolLines& self) {
            return "<ProtocolLines of " + std::to_string(self.protocol->LineCount()) + " lines>";
        });
}

}  // namespace vdx::python
