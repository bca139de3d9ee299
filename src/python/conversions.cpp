// SPDX-License-Identifier: GPL-3.0-or-later
// The conversions and the sum, with keyword settings. Each keyword becomes the option of
// veldranox-cli that means the same, and the command-line tool's own parser and set-up steps
// take them from there: a value the tool refuses is refused here with its words, and the
// settings a run receives are those the tool would give it, so the files are the same bytes.

#include <pybind11/stl.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "cli/cli_options.h"
#include "cli/command_requests.h"
#include "cli/conversion_command.h"
#include "core/given_paths.h"
#include "core/paths.h"
#include "core/run.h"
#include "core/system_locale.h"
#include "instruments/conversion_settings.h"
#include "instruments/instrument_registry.h"
#include "notice/program_notice.h"
#include "python/bindings.h"
#include "python/command_arguments.h"
#include "python/protocol_lines.h"
#include "python/python_host.h"
#include "python/python_values.h"

namespace vdx::python {

namespace {

struct ConversionResult {
    std::int64_t errorCount = 0;
    std::string writeFailure;
    py::list files;
    ProtocolLines protocol;
    py::object outputFolder;
    py::object protocolFile;
    bool protocolFileFailed = false;

    bool ok() const { return errorCount == 0 && !protocolFileFailed; }
    std::string version() const { return std::string(ProgramVersion); }
};

struct SumSamplesResult {
    py::list files;
    py::list filesNotWritten;
    py::object outputFolder;
    std::string outputName;
    std::string message;
    py::dict partialFiles;
    std::string partialMessage;
    py::object protocolFile;
    std::string writeFailure;

