// SPDX-License-Identifier: GPL-3.0-or-later
// The conversions and the sum, with typed keywords. Each keyword sets the row of the parameter
// tables that the command line's option of the same meaning sets, and the set-up steps of the
// logic take them from there, as they do for the command line: the settings a run receives
// are those the tool would give it, so the files are the same bytes.

#include <pybind11/stl.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/given_paths.h"
#include "core/paths.h"
#include "core/run.h"
#include "core/system_locale.h"
#include "helmi/helmi_options_setup.h"
#include "helmi/helmi_parameters.h"
#include "instruments/conversion_settings.h"
#include "instruments/instrument_registry.h"
#include "notice/program_notice.h"
#include "python/bindings.h"
#include "python/keyword_rows.h"
#include "python/protocol_lines.h"
#include "python/python_docstrings.h"
#include "python/python_host.h"
#include "python/python_signatures.h"
#include "python/python_values.h"
#include "python/vork_keywords.h"
#include "sum/sum_options_setup.h"
#include "sum/sum_parameters.h"
#include "vork/vork_options_setup.h"

namespace vdx::python {

namespace {

// Takes the arguments of three Python functions, turns them into the options of the VORK
// conversion, the HELMI conversion or the sum, runs it and hands back a result object. Keywords
// are read through KeywordRows first, while Python objects may be touched; file work then happens
// inside InterpreterUnlocked scopes, which leave their messages in string streams to be raised or
// warned about afterwards. Both conversions end in RunConversion, while SumSamples does its own
// run and builds its own result. RegisterConversions binds the functions and the two result types
// to the module.
struct ConversionResult {
    std::int64_t errorCount = 0;
    std::string writeFailure;
    py::list files;
    ProtocolLines protocol;
    // A default py::object holds no object at all, not None, so RunConversion must assign this and
    // protocolFile before the result reaches Python. The list above needs no such care, as it
    // starts out as an empty list.
    py::object outputFolder;
    py::object protocolFile;
    bool protocolFileFailed = false;

    // The flag is tested apart from the count, so a protocol file that was not written whole makes
    // the run not ok even with no error event.
    bool ok() const { return errorCount == 0 && !protocolFileFailed; }
    std::string version() const { return std::string(ProgramVersion); }
};

// What SumSamples hands to Python, where it is called SumResult. The Python objects in it are
// filled after the interpreter has been taken back; nothing here is written during the sum itself.
struct SumSamplesResult {
    py::list files;
    py::list filesNotWritten;
    py::object outputFolder;
    std::string outputName;
    std::string message;
    // Maps a file name to the tuple of sample numbers, counted from 1, that fed the file.
    py::dict partialFiles;
    std::string partialMessage;
    py::object protocolFile;
    std::string writeFailure;

