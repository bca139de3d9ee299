// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

// The Python signatures of the functions that run a conversion or a sum: each keyword with its
// type, its default and the parameter row it sets. The module binds its functions to these
// names and checks the values against the rows; the type stub and the docstrings are written
// from them and the rows at build time, so the three cannot drift apart. A keyword that sets
// a "no-..." flag row is the row's name without "no-", True by default: mean=False gives
// no-mean.

namespace vdx::python {

// Which parameter table a function's keywords set; PoleFigure: the pole figure's own rows, then
// VORK's.
enum class KeywordTable { Vork, Helmi, Sum, PoleFigure };

struct PythonKeyword {
    std::string_view name;          // "multiplier"
    std::string_view type;          // the stub's annotation: "int", "StrPath | None"
    std::string_view defaultValue;  // a Python literal; empty for a required argument
    std::string_view row = {};      // the row it sets; empty for none
    // What the docstring says before the row's help (or instead of it, without a row).
    std::string_view doc = {};
    // The doc says what the keyword does in Python's own words, instead of the row's help; the
    // row still gives its range and what it needs or excludes.
    bool ownWords = false;
};

struct PythonFunction {
    std::string_view name;
    KeywordTable table;
    std::span<const PythonKeyword> positional;  // may also be given by name
    std::span<const PythonKeyword> keywords;    // keyword-only
    std::string_view returns;                   // the stub's return type
    std::string_view summary;                   // the docstring's summary and extended summary
    std::string_view returnsDoc;
    std::string_view raisesDoc;
};

inline constexpr std::string_view ProgressDoc =
    "progress(done, total) is called at the start and after every file. When it raises, or "
    "Ctrl+C comes (KeyboardInterrupt), the run is cancelled as the window's Cancel button "
    "cancels it: the files in progress are finished, the protocol says so, and the exception "
    "is raised.";

inline constexpr std::string_view ConversionRaises =
    "TypeError\n"
    "    For a keyword of the wrong type, naming it.\n"
    "ValueError\n"
    "    For a value a parameter refuses (``multiplier=0: must be from 1 to 100000``) or a\n"
    "    combination the parameters do not allow (``multiplier=5 needs vanadium=1999 or\n"
    "    2004``), naming the keyword; for a file that cannot be taken, in the program's words.\n"
    "FileNotFoundError, IsADirectoryError, NotADirectoryError\n"
    "    For a file or folder it names that is missing or of the other kind. A missing output\n"
    "    folder is made (OSError when it cannot be).";

inline constexpr std::array<PythonKeyword, 2> VorkPositional = {{
    {"datafile", "StrPath", "", "", "any spectrum file of the sample (steel.A00)"},
    {"output_folder", "StrPath | None", "None", "",
     "the folder of the output files, made when missing (default: the data file's folder)"},
}};

// How the spectra of a VORK sample are read and corrected: convert_vork's keywords and
// pole_figure's.
inline constexpr std::array<PythonKeyword, 9> VorkCorrectionSignature = {{
    {"detectors", "tuple[str, str] | str", "('A', 'S')", "detectors",
     "the first and last detector letter, ('C', 'F') or 'C-F':"},
    {"positions", "tuple[int, int] | str", "(0, 71)", "positions",
     "the first and last sample position, (first, last) or 'A-B':"},
    {"prepared", "bool", "False", "prepared"},
    {"monitors", "StrPath | None", "None", "monitors"},
    {"mean", "bool", "True", "no-mean"},
    {"vanadium", "Literal[1999, 2004] | str | None", "None", "vanadium"},
    {"multiplier", "int", "1", "multiplier"},
    {"shift", "int", "0", "shift"},
    {"fix_zeroes", "bool", "False", "fix-zeroes"},
}};

template <std::size_t Before, std::size_t After>
constexpr std::array<PythonKeyword, Before + VorkCorrectionSignature.size() + After>
WithVorkCorrections(const std::array<PythonKeyword, Before>& before,
                    const std::array<PythonKeyword, After>& after) {
    std::array<PythonKeyword, Before + VorkCorrectionSignature.size() + After> all{};
    std::size_t i = 0;
    for (const PythonKeyword& keyword : before) all[i++] = keyword;
    for (const PythonKeyword& keyword : VorkCorrectionSignature) all[i++] = keyword;
    for (const PythonKeyword& keyword : after) all[i++] = keyword;
    return all;
}

// The last keywords of both conversions: the protocol file, its numbers and the progress.
inline constexpr std::array<PythonKeyword, 3> ConversionRunKeywords = {{
    {"protocol_file", "bool", "True", "", "False writes no VELDRANOX_protocol.txt."},
    {"decimal_separator", "str | None", "None", "",
     "'.' or ',' for the numbers of the protocol instead of the system's decimal separator."},
    {"progress", "Progress | None", "None", "", ProgressDoc},
}};

inline constexpr auto VorkKeywords = WithVorkCorrections<2, 3>(
    {{{"single", "bool", "False", "single"}, {"single_bank", "bool", "False", "single-bank"}}},
    ConversionRunKeywords);

inline constexpr std::array<PythonKeyword, 2> HelmiPositional = {{
    {"files", "StrPath | Iterable[StrPath]", "", "",
     "one HELMI spectrum file or a list of them; the last letter a..o of a base name selects "
     "the detector"},
    {"output_folder", "StrPath | None", "None", "",
     "the folder of the output files, made when missing (default: the files' folder)"},
}};

inline constexpr std::array<PythonKeyword, 10> HelmiKeywords = {{
    {"script", "StrPath | None", "None", "script"},
    {"detectors", "Mapping[str, str] | Iterable[tuple[str, str]] | None", "None", "detector",
     "{letter: NAME}; each item:"},
    {"vanadium", "StrPath | Iterable[StrPath] | None", "None", "vanadium",
     "one path or a list of them:"},
    {"vanadium_of", "Mapping[str, int] | Iterable[tuple[str, int]] | None", "None", "vanadium-of",
     "{letter: N}; each item:"},
    {"normalize", "bool", "True", "no-normalize"},
    {"multiplier", "int", "1", "multiplier"},
    {"fix_negative", "bool", "True", "no-fix-negative"},
    ConversionRunKeywords[0],
    ConversionRunKeywords[1],
    ConversionRunKeywords[2],
}};

inline constexpr std::array<PythonKeyword, 2> SumPositional = {{
    {"samples", "Sequence[StrPath | SumSample | None]", "", "",
     "samples 1, 2 and 3 (None leaves one out; sample 1 is needed), each the path of any of "
     "its spectrum files or a SumSample dict of the keys below"},
    {"output_folder", "StrPath | None", "None", "",
     "the folder of the summed files, made when missing (default: sample 1's folder)"},
}};

inline constexpr std::array<PythonKeyword, 4> SumKeywords = {{
    {"name", "str", "'SumSample'", "name"},
    {"decimal_separator", "str | None", "None", "",
     "'.' or ',' to read the coefficients files' numbers with instead of the system's "
     "decimal separator."},
    {"partial_sums", "Literal['keep', 'scale', 'skip']", "'keep'", "partial-sums"},
    {"progress", "Progress | None", "None", "",
     "progress(done, total) is called at the start and after every input file. When it "
     "raises, or Ctrl+C comes (KeyboardInterrupt), the sum stops after the files in progress "
     "and the exception is raised."},
}};

// The keys of one sample's dict in sum_samples (the stub's SumSample).
inline constexpr std::array<PythonKeyword, 5> SumSampleKeys = {{
    {"datafile", "StrPath", "", "sample"},
    {"monitors", "StrPath | None", "None", "monitors"},
    {"coefficients", "StrPath | None", "None", "coefficients"},
    {"prepared", "bool", "False", "prepared"},
    {"rotation", "int", "0", "rotate"},
}};

inline constexpr std::array<PythonKeyword, 1> PoleFigurePositional = {{
    {"datafile", "StrPath", "", "", "any spectrum file of the sample (steel.A00)"},
}};

inline constexpr auto PoleFigureKeywords = WithVorkCorrections<2, 0>(
    {{{"tof", "tuple[float, float] | Sequence[tuple[float, float]]", "", "tof",
       "the peak's window of time of flight (from, to) in microseconds, both ends included, "
       "or a list of windows; channel i (from 0) lies at (i + 1) x 64 microseconds.",
       true},
      {"background", "int | None", "5", "background",
       "a linear background through the mean of this many channels on each side of the "
       "window is subtracted; None subtracts none.",
       true}}},
    {});

inline constexpr std::array<PythonFunction, 4> PythonFunctions = {{
    {"convert_vork", KeywordTable::Vork, VorkPositional, VorkKeywords, "ConversionResult",
     "Convert a VORK sample into GSAS data files and a MAUD script file.\n\n"
     "The files are those \"veldranox-cli vork\" writes with the same parameters, byte for "
     "byte.",
     "ConversionResult\n    What the run did: its error events, files and protocol.",
     ConversionRaises},
    {"convert_helmi", KeywordTable::Helmi, HelmiPositional, HelmiKeywords, "ConversionResult",
     "Convert HELMI spectrum files into GSAS data files.\n\n"
     "The files are those \"veldranox-cli helmi\" writes with the same parameters, byte for "
     "byte.",
     "ConversionResult\n    What the run did: its error events, files and protocol.",
     ConversionRaises},
    {"sum_samples", KeywordTable::Sum, SumPositional, SumKeywords, "SumResult",
     "Sum the corresponding spectra of up to three VORK samples.\n\n"
     "The sum is a new sample of 'prepared' spectrum files <name>.A00 .. <name>.S71, as "
     "\"veldranox-cli sum\" writes it, byte for byte; <name>_protocol.txt lists every summed "
     "file with its samples.",
     "SumResult\n    The files written and those that could not be.",
     "TypeError\n"
     "    For a keyword or sample key of the wrong type, naming it.\n"
     "ValueError\n"
     "    For a value a parameter refuses, naming the keyword; for files it cannot take and for\n"
     "    an output that would replace a sample's own files, in the program's words.\n"
     "FileNotFoundError, IsADirectoryError, NotADirectoryError\n"
     "    For a file or folder it names that is missing or of the other kind. A missing output\n"
     "    folder is made (OSError when it cannot be)."},
    {"pole_figure", KeywordTable::PoleFigure, PoleFigurePositional, PoleFigureKeywords,
     "PoleFigure",
     "The intensity pole figure of a peak over a VORK sample.\n\n"
     "The spectra are corrected as convert_vork with the same keywords corrects them, and the "
     "figure is that of \"veldranox-cli polefigure\". Nothing is written.",
     "PoleFigure\n    Per point its angles, intensity and uncertainty (NaN where it has none).",
     "TypeError\n"
     "    For a keyword of the wrong type, naming it.\n"
     "ValueError\n"
     "    For a value a parameter refuses, naming the keyword; for a window without channels.\n"
     "FileNotFoundError, IsADirectoryError\n"
     "    For a file it names that is missing or of the other kind."},
}};

// The function named `name`; a name the table does not have is a fault of the program.
inline const PythonFunction& PythonFunctionNamed(std::string_view name) {
    for (const PythonFunction& function : PythonFunctions) {
        if (function.name == name) return function;
    }
    throw std::logic_error("no Python function " + std::string(name));
}

}  // namespace vdx::python