    std::size_t errorCount() const { return filesNotWritten.size(); }
    bool ok() const { return filesNotWritten.empty() && !files.empty(); }
    std::string version() const { return std::string(ProgramVersion); }
};

bool IsOnePath(const py::handle& value) {
    return py::isinstance<py::str>(value) || py::isinstance<py::bytes>(value) ||
           py::hasattr(value, "__fspath__");
}

// The items of a list argument; TypeError naming `keyword` for what is not one (a path is
// not a sequence of characters).
py::sequence SequenceArgument(const py::handle& value, std::string_view keyword,
                              std::string_view expected) {
    if (IsOnePath(value) || !py::isinstance<py::sequence>(value)) {
        throw py::type_error(std::string(keyword) + " must be " + std::string(expected) + ", not " +
                             Py_TYPE(value.ptr())->tp_name);
    }
    return py::reinterpret_borrow<py::sequence>(value);
}

// One path, or several (a str is one path, not a sequence of characters).
std::vector<std::string> PathList(const py::handle& paths, std::string_view keyword) {
    if (IsOnePath(paths)) return {PathArgument(paths, keyword)};
    std::vector<std::string> list;
    for (const py::handle path : SequenceArgument(paths, keyword, "a path or a list of paths")) {
        list.push_back(PathArgument(path, keyword));
    }
    return list;
}

// "KEY=VALUE" of a mapping or of (key, value) pairs, in their order.
std::vector<std::pair<std::string, py::object>> Pairs(const py::handle& items) {
    py::object pairs = py::hasattr(items, "items")
                           ? items.attr("items")()
                           : py::object(py::reinterpret_borrow<py::object>(items));
    std::vector<std::pair<std::string, py::object>> list;
    for (const py::handle pair : pairs) {
        auto entry = py::reinterpret_borrow<py::sequence>(pair);
        if (py::len(entry) != 2) throw py::type_error("expected (key, value) pairs");
        list.emplace_back(py::str(entry[0]), py::reinterpret_borrow<py::object>(entry[1]));
    }
    return list;
}

// A missing output folder is made, as the command-line tool makes it once every check has
// passed; one that cannot be made is an OSError with the tool's words.
void MakeOutputFolder(const std::optional<std::string>& folder) {
    std::string note;
    if (!vdx::MakeOutputFolder(folder, note)) throw FileSystemFailure(note);
}

ConversionResult RunConversion(DiffractometerKind kind, ConversionSettings& settings,
                               const std::vector<std::string>& dataFiles,
                               const std::optional<std::string>& outputFolder,
                               std::optional<char> decimalSeparator, CallbackProgress& progress) {
    RunMemory memory;
    RunOutcome outcome;
    {
        const InterpreterUnlocked unlocked;
        MakeOutputFolder(outputFolder);
        PythonRunHost host(dataFiles, outputFolder,
                           decimalSeparator.value_or(LocaleDecimalSeparator()), progress);
        outcome = RunConversionOf(kind, settings, memory, host);
    }
    progress.RaiseIfFailed();
    // The host answers both dialogs, so a run that did not start is a fault of this module.
    if (!outcome.started) throw std::logic_error("the conversion run did not start");
    // Another run holds the output folder: refused as by the command-line tool, before
    // anything was read or written.
    if (!outcome.refusal.empty()) RaiseRefusal(outcome.refusal);
    if (!outcome.failure.empty()) RaiseOutOfMemory(outcome.failure);
    ConversionResult result;
    result.errorCount = outcome.errorCount;
    result.writeFailure = outcome.writeFailure;
    for (const std::string& name : outcome.writtenFiles) {
        result.files.append(PathObject(JoinPath(outcome.outputFolder, name)));
    }
    result.protocol.protocol = std::make_shared<const Protocol>(std::move(memory.protocol));
    result.outputFolder = PathObject(outcome.outputFolder);
    result.protocolFileFailed = outcome.protocolFileFailed;
    result.protocolFile = outcome.protocolFilePath.empty() || outcome.protocolFileFailed
                              ? py::none()
                              : PathObject(outcome.protocolFilePath);
    return result;
}

ConversionResult ConvertVork(const py::handle& datafile, const py::handle& outputFolder,
                             const py::handle& detectors, const py::handle& positions,
                             const py::handle& single, const py::handle& prepared,
                             const py::handle& singleBank, const py::handle& monitors,
                             const py::handle& mean, const py::handle& vanadium,
                             const py::handle& multiplier, const py::handle& shift,
                             const py::handle& fixZeroes, const py::handle& protocolFile,
                             const py::handle& decimalSeparator, const py::object& callback) {
    CallbackProgress progress(callback);
    Arguments args;
    args.Path("--output", outputFolder, "output_folder");
    args.Flag("--no-protocol-file", protocolFile, "protocol_file", false);
    args.Flag("--single", single, "single");
    args.Flag("--prepared", prepared, "prepared");
    args.Value("--detectors", TextArgument(detectors, "detectors"));
    args.Value("--positions", PositionsText(positions));
    args.Flag("--single-bank", singleBank, "single_bank");
    args.Path("--monitors", monitors, "monitors");
    args.Flag("--no-mean", mean, "mean", false);
    if (!vanadium.is_none()) {
        args.Value("--vanadium", py::isinstance<py::str>(vanadium)
                                     ? TextArgument(vanadium, "vanadium")
                                     : IntegerArgument(vanadium, "vanadium"));
    }
    args.Integer("--multiplier", multiplier, "multiplier", "1");
    args.Integer("--shift", shift, "shift", "0");
    args.Flag("--fix-zeroes", fixZeroes, "fix_zeroes");
    args.DecimalSeparator(decimalSeparator);
    args.Operands({PathArgument(datafile, "datafile")});

    cli::VorkRequest request;
    ConversionSettings settings;
    std::ostringstream refusal;
    bool applied;
    {
        const InterpreterUnlocked unlocked;
        request = cli::ParseVorkArguments(args.list());
        applied = cli::ApplyVorkRequest(settings, request, refusal);
    }
    if (!applied) RaiseRefusal(refusal.str());
    return RunConversion(DiffractometerKind::VorkBefore2011, settings, request.dataFiles,
                         request.outputFolder, request.decimalSeparator, progress);
}

ConversionResult ConvertHelmi(const py::handle& files, const py::handle& outputFolder,
                              const py::handle& script, const py::handle& detectors,
                              const py::handle& vanadium, const py::handle& vanadiumOf,
                              const py::handle& normalize, const py::handle& multiplier,
                              const py::handle& fixNegative, const py::handle& protocolFile,
                              const py::handle& decimalSeparator, const py::object& callback) {
    CallbackProgress progress(callback);
    Arguments args;
    args.Path("--output", outputFolder, "output_folder");
    args.Flag("--no-protocol-file", protocolFile, "protocol_file", false);
    args.Path("--script", script, "script");
    if (!detectors.is_none()) {
        for (const auto& [letter, name] : Pairs(detectors)) {
            args.Value("--detector", letter + "=" + TextArgument(name, "detectors"));
        }
    }
    if (!vanadium.is_none()) {
        for (const std::string& path : PathList(vanadium, "vanadium")) {
            args.Value("--vanadium", path);
        }
    }
    if (!vanadiumOf.is_none()) {
        for (const auto& [letter, index] : Pairs(vanadiumOf)) {
            args.Value("--vanadium-of", letter + "=" + IntegerArgument(index, "vanadium_of"));
        }
    }
    args.Flag("--no-normalize", normalize, "normalize", false);
    args.Integer("--multiplier", multiplier, "multiplier", "1");
    args.Flag("--no-fix-negative", fixNegative, "fix_negative", false);
    args.DecimalSeparator(decimalSeparator);
    args.Operands(PathList(files, "files"));

    cli::HelmiRequest request;
    ConversionSettings settings;
    std::ostringstream refusal;
    bool applied;
    {
        const InterpreterUnlocked unlocked;
        request = cli::ParseHelmiArguments(args.list());
        applied = cli::ApplyHelmiRequest(settings, request, refusal);
    }
    if (!applied) RaiseRefusal(refusal.str());
    return RunConversion(DiffractometerKind::Helmi, settings, request.dataFiles,
                         request.outputFolder, request.decimalSeparator, progress);
}

// One sample of sum_samples(): a path (its data file) or a dict of the sample's choices.
void AddSample(Arguments& args, int number, const py::handle& sample) {
    const std::string n = std::to_string(number);
    if (!py::isinstance<py::dict>(sample)) {
        if (!IsOnePath(sample)) {
            throw py::type_error("samples must hold a path, a dict or None for each sample, not " +
                                 std::string(Py_TYPE(sample.ptr())->tp_name));
        }
        args.Value("--sample", n + "=" + PathArgument(sample, "samples"));
        return;
    }
    static constexpr std::string_view Keys[] = {"datafile", "monitors", "coefficients", "prepared",
                                                "rotation"};
    auto choices = py::reinterpret_borrow<py::dict>(sample);
    for (const auto& [key, value] : choices) {
        const std::string name = py::str(key);
        if (std::find(std::begin(Keys), std::end(Keys), name) == std::end(Keys)) {
            throw py::value_error("sample " + n + ": unknown key '" + name +
                                  "' (keys: datafile, monitors, coefficients, prepared, "
                                  "rotation)");
        }
    }
    if (!choices.contains("datafile")) {
        throw py::value_error("sample " + n + " needs a 'datafile': any spectrum file of it");
    }
    args.Value("--sample", n + "=" + PathArgument(choices["datafile"], "datafile"));
    for (const char* key : {"monitors", "coefficients"}) {
        if (choices.contains(key) && !choices[key].is_none()) {
            args.Value("--" + std::string(key), n + "=" + PathArgument(choices[key], key));
        }
    }
    if (choices.contains("prepared") && FlagArgument(choices["prepared"], "prepared")) {
        args.Value("--prepared", n);
    }
    if (choices.contains("rotation")) {
        args.Value("--rotate", n + "=" + IntegerArgument(choices["rotation"], "rotation"));
    }
}

SumSamplesResult SumSamples(const py::handle& samples, const py::handle& outputFolder,
                            const py::handle& name, const py::handle& decimalSeparator,
                            const py::handle& partialSums, const py::object& callback) {
    CallbackProgress progress(callback);
    Arguments args;
    int number = 0;
    for (const py::handle sample :
         SequenceArgument(samples, "samples", "a list of samples (a path, a dict or None each)")) {
        ++number;
        if (!sample.is_none()) AddSample(args, number, sample);
    }
    args.Path("--output", outputFolder, "output_folder");
    args.Value("--name", TextArgument(name, "name"));
    args.DecimalSeparator(decimalSeparator);
    args.Value("--partial-sums", TextArgument(partialSums, "partial_sums"));

    SumInputs inputs;
    std::ostringstream refusal;
    SumResult sum;
    {
        const InterpreterUnlocked unlocked;
        const cli::SumRequest request = cli::ParseSumArguments(args.list());
        if (cli::SelectSumInputs(inputs, request, LocaleDecimalSeparator(), refusal)) {
            if (auto conflict = OutputOverwriteConflict(inputs, request.name)) {
                refusal << *conflict;
            } else {
                MakeOutputFolder(request.outputFolder);
                sum = cli::SumUpRequest(inputs, request, progress, progress.CancelSignal());
            }
        }
    }
    if (!refusal.str().empty()) RaiseRefusal(refusal.str());
    if (!sum.ran) RaiseRefusal(sum.refusal);
    if (!sum.failure.empty()) RaiseOutOfMemory(sum.failure);
    progress.RaiseIfFailed();
    SumSamplesResult result;
    for (const std::string& file : sum.writtenFiles) {
        result.files.append(PathObject(JoinPath(sum.outputFolder, file)));
    }
    result.filesNotWritten = TextList(sum.filesNotWritten);
    result.outputFolder = PathObject(sum.outputFolder);
    result.outputName = sum.outputName;
    result.message = UnwrittenFilesMessage(sum);
    result.writeFailure = sum.writeFailure;
    for (const SumResult::PartialSum& file : sum.partialFiles) {
        py::list numbers;
        for (int i = 0; i < SumSampleCount; ++i) {
            if ((file.samples >> i) & 1) numbers.append(i + 1);
        }
        result.partialFiles[py::str(file.name)] = py::tuple(numbers);
    }
    result.partialMessage = PartialSumsMessage(sum);
    result.protocolFile = sum.protocolFile.empty()
                              ? py::none()
                              : PathObject(JoinPath(sum.outputFolder, sum.protocolFile));
    return result;
}

}  // namespace

void RegisterConversions(py::module_& module) {
    // A daemon thread's run would go on while the process ends; it stops as Cancel stops it.
    py::module_::import("atexit").attr("register")(py::cpp_function(&StopRunsAtExit));

    py::class_<ConversionResult>(module, "ConversionResult",
                                 "What a conversion run did: its error events, files and protocol.")
        .def_readonly("write_failure", &ConversionResult::writeFailure,
                      "Why output files could not be written, in the system's words\n"
                      "(e.g. 'No space left on device'), or ''.")
        .def_readonly("error_count", &ConversionResult::errorCount,
                      "The run's error events; each stands in the protocol after "
                      "\"   !!!ERROR!!!\".")
        .def_readonly("files", &ConversionResult::files,
                      "The output files written whole (data files and MAUD script), as\n"
                      "pathlib.Path, in the order the protocol names them.")
        .def_readonly("protocol", &ConversionResult::protocol,
                      "The run's protocol, as the program shows it (ProtocolLines).")
        .def_readonly("output_folder", &ConversionResult::outputFolder,
                      "The folder the run wrote to (pathlib.Path).")
        .def_readonly("protocol_file", &ConversionResult::protocolFile,
                      "VELDRANOX_protocol.txt when it was written whole, else None.")
        .def_readonly("protocol_file_failed", &ConversionResult::protocolFileFailed,
                      "The protocol file was wanted but could not be written whole.")
        .def_property_readonly("ok", &ConversionResult::ok,
                               "No error events, and the protocol file (if wanted) written.")
        .def_property_readonly("version", &ConversionResult::version,
                               "The version of VELDRANOX that wrote the files (__version__).")
        .def("__repr__", [](const ConversionResult& self) {
            return "ConversionResult(error_count=" + std::to_string(self.errorCount) +
                   ", files=" + std::to_string(self.files.size()) +
                   ", protocol=" + std::to_string(self.protocol.protocol->LineCount()) + " lines)";
        });

    py::class_<SumSamplesResult>(module, "SumResult", "What sum_samples() wrote.")
        .def_readonly("files", &SumSamplesResult::files,
                      "The summed spectrum files written, as pathlib.Path, detector by\n"
                      "detector and position by position.")
        .def_readonly("files_not_written", &SumSamplesResult::filesNotWritten,
                      "Names of the output files that could not be written.")
        .def_property_readonly("error_count", &SumSamplesResult::errorCount,
                               "How many output files could not be written.")
        .def_readonly("output_folder", &SumSamplesResult::outputFolder,
                      "The folder of the summed files (pathlib.Path).")
        .def_readonly("output_name", &SumSamplesResult::outputName,
                      "The sample name of the summed files, e.g. 'SumSample'.")
        .def_readonly("message", &SumSamplesResult::message,
                      "What the sum window says about files that could not be written, or ''.")
        .def_readonly("write_failure", &SumSamplesResult::writeFailure,
                      "Why the first summed file (or the protocol) that failed could not be\n"
                      "written, in the system's words (e.g. 'No space left on device'), or ''.")
        .def_readonly("partial_files", &SumSamplesResult::partialFiles,
                      "The summed files that fewer than all samples had a file for, each\n"
                      "name with the tuple of the sample numbers that fed it.")
        .def_readonly("partial_message", &SumSamplesResult::partialMessage,
                      "What the sum says of those files, or ''.")
        .def_readonly("protocol_file", &SumSamplesResult::protocolFile,
                      "<name>_protocol.txt beside the summed files (pathlib.Path), or None\n"
                      "when it could not be written.")
        .def_property_readonly("ok", &SumSamplesResult::ok,
                               "Some files were written and none failed.")
        .def_property_readonly("version", &SumSamplesResult::version,
                               "The version of VELDRANOX that wrote the files (__version__).")
        .def("__repr__", [](const SumSamplesResult& self) {
            return "SumResult(files=" + std::to_string(self.files.size()) +
                   ", files_not_written=" + std::to_string(self.filesNotWritten.size()) +
                   ", partial_files=" + std::to_string(self.partialFiles.size()) + ")";
        });

    module.def(
        "convert_vork", &ConvertVork, py::arg("datafile"), py::arg("output_folder") = py::none(),
        py::kw_only(), py::arg("detectors") = "A-S", py::arg("positions") = py::make_tuple(0, 71),
        py::arg("single") = false, py::arg("prepared") = false, py::arg("single_bank") = false,
        py::arg("monitors") = py::none(), py::arg("mean") = true, py::arg("vanadium") = py::none(),
        py::arg("multiplier") = 1, py::arg("shift") = 0, py::arg("fix_zeroes") = false,
        py::arg("protocol_file") = true, py::arg("decimal_separator") = py::none(),
        py::arg("progress") = py::none(),
        R"doc(convert_vork(datafile, output_folder=None, *, detectors='A-S', positions=(0, 71), single=False, prepared=False, single_bank=False, monitors=None, mean=True, vanadium=None, multiplier=1, shift=0, fix_zeroes=False, protocol_file=True, decimal_separator=None, progress=None)
--

Convert a VORK sample into GSAS data files and a MAUD script file, as
"veldranox-cli vork" does, byte for byte.

datafile is any spectrum file of the sample (steel.A00); with single=True
only that file is converted. output_folder defaults to the data file's
folder. The keywords are the command's options: detectors 'X-Y' (letters
A..S, either order), positions (first, last) within 0..71, prepared for
little-endian spectra, single_bank, monitors (a VORK protocol file),
mean=False to keep raw monitor counts, vanadium 1999 or 2004 (with
multiplier 1..100000, shift -10..10 and fix_zeroes), protocol_file=False
to write no VELDRANOX_protocol.txt, decimal_separator '.' or ',' for the
protocol's numbers instead of the system's.

progress(done, total) is called at the start and after every spectrum.
When it raises, or Ctrl+C comes (KeyboardInterrupt), the run is cancelled
as the window's Cancel button cancels it: the files in progress are
finished, the protocol says so, and the exception is raised.
Returns a ConversionResult. Raises ValueError with the words of
veldranox-cli for a value it refuses, and FileNotFoundError (or
IsADirectoryError, NotADirectoryError) for a file or folder it names that
is missing or of the other kind. A missing output folder is made (OSError
when it cannot be).)doc");