    // Computed from the list at each call, so the count and the names cannot disagree.
    std::size_t errorCount() const { return filesNotWritten.size(); }
    // A sum that wrote nothing is not ok either, even when no file is listed as failed.
    bool ok() const { return filesNotWritten.empty() && !files.empty(); }
    std::string version() const { return std::string(ProgramVersion); }
};

// Tells a single path from a list of them. A str and a bytes object are Python sequences too, so
// callers must ask this before they treat a value as a sequence. Path objects are known by their
// __fspath__ method, not by their class.
bool IsOnePath(const py::handle& value) {
    return py::isinstance<py::str>(value) || py::isinstance<py::bytes>(value) ||
           py::hasattr(value, "__fspath__");
}

// The items of a list argument; TypeError naming `keyword` for what is not one (a path is
// not a sequence of characters).
py::sequence SequenceArgument(const py::handle& value, std::string_view keyword,
                              std::string_view expected) {
    // The path test has to be there, as a str would pass the sequence test and be split into
    // characters. Sets and generators fail the second test and are refused as well.
    if (IsOnePath(value) || !py::isinstance<py::sequence>(value)) {
        throw py::type_error(std::string(keyword) + " must be " + std::string(expected) + ", not " +
                             Py_TYPE(value.ptr())->tp_name);
    }
    // Borrowing only takes another reference and converts nothing; the check above is what makes
    // the cast valid.
    return py::reinterpret_borrow<py::sequence>(value);
}

// One path, or several (a str is one path, not a sequence of characters).
std::vector<std::string> PathList(const py::handle& paths, std::string_view keyword) {
    // A single path becomes a list of one, so callers need only one loop. An empty list gives an
    // empty vector without complaint, and ConvertHelmi refuses that itself for its spectrum files.
    if (IsOnePath(paths)) return {PathArgument(paths, keyword)};
    std::vector<std::string> list;
    for (const py::handle path : SequenceArgument(paths, keyword, "a path or a list of paths")) {
        list.push_back(PathArgument(path, keyword));
    }
    return list;
}

// "KEY=VALUE" of a mapping or of (key, value) pairs, in their order.
std::vector<std::pair<std::string, py::object>> Pairs(const py::handle& items) {
    // Anything with an items method counts as a mapping; anything else is iterated as it stands.
    py::object pairs = py::hasattr(items, "items")
                           ? items.attr("items")()
                           : py::object(py::reinterpret_borrow<py::object>(items));
    std::vector<std::pair<std::string, py::object>> list;
    for (const py::handle pair : pairs) {
        auto entry = py::reinterpret_borrow<py::sequence>(pair);
        if (py::len(entry) != 2) throw py::type_error("expected (key, value) pairs");
        // The key is turned into text by str(), so a key 1 becomes "1", while the value stays a
        // Python object whose type the caller checks under its own keyword. Pairs with equal keys
        // are all kept.
        list.emplace_back(py::str(entry[0]), py::reinterpret_borrow<py::object>(entry[1]));
    }
    return list;
}

// "keyword[repr(key)]=repr(value)" of one item of a mapping keyword.
std::string ItemShown(std::string_view keyword, const std::string& key, const py::handle& value) {
    return std::string(keyword) + "[" + std::string(py::repr(py::str(key))) +
           "]=" + std::string(py::repr(value));
}

// A missing output folder is made once every check has passed, as the command-line tool makes
// it; one that cannot be made is an OSError with the program's words.
void MakeOutputFolder(const std::optional<std::string>& folder) {
    // The qualifier reaches the core function; the bare name would find this wrapper instead,
    // which returns nothing.
    const Result<std::string> made = vdx::MakeOutputFolder(folder);
    // Both callers are inside an InterpreterUnlocked scope, so the failure leaves as a C++
    // exception, which ends that scope on its way out.
    if (!made) throw FileSystemFailure(made.failure().message);
}

// The common end of both conversions. It expects checked settings and resolved paths, makes the
// output folder, runs, and then sorts the outcome: first whatever has to be raised, then the
// result object. Nothing of the result is built while the interpreter is unlocked.
ConversionResult RunConversion(DiffractometerKind kind, ConversionSettings& settings,
                               const std::vector<std::string>& dataFiles,
                               const std::optional<std::string>& outputFolder,
                               std::optional<char> decimalSeparator, CallbackProgress& progress) {
    // Both live outside the block below because they are read after the interpreter is back: the
    // protocol is moved out of memory, the rest comes from outcome.
    RunMemory memory;
    RunOutcome outcome;
    {
        const InterpreterUnlocked unlocked;
        // Comes before the run, so a folder that cannot be made stops the call before any
        // conversion has started.
        MakeOutputFolder(outputFolder);
        PythonRunHost host(dataFiles, outputFolder,
                           decimalSeparator.value_or(LocaleDecimalSeparator()), progress);
        outcome = RunConversionOf(kind, settings, memory, host);
    }
    // Asked before the outcome is looked at, so a failure kept by the progress object takes
    // precedence over a refusal or failure of the run.
    progress.RaiseIfFailed();
    // The host answers both dialogs, so a run that did not start is a fault of this module.
    if (!outcome.started) throw std::logic_error("the conversion run did not start");
    // Another run holds the output folder: refused as by the command-line tool, before
    // anything was read or written.
    if (!outcome.refusal.empty()) RaiseRefusal(outcome.refusal);
    // A run that ran out of memory gives no result object, whereas error events and write failures
    // are reported inside one.
    if (!outcome.failure.empty()) RaiseOutOfMemory(outcome.failure);
    ConversionResult result;
    result.errorCount = outcome.errorCount;
    result.writeFailure = outcome.writeFailure;
    // The run reports bare names, so each is joined to the folder the run itself names, not to the
    // argument, which may be empty.
    for (const std::string& name : outcome.writtenFiles) {
        result.files.append(PathObject(JoinPath(outcome.outputFolder, name)));
    }
    // Moves the protocol instead of copying it; memory.protocol must not be read after this. From
    // here on it is const and shared.
    result.protocol.protocol = std::make_shared<const Protocol>(std::move(memory.protocol));
    result.outputFolder = PathObject(outcome.outputFolder);
    result.protocolFileFailed = outcome.protocolFileFailed;
    // None stands both for a protocol file with no path and for one that failed;
    // protocolFileFailed tells the two apart.
    result.protocolFile = outcome.protocolFilePath.empty() || outcome.protocolFileFailed
                              ? py::none()
                              : PathObject(outcome.protocolFilePath);
    return result;
}

// Works from cheap checks to costly ones: each keyword alone, then their combinations, then the
// settings and the look at the data, and only then the run. Changing that order changes which of
// several mistakes the caller is told about.
ConversionResult ConvertVork(const py::handle& datafile, const py::handle& outputFolder,
                             const py::handle& single, const py::handle& singleBank,
                             const py::handle& detectors, const py::handle& positions,
                             const py::handle& prepared, const py::handle& monitors,
                             const py::handle& mean, const py::handle& vanadium,
                             const py::handle& multiplier, const py::handle& shift,
                             const py::handle& fixZeroes, const py::handle& protocolFile,
                             const py::handle& decimalSeparator, const py::object& callback) {
    CallbackProgress progress(callback);
    VorkOptions options;
    // Keeps a reference to options and writes into it with each row set, so options must be
    // declared first and outlive it.
    KeywordRows rows(PythonFunctionNamed("convert_vork"), VorkParameters(), options);
    std::optional<std::string> output = OptionalPath(outputFolder, "output_folder");
    // These are all plain handles, so the compiler cannot notice two of them changing places.
    SetVorkCorrections(rows, {detectors, positions, prepared, monitors, mean, vanadium, multiplier,
                              shift, fixZeroes});
    rows.SetFlag("single", single, "single");
    // The row is spelled with a hyphen and the keyword with an underscore; the last argument is
    // the spelling that messages show.
    rows.SetFlag("single-bank", singleBank, "single_bank");
    // Goes straight into the options and not through a row, so CheckCombinations does not see it.
    options.choices.makeProtocolFile = FlagArgument(protocolFile, "protocol_file");
    const std::optional<char> separator = DecimalSeparatorArgument(decimalSeparator);
    const std::string data = PathArgument(datafile, "datafile");
    // Has to follow the last row set, since it judges only the rows given so far.
    rows.CheckCombinations();

    ConversionSettings settings;
    // The returned path, not the text in data, is what the look and the run below both use.
    const std::string path = ApplyVorkKeywords(settings, options, data, output);
    // Collects the notes as text while the interpreter is unlocked, because issuing a warning
    // calls into Python.
    std::ostringstream look;
    {
        const InterpreterUnlocked unlocked;
        SayByteOrderLook(PythonMessages(look), path, settings, settings.vork);
    }
    // Issued before the run on purpose: where a warning filter raises, the call ends here, before
    // RunConversion makes the folder or starts the run.
    IssueNotes(look.str());
    return RunConversion(DiffractometerKind::VorkBefore2011, settings, {path}, output, separator,
                         progress);
}

// Follows the same course as ConvertVork, with checks on the number of vanadium files and on the
// indices into them added after the combinations. Keywords that are None set no row, so they take
// no part in the combination rules.
ConversionResult ConvertHelmi(const py::handle& files, const py::handle& outputFolder,
                              const py::handle& script, const py::handle& detectors,
                              const py::handle& vanadium, const py::handle& vanadiumOf,
                              const py::handle& normalize, const py::handle& multiplier,
                              const py::handle& fixNegative, const py::handle& protocolFile,
                              const py::handle& decimalSeparator, const py::object& callback) {
    CallbackProgress progress(callback);
    HelmiOptions options;
    KeywordRows rows(PythonFunctionNamed("convert_helmi"), HelmiParameters(), options);
    std::vector<std::string> dataFiles = PathList(files, "files");
    std::optional<std::string> output = OptionalPath(outputFolder, "output_folder");
    if (!script.is_none())
        rows.Set("script", Shown("script", script), PathArgument(script, "script"));
    if (!detectors.is_none()) {
        // Each item sets the row once: detectors={'z': 'BS'} passes the text "z=BS" and would be
        // shown as detectors['z']='BS' in a refusal.
        for (const auto& [letter, name] : Pairs(detectors)) {
            rows.Set("detector", ItemShown("detectors", letter, name),
                     letter + "=" + TextArgument(name, "detectors"));
        }
    }
    if (!vanadium.is_none()) {
        // The row is set once for each path and adds to options.vanadiumFiles. The keyword is
        // shown whole each time, so a message quotes the argument as the caller wrote it.
        for (const std::string& path : PathList(vanadium, "vanadium")) {
            rows.Set("vanadium", Shown("vanadium", vanadium), path);
        }
    }
    // Runs parallel to the choices made by the vanadium-of row: entry i shows choice i. One text
    // must be pushed for each Set, or the message further down would quote the wrong item.
    std::vector<std::string> vanadiumOfShown;
    if (!vanadiumOf.is_none()) {
        for (const auto& [letter, index] : Pairs(vanadiumOf)) {
            vanadiumOfShown.push_back(ItemShown("vanadium_of", letter, index));
            rows.Set("vanadium-of", vanadiumOfShown.back(),
                     letter + "=" + IntegerArgument(index, "vanadium_of"));
        }
    }
    // The row starts with "no-", so SetFlag turns the sense round: normalize=False sets it and
    // normalize=True leaves it alone. The same holds for fix_negative.
    rows.SetFlag("no-normalize", normalize, "normalize");
    // The 1 is the default at which the row stays unset; it must match the default bound in
    // RegisterConversions.
    rows.SetInteger("multiplier", multiplier, "multiplier", 1);
    rows.SetFlag("no-fix-negative", fixNegative, "fix_negative");
    const bool makeProtocolFile = FlagArgument(protocolFile, "protocol_file");
    const std::optional<char> separator = DecimalSeparatorArgument(decimalSeparator);
    rows.CheckCombinations();
    if (options.vanadiumFiles.size() > static_cast<std::size_t>(HelmiFileLetterTotal)) {
        RaiseKeywordError(Shown("vanadium", vanadium),
                          "at most " + std::to_string(HelmiFileLetterTotal) + " files");
    }
    // Indices count from 0, so with two vanadium files an index of 2 is refused with "0 to 1". The
    // case of no files has its own words, since size() - 1 would wrap round to a huge number
    // there.
    if (const std::optional<std::size_t> i = VanadiumChoiceWithoutFile(options)) {
        RaiseKeywordError(vanadiumOfShown[*i],
                          options.vanadiumFiles.empty()
                              ? std::string("no vanadium file is given")
                              : "must index the vanadium files, 0 to " +
                                    std::to_string(options.vanadiumFiles.size() - 1));
    }
    if (dataFiles.empty()) RaiseKeywordError(Shown("files", files), "no HELMI spectrum file");

    ConversionSettings settings;
    // Declared outside the block so that the refusal can be raised once the interpreter is back.
    Result<void> applied;
    std::ostringstream notes;
    {
        const InterpreterUnlocked unlocked;
        // Each path is replaced by the one ExistingPath returns, and the run gets those. The loops
        // write through references for that reason.
        for (std::string& file : dataFiles) file = ExistingPath("data file", file, PathKind::File);
        for (std::string& file : options.vanadiumFiles) {
            file = ExistingPath("vanadium file", file, PathKind::File);
        }
        if (options.scriptFile) {
            options.scriptFile =
                ExistingPath("script file", *options.scriptFile, PathKind::ReadOnceFile);
        }
        // Only settles the path. The folder is made in RunConversion, after ApplyHelmiOptions has
        // had its chance to refuse.
        ResolveOutputFolder(output);
        applied = ApplyHelmiOptions(settings, settings.helmi, options, makeProtocolFile);
        // Notes are worked out only for options that were applied; a refused call raises and
        // issues none.
        if (applied) SayVanadiumNotes(PythonMessages(notes), options, settings, settings.helmi);
    }
    if (!applied) RaiseRefusal(applied.failure().message);
    IssueNotes(notes.str());
    return RunConversion(DiffractometerKind::Helmi, settings, dataFiles, output, separator,
                         progress);
}

// The keys of a sample's dict, as the stub's SumSample names them.
std::string SampleKeyList() {
    std::string list;
    // Reads the same table as the key check in AddSample, so the message lists exactly the keys
    // that are accepted.
    for (const PythonKeyword& key : SumSampleKeys) {
        list += (list.empty() ? "" : ", ") + std::string(key.name);
    }
    return list;
}

// One sample of sum_samples: the path of one of its spectrum files, or a dict.
void AddSample(KeywordRows<SumOptions>& rows, int number, const py::handle& sample) {
    // The number is 1 for the first sample and goes in front of the values: the path 'b.dat' as
    // sample 2 sets the row "sample" with the text "2=b.dat" and is shown as "datafile='b.dat' of
    // sample 2".
    const std::string n = std::to_string(number);
    const std::string of = " of sample " + n;
    if (!py::isinstance<py::dict>(sample)) {
        if (!IsOnePath(sample)) {
            throw py::type_error("samples must hold a path, a dict or None for each sample, not " +
                                 std::string(Py_TYPE(sample.ptr())->tp_name));
        }
        rows.Set("sample", Shown("datafile", sample) + of,
                 n + "=" + PathArgument(sample, "samples"));
        return;
    }
    auto choices = py::reinterpret_borrow<py::dict>(sample);
    // All keys are checked before the first row is set, so a misspelt key is refused rather than
    // silently left out.
    for (const auto& [key, value] : choices) {
        const std::string name = py::str(key);
        bool known = false;
        for (const PythonKeyword& sampleKey : SumSampleKeys) known |= sampleKey.name == name;
        if (!known) {
            throw py::value_error("sample " + n + ": unknown key '" + name +
                                  "' (keys: " + SampleKeyList() + ")");
        }
    }
    if (!choices.contains("datafile")) {
        throw py::value_error("sample " + n + " needs a 'datafile': any spectrum file of it");
    }
    const py::object datafile = choices["datafile"];
    rows.Set("sample", Shown("datafile", datafile) + of,
             n + "=" + PathArgument(datafile, "datafile"));
    // Here the key is also the name of the row. A None counts as a key that was not given.
    for (const char* key : {"monitors", "coefficients"}) {
        if (choices.contains(key) && !choices[key].is_none()) {
            const py::object path = choices[key];
            rows.Set(key, Shown(key, path) + of, n + "=" + PathArgument(path, key));
        }
    }
    // Only True sets the row, and its text is the bare sample number, with no "=" part.
    if (choices.contains("prepared") && FlagArgument(choices["prepared"], "prepared")) {
        rows.Set("prepared", "prepared=True" + of, n);
    }
    if (choices.contains("rotation")) {
        const py::object rotation = choices["rotation"];
        const std::string shown = Shown("rotation", rotation) + of;
        // The range is checked here, before the row sees the value, so that the message can name
        // the sample. Unlike SetInteger, a rotation of 0 still sets its row.
        const std::int64_t degrees = IntegerIn(rotation, "rotation", shown, RotationRange);
        rows.Set("rotate", shown, n + "=" + std::to_string(degrees));
    }
}

// Reads the samples into numbered rows, checks them together, then resolves the paths, sums and
// builds the result. The interpreter is unlocked from the first path lookup to the end of the sum.
SumSamplesResult SumSamples(const py::handle& samples, const py::handle& outputFolder,
                            const py::handle& name, const py::handle& decimalSeparator,
                            const py::handle& partialSums, const py::object& callback) {
    CallbackProgress progress(callback);
    SumOptions options;
    KeywordRows rows(PythonFunctionNamed("sum_samples"), SumParameters(), options);
    const py::sequence list =
        SequenceArgument(samples, "samples", "a list of samples (a path, a dict or None each)");
    // Checked before any sample is read, so the numbers given to AddSample stay within
    // SumSampleCount.
    if (py::len(list) > static_cast<std::size_t>(SumSampleCount)) {
        RaiseKeywordError("samples", "at most " + std::to_string(SumSampleCount) +
                                         " samples, not " + std::to_string(py::len(list)));
    }
    int number = 0;
    for (const py::handle sample : list) {
        ++number;
        // A None uses up its number: when item 2 is None, the item after it is still sample 3.
        if (!sample.is_none()) AddSample(rows, number, sample);
    }
    std::optional<std::string> output = OptionalPath(outputFolder, "output_folder");
    // Unlike the optional paths, this row and partial-sums are set even when the keyword is left
    // at its default, so the defaults pass through the same parsing as given values.
    rows.Set("name", Shown("name", name), TextArgument(name, "name"));
    const std::optional<char> separator = DecimalSeparatorArgument(decimalSeparator);
    rows.Set("partial-sums", Shown("partial_sums", partialSums),
             TextArgument(partialSums, "partial_sums"));
    rows.CheckCombinations();
    // Index 0 is sample 1. Both an empty list and a None in first place end up here.
    if (!options.dataFiles[0]) {
        RaiseKeywordError("samples", "sample 1 is needed (any spectrum file of it)");
    }
    if (const Result<void> usable = CheckSumName(options.name); !usable) {
        RaiseKeywordError(Shown("name", name), RefusalReason(usable.failure().message));
    }
    // Standard input can be read through only once, so at most one monitor or coefficients file
    // may name it. Each comparison adds 0 or 1, and a file that was not given compares unequal.
    std::size_t fromStandardInput = 0;
    for (std::size_t i = 0; i < SumSampleCount; ++i) {
        fromStandardInput += options.monitorFiles[i] == StandardInputName;
        fromStandardInput += options.coefficientsFiles[i] == StandardInputName;
    }
    if (fromStandardInput > 1) {
        RaiseKeywordError("samples", "only one file can be read from standard input (-)");
    }

    SumInputs inputs;
    std::ostringstream refusal;
    SumResult sum;
    {
        const InterpreterUnlocked unlocked;
        for (std::size_t i = 0; i < SumSampleCount; ++i) {
            const std::string which = " of sample " + std::to_string(i + 1);
            // A reference, as are the two below, so the resolved path replaces the given one in
            // options.
            auto& data = options.dataFiles[i];
            if (data) data = ExistingPath("data file" + which, *data, PathKind::VorkSpectrumFile);
            auto& monitors = options.monitorFiles[i];
            if (monitors) {
                monitors = ExistingPath("monitor file" + which, *monitors, PathKind::ReadOnceFile);
            }
            auto& coefficients = options.coefficientsFiles[i];
            if (coefficients) {
                coefficients = ExistingPath("detector coefficients file" + which, *coefficients,
                                            PathKind::ReadOnceFile);
            }
        }
        ResolveOutputFolder(output);
        Result<void> ready = SelectSumOptions(inputs, options, output, separator,
                                              LocaleDecimalSeparator(), PythonMessages(refusal));
        // Each step runs only if the one before succeeded. The overwrite check stands before
        // MakeOutputFolder, so a refusal here leaves no new folder behind.
        if (ready) ready = CheckOutputOverwrite(inputs, options.name);
        if (ready) {
            MakeOutputFolder(output);
            sum = SumUpOptions(inputs, options, progress, progress.CancelSignal());
        } else {
            refusal << ready.failure().message;
        }
    }
    // Tested before sum is looked at: after a refusal in the set-up no sum was run, and sum holds
    // nothing but its defaults.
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
        // The samples are a bit mask in which bit 0 is sample 1, hence the i + 1: a mask of 2
        // gives (2,) and a mask of 3 gives (1, 2).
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

// Neither result class gets a constructor, so Python code can only receive instances. Read-only
// attributes cannot be rebound, but the lists behind them are the very ones in the struct:
// error_count and ok of a SumResult follow a change made to them.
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
            // Relies on the protocol pointer being set, which RunConversion does for each result
            // it returns.
            return "ConversionResult(error_count=" + std::to_string(self.errorCount) +
                   ", files=" + std::to_string(self.files.size()) +
                   ", protocol=" + std::to_string(self.protocol.protocol->LineCount()) + " lines)";
        });

