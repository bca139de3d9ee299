// SPDX-License-Identifier: GPL-3.0-or-later
// make_python_reference stub TEMPLATE OUTPUT | docstrings OUTPUT: writes what the Python module
// says of its conversion functions from their signatures (src/python/python_signatures.h) and
// the parameter rows they set: the type stub (TEMPLATE with its marker line replaced by the
// functions and the SumSample dict) or the C++ header of their numpydoc docstrings. Run at
// build time, so that neither can fall behind the module.
#include <cctype>
#include <fstream>
#include <iostream>
#include <span>
#include <sstream>
#include <string>
#include <string_view>

#include "core/parameter_table.h"
#include "helmi/helmi_parameters.h"
#include "python/python_signatures.h"
#include "reference_text/filled_template.h"
#include "sum/sum_parameters.h"
#include "vork/pole_figure_parameters.h"
#include "vork/vork_parameters.h"

namespace {

using namespace vdx;
using namespace vdx::python;

// Joins the keyword lists of the Python functions with the parameter tables and turns them into
// stub code or docstrings. Lookups run both ways: RowOf goes from a keyword to the row it sets,
// KeywordOfRow from a row name back to the keyword. DocstringHeader builds on Docstring, Entry and
// KeywordText, while StubFunctions needs only names, types and defaults. The text is complete in
// memory before it is written. The pointer returned here points into the table; null means no such
// row.
template <class Values>
const ParameterInfo* RowIn(std::span<const Parameter<Values>> table, std::string_view name) {
    for (const Parameter<Values>& row : table) {
        if (row.info.name == name) return &row.info;
    }
    return nullptr;
}

// An empty name marks a keyword that sets no row. Pole figure functions draw on two tables, their
// own first, so a name present in both gives the pole figure row.
const ParameterInfo* RowOf(KeywordTable table, std::string_view name) {
    if (name.empty()) return nullptr;
    switch (table) {
        case KeywordTable::Vork:
            return RowIn(VorkParameters(), name);
        case KeywordTable::Helmi:
            return RowIn(HelmiParameters(), name);
        case KeywordTable::Sum:
            return RowIn(SumParameters(), name);
        case KeywordTable::PoleFigure: {
            const ParameterInfo* own = RowIn(PoleFigureParameters(), name);
            return own != nullptr ? own : RowIn(VorkParameters(), name);
        }
    }
    return nullptr;
}

// The keyword of `function` (or of a sample's dict) that sets the row `row`.
const PythonKeyword* KeywordOfRow(const PythonFunction& function, std::string_view row) {
    // The first match wins, function keywords before the keys of a sample. The loop variable is a
    // copy of each list while the result points at an element, so the lists have to be views, not
    // containers that own their keywords.
    for (auto list : {function.positional, function.keywords}) {
        for (const PythonKeyword& keyword : list) {
            if (keyword.row == row) return &keyword;
        }
    }
    if (function.table == KeywordTable::Sum) {
        for (const PythonKeyword& keyword : SumSampleKeys) {
            if (keyword.row == row) return &keyword;
        }
    }
    return nullptr;
}

// Goes on behind the inserted text, so a replacement that contains the searched text is not
// replaced again. The searched text must not be empty: it would match everywhere and the loop
// would not end.
void ReplaceAll(std::string& text, std::string_view from, std::string_view to) {
    for (std::size_t at = text.find(from); at != std::string::npos;
         at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
}

// A row's help in Python's words: the options it names become keywords, and what the
// keyword's own line says (the default, repeating) is left out.
std::string RowHelp(const PythonFunction& function, const ParameterInfo& row) {
    std::string help(row.help);
    // Line breaks go first, so that the phrases searched below are found even where the help
    // breaks before or inside them.
    ReplaceAll(help, "\n", " ");
    ReplaceAll(help, "DATAFILE", "datafile");
    for (std::size_t start = help.find(" (default"); start != std::string::npos;
         start = help.find(" (default")) {
        // Cuts up to the first closing bracket: "Width (default 4) of a bin" becomes "Width of a
        // bin". The note itself may therefore hold no brackets.
        help.erase(start, help.find(')', start) + 1 - start);
    }
    ReplaceAll(help, " (repeatable)", "");
    // The name runs over letters, digits and hyphens and is looked up without its leading dashes.
    // An option without a keyword in this function is removed; doubled blanks left behind vanish
    // later in Wrapped.
    for (std::size_t at = help.find("--"); at != std::string::npos; at = help.find("--", at)) {
        std::size_t end = at + 2;
        while (end < help.size() &&
               (std::isalnum(static_cast<unsigned char>(help[end])) != 0 || help[end] == '-')) {
            ++end;
        }
        const PythonKeyword* keyword = KeywordOfRow(function, help.substr(at + 2, end - at - 2));
        help.replace(at, end - at, keyword != nullptr ? std::string(keyword->name) : "");
    }
    return help;
}

// What a keyword's entry of the docstring says: its own words, the row's help, its range and
// what it needs or excludes.
std::string KeywordText(const PythonFunction& function, const PythonKeyword& keyword) {
    std::string text(keyword.doc);
    const ParameterInfo* row = RowOf(function.table, keyword.row);
    // With ownWords the row's help and its choices are left out, but its range, needs and excludes
    // still follow.
    if (row != nullptr && !keyword.ownWords) {
        std::string help = RowHelp(function, *row);
        if (row->name.starts_with("no-")) help = "False: " + help;
        text += (text.empty() ? "" : " ") + help;
    }
    // Ends here even for a row with a range, so a keyword without any words has only its heading
    // line.
    if (text.empty()) return text;
    if (text.back() != '.') text += '.';
    // A sentence begins with a capital, unless with the keyword's own call ("progress(done, ...").
    if (!text.starts_with(std::string(keyword.name) + "(")) {
        text.front() = static_cast<char>(std::toupper(static_cast<unsigned char>(text.front())));
    }
    if (row == nullptr) return text;
    // Only integer types get the sentence, and only if the text lacks the range: with limits 1 and
    // 50, "1..50" in the help suppresses "From 1 to 50."
    if (row->range && keyword.type.find("int") != std::string_view::npos) {
        const std::string lowest = std::to_string(row->range->lowest);
        const std::string highest = std::to_string(row->range->highest);
        if (text.find(lowest + ".." + highest) == std::string::npos) {
            text += " From " + lowest + " to " + highest + ".";
        }
    }
    if (row->kind == ValueKind::Text && row->valueName.find('|') != std::string_view::npos &&
        !keyword.ownWords) {
        std::string choices(row->valueName);
        ReplaceAll(choices, "|", " or ");
        text += " One of " + choices + ".";
    }
    // The test for empty matters: an empty name would match the first keyword that sets no row.
    if (const PythonKeyword* needed =
            !row->needs.empty() ? KeywordOfRow(function, row->needs) : nullptr) {
        text += " Needs " + std::string(needed->name) + ".";
    }
    if (const PythonKeyword* excluded =
            !row->excludes.empty() ? KeywordOfRow(function, row->excludes) : nullptr) {
        // The wording presumes that the excluded row is a "no-" option, whose keyword is set to
        // False.
        text += " Has no effect with " + std::string(excluded->name) + "=False.";
    }
    return text;
}

// `text` in lines of at most 76 characters, each after `indent`.
std::string Wrapped(const std::string& text, std::string_view indent) {
    std::string result, line;
    std::istringstream words(text);
    std::string word;
    while (words >> word) {
        // The 1 is the blank before the word. With an indent of 4 and 60 characters in the line, a
        // word of 11 just fits and one of 12 starts a new line. A word too long for any line is
        // not cut and exceeds the limit.
        if (!line.empty() && indent.size() + line.size() + 1 + word.size() > 76) {
            result += std::string(indent) + line + "\n";
            line.clear();
        }
        line += (line.empty() ? "" : " ") + word;
    }
    if (!line.empty()) result += std::string(indent) + line + "\n";
    return result;
}

std::string Entry(const PythonFunction& function, const PythonKeyword& keyword,
                  std::string_view indent) {
    std::string head =
        std::string(indent) + std::string(keyword.name) + " : " + std::string(keyword.type);
    if (!keyword.defaultValue.empty()) head += ", default " + std::string(keyword.defaultValue);
    return head + "\n" + Wrapped(KeywordText(function, keyword), std::string(indent) + "    ");
}

std::string Signature(const PythonFunction& function) {
    std::string text = std::string(function.name) + "(";
    bool first = true;
    auto add = [&](const PythonKeyword& keyword) {
        text += (first ? "" : ", ") + std::string(keyword.name);
        if (!keyword.defaultValue.empty()) text += "=" + std::string(keyword.defaultValue);
        first = false;
    };
    for (const PythonKeyword& keyword : function.positional) add(keyword);
    // The bare star makes the rest keyword-only. Comma and star are fixed, so the result is valid
    // Python only for functions with at least one positional and one keyword-only parameter.
    text += ", *";
    for (const PythonKeyword& keyword : function.keywords) add(keyword);
    return text + ")";
}

std::string Docstring(const PythonFunction& function) {
    // CPython splits a built-in function's docstring at this marker and offers the part before it
    // as __text_signature__, which inspect.signature reads. The signature therefore stays first
    // and unwrapped.
    std::string text = Signature(function) + "\n--\n\n";
    std::string_view summary = function.summary;
    // Paragraphs are wrapped one at a time, because Wrapped would merge them across the blank
    // line.
    for (std::size_t start = 0; start < summary.size();) {
        std::size_t end = summary.find("\n\n", start);
        if (end == std::string_view::npos) end = summary.size();
        text += Wrapped(std::string(summary.substr(start, end - start)), "") + "\n";
        start = end + 2;
    }
    text += "Parameters\n----------\n";
    for (auto list : {function.positional, function.keywords}) {
        for (const PythonKeyword& keyword : list) {
            text += Entry(function, keyword, "");
            if (keyword.name == "samples") {
                text += "\n    The keys of a SumSample:\n\n";
                for (const PythonKeyword& key : SumSampleKeys) text += Entry(function, key, "    ");
                text += "\n";
            }
        }
    }
    // These two texts are not wrapped, so their line breaks and indents must be stored ready to
    // print.
    text += "\nReturns\n-------\n" + std::string(function.returnsDoc) + "\n\nRaises\n------\n" +
            std::string(function.raisesDoc);
    return text;
}

std::string StubParameter(const PythonKeyword& keyword) {
    std::string text = "    " + std::string(keyword.name) + ": " + std::string(keyword.type);
    if (!keyword.defaultValue.empty()) text += " = " + std::string(keyword.defaultValue);
    return text + ",\n";
}

std::string StubFunctions() {
    // With total=False a type checker accepts samples that lack keys. TypedDict is not imported
    // here, so the template has to do it.
    std::string text = "class SumSample(TypedDict, total=False):\n";
    for (const PythonKeyword& key : SumSampleKeys) {
        text += "    " + std::string(key.name) + ": " + std::string(key.type) + "\n";
    }
    text += "\n";
    for (const PythonFunction& function : PythonFunctions) {
        text += "def " + std::string(function.name) + "(\n";
        for (const PythonKeyword& keyword : function.positional) text += StubParameter(keyword);
        text += "    *,\n";
        for (const PythonKeyword& keyword : function.keywords) text += StubParameter(keyword);
        text += ") -> " + std::string(function.returns) + ": ...\n";
    }
    return text;
}

// The docstrings as C++ raw strings, one constant per function ("convert_vork" gives
// ConvertVorkDoc).
std::string DocstringHeader() {
    std::string text =
        "// Generated by make_python_reference from the Python signatures and the parameter\n"
        "// tables; not to be edited.\n#pragma once\n\nnamespace vdx::python {\n\n";
    for (const PythonFunction& function : PythonFunctions) {
        std::string name;
        bool upper = true;
        for (char c : function.name) {
            if (c == '_') {
                upper = true;
                continue;
            }
            name += upper ? static_cast<char>(std::toupper(static_cast<unsigned char>(c))) : c;
            upper = false;
        }
        // In a raw string quotes and backslashes need no escapes, but the text must not contain
        // the closing delimiter. The signature follows the bracket directly, since it has to begin
        // the docstring.
        text += "inline constexpr const char* " + name + "Doc = R\"doc(" + Docstring(function) +
                ")doc\";\n\n";
    }
    return text + "}  // namespace vdx::python\n";
}

bool Write(const std::string& path, const std::string& content) {
    std::ofstream out(path, std::ios::binary);
    out << content;
    // Closing flushes the buffer, so a full disk shows in the state tested next; a failed open
    // shows there as well.
    out.close();
    if (!out) std::cerr << "make_python_reference: " << path << " could not be written\n";
    return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
    const std::string kind = argc > 1 ? argv[1] : "";
    if (kind == "docstrings" && argc == 3) return Write(argv[2], DocstringHeader()) ? 0 : 1;
    if (kind != "stub" || argc != 4) {
        std::cerr << "usage: make_python_reference stub TEMPLATE OUTPUT | docstrings OUTPUT\n";
        return 2;
    }
    return vdx::reference::WriteFilledTemplate("make_python_reference", argv[2],
                                               "# @FUNCTIONS FROM THE PARAMETER TABLES@",
                                               StubFunctions(), argv[3]);
}