    module.def(
        "convert_helmi", &ConvertHelmi, py::arg("files"), py::arg("output_folder") = py::none(),
        py::kw_only(), py::arg("script") = py::none(), py::arg("detectors") = py::none(),
        py::arg("vanadium") = py::none(), py::arg("vanadium_of") = py::none(),
        py::arg("normalize") = true, py::arg("multiplier") = 1, py::arg("fix_negative") = true,
        py::arg("protocol_file") = true, py::arg("decimal_separator") = py::none(),
        py::arg("progress") = py::none(),
        R"doc(convert_helmi(files, output_folder=None, *, script=None, detectors=None, vanadium=None, vanadium_of=None, normalize=True, multiplier=1, fix_negative=True, protocol_file=True, decimal_separator=None, progress=None)
--

Convert HELMI spectrum files into GSAS data files, as "veldranox-cli
helmi" does, byte for byte.

files is one path or a list of them; the last letter a..o of a base name
selects the detector. output_folder defaults to the files' folder. script
is a HELMI script file whose "#Detectors:" block assigns the detectors;
detectors {letter: name} assigns by hand after it; vanadium is a list of
vanadium spectrum files, each given to the letter its base name ends in;
vanadium_of {letter: index} gives a letter the index-th of them;
normalize=False divides by none; multiplier 1..100000; fix_negative=False
keeps negative counts; protocol_file=False writes no protocol file;
decimal_separator '.' or ',' for the protocol's numbers instead of the
system's.

progress(done, total) is called at the start and after every file. When
it raises, or Ctrl+C comes (KeyboardInterrupt), the run is cancelled as
the window's Cancel button cancels it: the files in progress are
finished, the protocol says so, and the exception is raised.
Returns a ConversionResult. Raises ValueError with the words of
veldranox-cli for a value it refuses, and FileNotFoundError (or
IsADirectoryError, NotADirectoryError) for a file or folder it names that
is missing or of the other kind. A missing output folder is made (OSError
when it cannot be).)doc");