    // The Python name differs from the C++ one because SumResult is already the type that
    // SumUpOptions returns.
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

    // The names and defaults are those of python_signatures.h, from which the docstrings
    // (whose first line is the signature Python shows) and the type stub are written.
    module.def("convert_vork", &ConvertVork, py::arg("datafile"),
               py::arg("output_folder") = py::none(), py::kw_only(), py::arg("single") = false,
               py::arg("single_bank") = false, py::arg("detectors") = py::make_tuple("A", "S"),
               py::arg("positions") = py::make_tuple(0, 71), py::arg("prepared") = false,
               py::arg("monitors") = py::none(), py::arg("mean") = true,
               py::arg("vanadium") = py::none(), py::arg("multiplier") = 1, py::arg("shift") = 0,
               py::arg("fix_zeroes") = false, py::arg("protocol_file") = true,
               py::arg("decimal_separator") = py::none(), py::arg("progress") = py::none(),
               ConvertVorkDoc);

    // Names after kw_only must be given by keyword. The True defaults of normalize and
    // fix_negative leave their "no-" rows unset, and the multiplier of 1 has to equal the default
    // passed to SetInteger in ConvertHelmi.
    module.def("convert_helmi", &ConvertHelmi, py::arg("files"),
               py::arg("output_folder") = py::none(), py::kw_only(), py::arg("script") = py::none(),
               py::arg("detectors") = py::none(), py::arg("vanadium") = py::none(),
               py::arg("vanadium_of") = py::none(), py::arg("normalize") = true,
               py::arg("multiplier") = 1, py::arg("fix_negative") = true,
               py::arg("protocol_file") = true, py::arg("decimal_separator") = py::none(),
               py::arg("progress") = py::none(), ConvertHelmiDoc);

    // The defaults "SumSample" and "keep" are parsed like given values, so a new default must be
    // one that its row accepts.
    module.def("sum_samples", &SumSamples, py::arg("samples"),
               py::arg("output_folder") = py::none(), py::kw_only(), py::arg("name") = "SumSample",
               py::arg("decimal_separator") = py::none(), py::arg("partial_sums") = "keep",
               py::arg("progress") = py::none(), SumSamplesDoc);
}

}  // namespace vdx::python