    module.def(
        "sum_samples", &SumSamples, py::arg("samples"), py::arg("output_folder") = py::none(),
        py::kw_only(), py::arg("name") = "SumSample", py::arg("decimal_separator") = py::none(),
        py::arg("partial_sums") = "keep", py::arg("progress") = py::none(),
        R"doc(sum_samples(samples, output_folder=None, *, name='SumSample', decimal_separator=None, partial_sums='keep', progress=None)
--

Sum the corresponding spectra of up to three VORK samples into a new
sample of 'prepared' spectrum files <name>.A00 .. <name>.S71, as
"veldranox-cli sum" does, byte for byte.

samples lists samples 1, 2 and 3 (None leaves one out; sample 1 is
needed). Each is the path of any of its spectrum files, or a dict with
'datafile' and optionally 'monitors' (a VORK protocol file),
'coefficients' (a detector coefficients file), 'prepared' (True for
little-endian spectra) and 'rotation' (degrees -180..180, in 5-degree
steps). output_folder defaults to sample 1's folder. decimal_separator
'.' or ',' reads the coefficients files' numbers with it instead of the
system's.

partial_sums says what becomes of a summed file that fewer than all
samples had a file for: 'keep' (their sum, the default), 'scale' (times
samples taking part / samples that had the file) or 'skip' (not written).
The result's partial_files names them, and <name>_protocol.txt lists
every summed file with its samples.

progress(done, total) is called at the start and after every input file.
When it raises, or Ctrl+C comes (KeyboardInterrupt), the sum stops after
the files in progress and the exception is raised.
Returns a SumResult. Raises ValueError with the words of veldranox-cli for
a value it refuses, for files it cannot take and for an output that would
replace a sample's own files, and FileNotFoundError (or another OSError)
for a file or folder it names that is missing or of the other kind. A
missing output folder is made (OSError when it cannot be).)doc");
}

}  // namespace vdx::python
