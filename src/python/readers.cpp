// SPDX-License-Identifier: GPL-3.0-or-later
// The readers of the instruments' and the program's files, each a thin call of the logic's
// own reader: the arrays it fills become numpy arrays, its status an exception.

#include <pybind11/stl.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/files.h"
#include "core/paths.h"
#include "core/read_failure.h"
#include "core/system_locale.h"
#include "formats/gsas_reader.h"
#include "helmi/helmi_assignments.h"
#include "helmi/helmi_script.h"
#include "helmi/helmi_spectrum.h"
#include "helmi/helmi_vanadium.h"
#include "instruments/conversion_settings.h"
#include "instruments/instrument_registry.h"
#include "python/bindings.h"
#include "python/python_values.h"
#include "sum/detector_coefficients.h"
#include "sum/sum_options_setup.h"
#include "vork/protocol_file.h"
#include "vork/spectrum_file.h"
#include "vork/vanadium_tables.h"
#include "vork/vork_parameters.h"

namespace vdx::python {

namespace {

// Reads spectrum, GSAS, protocol, coefficient and script files, and the built-in vanadium values,
// into objects that RegisterReaders exposes to Python. Each file reader converts its arguments
// under the interpreter's lock, gives the lock up only while the C++ reader works on plain
// buffers, and builds exceptions and Python objects once it is held again. The two spectrum
// readers open the file first and look for the cause when that fails; the others call
// RequireReadableFile beforehand and turn a later failure into a ValueError. Vectors then pass
// into numpy arrays through ArrayFrom.
struct VorkSpectrumFile {
    py::object path;
    std::string byteOrder;
    py::array_t<std::uint16_t> counts;
    py::array_t<std::int32_t> highChannels;
    std::size_t bytesRead = 0;
    bool sizeMatches = false;
};

// The times of the channels are not stored: the "times" property derives them from start, step and
// the length of counts. Python sees step as channel_width.
struct GsasFile {
    py::object path;
    std::string title;
    int bank = 0;
    double start = 0;
    double step = 0;
    py::array_t<std::int32_t> counts;
};

// counts and table differ where the file is silent: a position it does not give is absent from
// counts but has an entry in table. A count of 1 read from the file can so be told from the 1 that
// fills a gap.
struct MonitorCountsFile {
    py::object path;
    py::dict counts;
    py::array_t<std::int32_t> table;
    py::list listing;
};

struct HelmiScriptFile {
    py::object path;
    py::dict detectors;
    py::list listing;
};

struct VanadiumSpectrum {
    int year = 0;
    int shift = 0;
    double peak = 0;
    py::array_t<double> values;
};

// The comparison is exact, so "Original" or an empty text is refused. The caller converts the
// order before it opens the file, and a wrong word is therefore reported even when the file is
// missing too.
VorkByteOrder ByteOrderArgument(const std::string& byteOrder) {
    if (byteOrder == "original") return VorkByteOrder::Original;
    if (byteOrder == "prepared") return VorkByteOrder::Prepared;
    throw py::value_error(
        "byte_order must be 'original' (big-endian, as the instrument writes) "
        "or 'prepared' (little-endian), not '" +
        byteOrder + "'");
}

// The path goes through RaiseValueError as file system bytes, so a name that is not UTF-8 can
// still be quoted. Callers come here only after a successful open, with strict set.
[[noreturn]] void RaiseWrongSize(const std::string& path, std::size_t expected) {
    RaiseValueError("File size is not equal to " + std::to_string(expected) + ": " + path +
                    " (strict=False reads it all the same)");
}

VorkSpectrumFile ReadVorkSpectrumFile(py::handle pathArgument, const std::string& byteOrder,
                                      bool strict) {
    const std::string path = PathArgument(pathArgument);
    const VorkByteOrder order = ByteOrderArgument(byteOrder);
    // Default settings give the buffers their VORK size: 3100 channels of two bytes, 6200 bytes in
    // all. The size named in the error message is taken from the same buffer.
    VorkSpectrumBuffers buffers{ConversionSettings{}};
    PrefixRead read;
    std::vector<std::int32_t> high;
    // Sized and zeroed before the read, and a plain vector rather than a numpy array, because it
    // is filled while the lock is released.
    std::vector<std::uint16_t> counts(buffers.spectrum.size());
    {
        // No Python object may be touched inside this block. Its closing brace takes the lock
        // back, which the raising functions and PathObject below depend on.
        const InterpreterUnlocked unlocked;
        // As a conversion finds it: under its exact name, or else ignoring letter case.
        InputFinder finder;
        read = finder.ReadPrefix(FolderOf(path), FileNameOf(path), buffers.bytes,
                                 FileOrigin::NamedByUser);
        // When nothing was opened there is nothing to decode; the error is raised after the block,
        // since raising needs the lock.
        if (read.opened) {
            // The decoder's return value serves only as a capacity here; which channels are listed
            // is decided by the loop.
            high.reserve(DecodeVorkSpectrum(buffers.bytes, order, buffers.spectrum));
            for (std::size_t i = 0; i < buffers.spectrum.size(); ++i) {
                const std::int32_t count = buffers.spectrum[i];
                // The decoded value is a 32-bit integer, narrowed to the unsigned 16 bits of the
                // file's channels. A count of 40000 stays 40000 and does not turn negative.
                counts[i] = static_cast<std::uint16_t>(count);
                // The limit itself is not listed: 32767 passes, 32768 is noted. What is stored is
                // the channel's index, not its count, and the rising loop keeps the list in
                // ascending order.
                if (count > 32767) high.push_back(static_cast<std::int32_t>(i));
            }
        }
    }
    if (!read.opened) RaiseUnreadableFile(path);
    // Without strict a file of the wrong size still gives a result, and the caller can tell from
    // size_matches and bytes_read.
    if (strict && !read.sizeMatches) RaiseWrongSize(path, buffers.bytes.size());
    // The path returned is the one asked for, even if the finder opened a file spelt in other
    // letter case. Both vectors are given up here and must not be used afterwards.
    return {PathObject(path),           byteOrder,      ArrayFrom(std::move(counts)),
            ArrayFrom(std::move(high)), read.bytesRead, read.sizeMatches};
}

py::array_t<std::int32_t> ReadHelmiSpectrumFile(py::handle pathArgument, bool strict) {
    const std::string path = PathArgument(pathArgument);
    ConversionSettings settings;
    (void)ApplyDiffractometerSelection(settings, DiffractometerKind::Helmi);
    // The instrument has to be selected before this line, because both sizes are derived from the
    // settings: 3900 channels of four bytes make 15600. The bytes start as zero, so the part a
    // short file leaves unfilled decodes to 0.
    std::vector<std::uint8_t> bytes(HelmiExpectedBytes(settings));
    Spectrum spectrum(HelmiChannels(settings));
    PrefixRead read;
    {
        const InterpreterUnlocked unlocked;
        // The path is used as given, without the InputFinder that lets the VORK reader ignore
        // letter case.
        read = ReadFilePrefix(path, bytes, FileOrigin::NamedByUser);
        if (read.opened) DecodeHelmiSpectrum(bytes, spectrum);
    }
    if (!read.opened) RaiseUnreadableFile(path);
    // As in the VORK reader, the failed open is dealt with first, so a missing file is an OSError
    // and not a complaint about its size.
    if (strict && !read.sizeMatches) RaiseWrongSize(path, bytes.size());
    return ArrayFrom(std::move(spectrum));
}

GsasFile ReadGsasFile(py::handle pathArgument) {
    const std::string path = PathArgument(pathArgument);
    RequireReadableFile(path);
    // The lambda confines the release of the lock to the read: its result is built first, then the
    // lock is taken back as the lambda returns. The result is not const, unlike in the readers
    // below, because its counts are moved out.
    Result<GsasConstantStepData> read = [&] {
        const InterpreterUnlocked unlocked;
        return ReadGsasConstantStepFile(path);
    }();
    // The file could be opened a moment ago, so a failure here is raised as ValueError with the
    // reader's own words.
    if (!read) RaiseValueError(read.failure().message);
    GsasConstantStepData& data = *read;
    return {PathObject(path), data.title, data.bank,
            data.start,       data.step,  ArrayFrom(std::move(data.counts))};
}

MonitorCountsFile ReadMonitorCountsFile(py::handle pathArgument) {
    const std::string path = PathArgument(pathArgument);
    RequireReadableFile(path);
    VorkProtocolReaderState state;
    std::vector<std::string> listing;
    // Starts with no position marked; the reader marks those the file gives, and the loop below
    // relies on these marks.
    PositionsRead positionsRead{};
    const Result<void> read = [&] {
        const InterpreterUnlocked unlocked;
        return ReadVorkProtocolFile(state, path, &listing, &positionsRead);
    }();
    if (!read) RaiseValueError(read.failure().message);
    const auto& table = state.pendingMonitorCounts.counts;
    py::dict counts;
    for (std::size_t position = 0; position < table.size(); ++position) {
        // The table has a value at each position, so the value alone cannot show whether the file
        // gave it. If only position 5 is marked, counts has the single key 5 while table keeps its
        // full length.
        if (positionsRead[position]) counts[py::int_(position)] = table[position];
    }
    // The table belongs to the reader's state, so it is copied into a vector that ArrayFrom can
    // take over.
    return {PathObject(path), counts,
            ArrayFrom(std::vector<std::int32_t>(table.begin(), table.end())), TextList(listing)};
}

char DecimalSeparatorArgument(const std::optional<std::string>& separator) {
    // None means the locale's separator, looked up at each call and not once when the module is
    // loaded.
    if (!separator) return LocaleDecimalSeparator();
    // The length is counted in UTF-8 bytes: "," passes, while an empty text, ".," or a single
    // character outside ASCII is refused.
    if (separator->size() != 1) {
        throw py::value_error("decimal_separator must be one character such as '.' or ',', not '" +
                              *separator + "'");
    }
    return separator->front();
}

py::array_t<double> ReadCoefficientsFile(py::handle pathArgument,
                                         const std::optional<std::string>& separator) {
    const std::string path = PathArgument(pathArgument);
    // Checked before the file is looked at, so a wrong separator is reported first.
    const char decimalSeparator = DecimalSeparatorArgument(separator);
    RequireReadableFile(path);
    const Result<DetectorCoefficientsRead> read = [&] {
        const InterpreterUnlocked unlocked;
        return ReadDetectorCoefficients(path, decimalSeparator);
    }();
    // A value that is not a number keeps the reader's own message. This test has to precede the
    // general refusal below, which words its message differently and adds the path.
    if (!read && read.failure().kind == FailureKind::NotANumber) {
        RaiseValueError(read.failure().message);
    }
    // The whole result is passed, so that a read that failed and one whose content is not accepted
    // are refused alike. The code after this block reads the value without another test and
    // depends on that.
    if (!CoefficientsTaken(read)) {
        RaiseValueError("the detector coefficients file " + CoefficientsRefusal(read) + ": " +
                        path);
    }
    const auto& values = read->coefficients.values;
    // Copied, not moved: the result is const and ArrayFrom needs a vector of its own.
    return ArrayFrom(std::vector<double>(values.begin(), values.end()));
}

HelmiScriptFile ReadHelmiScriptFile(py::handle pathArgument) {
    const std::string path = PathArgument(pathArgument);
    RequireReadableFile(path);
    HelmiAssignmentDraft draft;
    TextView listing;
    const Result<void> read = [&] {
        const InterpreterUnlocked unlocked;
        return ReadHelmiScript(draft, path, listing, false);
    }();
    if (!read) RaiseValueError(read.failure().message);
    py::dict detectors;
    // letter is an index, not a character. The same index selects the detector in draft.detectorOf
    // and the letter in HelmiFileLetters, so the two must keep the same order.
    for (std::size_t letter = 0; letter < draft.detectorOf.size(); ++letter) {
        // Letters without a detector are left out, so a lookup in the dict raises KeyError instead
        // of giving a placeholder.
        if (draft.detectorOf[letter] == NotAssigned) continue;
        detectors[py::str(std::string(HelmiFileLetters[letter]))] =
            std::string(DetectorNameOf(draft.detectorOf[letter]));
    }
    return {PathObject(path), detectors, TextList(listing)};
}

VanadiumSpectrum BuiltInVanadium(py::handle year, py::handle shift) {
    // The year is turned into text whatever its type, so 1999 and "1999" are the same choice;
    // VanadiumOf judges the text. The option names here and below are those of the command line.
    const VanadiumChoice choice = VanadiumOf("--vanadium", py::str(year));
    // Two checks in turn: IntegerArgument raises TypeError for 1.5 or True, then IntegerInRange
    // tests the text against the permitted shifts. Despite its name, channels holds the shift,
    // while channelCount is the length of the spectrum.
    const std::int32_t channels =
        IntegerInRange("--shift", IntegerArgument(shift, "shift"), VanadiumShiftRange);
    const int channelCount = ConversionSettings{}.channelCount;
    std::vector<double> values(static_cast<std::size_t>(channelCount));
    for (int channel = 0; channel < channelCount; ++channel) {
        // The shift is applied on lookup: with a shift of 3, element 0 holds the built-in value of
        // channel 3.
        values[static_cast<std::size_t>(channel)] = VanadiumAt(choice, channel, channels);
    }
    // Any choice but the 1999 one is reported as 2004, so a further spectrum would need its own
    // case here.
    return {choice == VanadiumChoice::Vanadium1999Smoothed ? 1999 : 2004, channels,
            VanadiumSpectrumFor(choice).peak, ArrayFrom(std::move(values))};
}

// Gives, for example, GsasData(PosixPath('a.gda'), bank 1, 3100 channels). It calls Python's repr
// on the path and so needs the interpreter's lock.
std::string Repr(std::string_view type, const py::object& path, const std::string& rest) {
    return std::string(type) + "(" + std::string(py::repr(path)) + ", " + rest + ")";
}

}  // namespace

// The classes have no constructor for Python; their objects come only from the functions below. A
// class must be registered before such a function is called, or pybind11 cannot convert the result
// and raises TypeError.
void RegisterReaders(py::module_& module) {
    py::class_<VorkSpectrumFile>(module, "VorkSpectrum",
                                 "A VORK spectrum file as read_vork_spectrum() found it.")
        .def_readonly("path", &VorkSpectrumFile::path,
                      "The path asked for (pathlib.Path); the file read may differ from it in\n"
                      "letter case.")
        .def_readonly("byte_order", &VorkSpectrumFile::byteOrder,
                      "'original' (big-endian) or 'prepared' (little-endian).")
        .def_readonly("counts", &VorkSpectrumFile::counts,
                      "The 3100 channel counts, numpy uint16; 0 where a short file ends.")
        .def_readonly("high_channels", &VorkSpectrumFile::highChannels,
                      "Channels whose count lies above 32767, numpy int32, ascending. A\n"
                      "conversion reports each as an error (\"Very high (>32767) intensity\");\n"
                      "about half of all channels are here when the byte order is wrong.")
        .def_readonly("bytes_read", &VorkSpectrumFile::bytesRead,
                      "Bytes taken from the file: 6200, or fewer for a short file.")
        .def_readonly("size_matches", &VorkSpectrumFile::sizeMatches,
                      "Whether the file holds exactly 6200 bytes.")
        .def("__repr__", [](const VorkSpectrumFile& self) {
            // The size is mentioned only when it is wrong: a good file ends in "0 above 32767)", a
            // short one read with strict=False in "0 above 32767, wrong size)".
            return Repr("VorkSpectrum", self.path,
                        self.byteOrder + ", " + std::to_string(self.counts.size()) + " channels, " +
                            std::to_string(self.highChannels.size()) + " above 32767" +
                            (self.sizeMatches ? "" : ", wrong size"));
        });

    py::class_<GsasFile>(module, "GsasData", "A GSAS data file as read_gsas() read it.")
        .def_readonly("path", &GsasFile::path, "The file read (pathlib.Path).")
        .def_readonly("title", &GsasFile::title, "The title line without its trailing blanks.")
        .def_readonly("bank", &GsasFile::bank, "The bank number of the BANK line.")
        .def_readonly("start", &GsasFile::start,
                      "Time of the first channel in microseconds (the channel width).")
        .def_readonly("channel_width", &GsasFile::step,
                      "The constant time step in microseconds: 64 for VORK, 2 for HELMI.")
        .def_readonly("counts", &GsasFile::counts, "The counts in channel order, numpy int32.")
        .def_property_readonly(
            "times",
            [](const GsasFile& self) {
                // Computed anew on each access, so changing the returned array does not affect the
                // object.
                std::vector<double> times(static_cast<std::size_t>(self.counts.size()));
                for (std::size_t i = 0; i < times.size(); ++i) {
                    // Multiplied out for each channel instead of adding the step repeatedly, so
                    // rounding errors do not build up. With start 64 and step 64, channel 2 lies
                    // at 192.
                    times[i] = self.start + self.step * static_cast<double>(i);
                }
                return ArrayFrom(std::move(times));
            },
            "The time of flight of each channel in microseconds, numpy float64.")
        .def("__repr__", [](const GsasFile& self) {
            return Repr("GsasData", self.path,
                        "bank " + std::to_string(self.bank) + ", " +
                            std::to_string(self.counts.size()) + " channels");
        });

    // def_readonly prevents only the attributes from being replaced; the dict, the list and the
    // arrays behind them can still be changed from Python.
    py::class_<MonitorCountsFile>(module, "MonitorCounts",
                                  "The monitor counts of a VORK protocol file.")
        .def_readonly("path", &MonitorCountsFile::path, "The file read (pathlib.Path).")
        .def_readonly("counts", &MonitorCountsFile::counts,
                      "{position: count} for each sample position 0..71 the file gives; a\n"
                      "later marker for a position replaces an earlier one.")
        .def_readonly("table", &MonitorCountsFile::table,
                      "The 72 counts a conversion uses, numpy int32: 1 where the file gives none.")
        .def_readonly("listing", &MonitorCountsFile::listing,
                      "The listing of the VORK set-up dialog: the file's name, size and bytes\n"
                      "read, then each position and count as they stand in the file.")
        .def("__repr__", [](const MonitorCountsFile& self) {
            // Counts the positions the file gave, not the length of the table.
            return Repr("MonitorCounts", self.path,
                        std::to_string(self.counts.size()) + " positions");
        });

    py::class_<HelmiScriptFile>(module, "HelmiScript",
                                "The detector assignments of a HELMI script file.")
        .def_readonly("path", &HelmiScriptFile::path, "The file read (pathlib.Path).")
        .def_readonly("detectors", &HelmiScriptFile::detectors,
                      "{letter: detector name} for each data-file letter the script assigns.\n"
                      "The bank of a detector is its place in HELMI_DETECTOR_NAMES plus 1.")
        .def_readonly("listing", &HelmiScriptFile::listing,
                      "The listing of the HELMI set-up dialog after reading the script.")
        .def("__repr__", [](const HelmiScriptFile& self) {
            // Shows the whole dict of assignments, not just its size as the other classes do.
            return Repr("HelmiScript", self.path, std::string(py::repr(self.detectors)));
        });

    py::class_<VanadiumSpectrum>(module, "VanadiumSpectrum",
                                 "A built-in smoothed vanadium spectrum of VORK.")
        .def_readonly("year", &VanadiumSpectrum::year, "1999 or 2004.")
        .def_readonly("shift", &VanadiumSpectrum::shift,
                      "The shift in channels: channel i holds the value of channel i + shift.")
        .def_readonly("peak", &VanadiumSpectrum::peak,
                      "The height of the main peak, by which the normalisation multiplies.")
        .def_readonly("values", &VanadiumSpectrum::values,
                      "The 3100 values by which the channels are divided, numpy float64.")
        .def("__repr__", [](const VanadiumSpectrum& self) {
            // Has no file behind it and so does not use Repr; the text looks like
            // VanadiumSpectrum(2004, shift=-3).
            return "VanadiumSpectrum(" + std::to_string(self.year) +
                   ", shift=" + std::to_string(self.shift) + ")";
        });

    // byte_order may be given by position, but strict only by name. The signature at the head of
    // each doc text is written by hand, so a changed default has to be changed there as well.
    module.def("read_vork_spectrum", &ReadVorkSpectrumFile, py::arg("path"),
               py::arg("byte_order") = "original", py::kw_only(), py::arg("strict") = true,
               R"doc(read_vork_spectrum(path, byte_order='original', *, strict=True)
--

Read one VORK spectrum file: 3100 channels of unsigned 16-bit counts.

byte_order is 'original' (big-endian, as the instrument writes them) or
'prepared' (little-endian, after pre-processing or from sum_samples()).
A file missing under its exact name is found ignoring letter case, as a
conversion finds it (steel.a00 for steel.A00).

Returns a VorkSpectrum: counts (numpy uint16) and the channels above
32767 that a conversion would report. Raises FileNotFoundError (or another
OSError) when the file cannot be read, and ValueError when it does not hold
exactly 6200 bytes unless strict is False; then the channels a short file
does not supply are 0 and only the first 6200 bytes of a long one are used.)doc");

    module.def("read_helmi_spectrum", &ReadHelmiSpectrumFile, py::arg("path"), py::kw_only(),
               py::arg("strict") = true,
               R"doc(read_helmi_spectrum(path, *, strict=True)
--

Read one HELMI spectrum file (data or vanadium): 3900 channels of signed
32-bit little-endian counts.

Returns a numpy int32 array of 3900 counts. Raises FileNotFoundError (or
another OSError) when the file cannot be read, and ValueError when it does
not hold exactly 15600 bytes unless strict is False; then the channels a
short file does not supply are 0.)doc");

    // The path is bound as a plain handle, here as in the other readers, so pybind11 accepts any
    // object and PathArgument decides, with an error that names the argument.
    module.def("read_gsas", &ReadGsasFile, py::arg("path"),
               R"doc(read_gsas(path)
--

Read a GSAS data file (.gda) that this program wrote: one bank of constant
time steps (CONST) in STD records.

Returns a GsasData with the bank number, the channel width and the counts
(numpy int32). Raises ValueError, saying why, for any other GSAS form
(other binnings, ESD, ALT or FXYE records, several banks) and for a
damaged file, and FileNotFoundError (or another OSError) when the file
cannot be read.)doc");

    module.def("read_monitor_counts", &ReadMonitorCountsFile, py::arg("path"),
               R"doc(read_monitor_counts(path)
--

Read the monitor counts of the sample positions from a VORK protocol file,
as the VORK set-up dialog and convert_vork(monitors=...) do.

Returns a MonitorCounts: the counts the file gives by position, the table
of all 72 a conversion uses, and the dialog's listing. Raises ValueError
with "Protocol file read ERROR!!!" when a marker has too little text before
it (or the file is larger than 256 MiB), and with "'x' is not a valid
integer value" for a count or position that is not a number.)doc");

    // The None default reaches ReadCoefficientsFile as an empty optional; pybind11/stl.h supplies
    // that conversion.
    module.def("read_detector_coefficients", &ReadCoefficientsFile, py::arg("path"), py::kw_only(),
               py::arg("decimal_separator") = py::none(),
               R"doc(read_detector_coefficients(path, *, decimal_separator=None)
--

Read a detector coefficients file of the sum tool, in either form: the
parameter file ("data_global", a key line, then value lines such as
" 0.9864(14)") or the list (" 1.0234 ;A" lines, from A to S or S to A).

Numbers are read with decimal_separator, by default that of the user's
locale (LC_ALL, LC_NUMERIC, LANG), as the program reads them. Returns a
numpy float64 array of 19 coefficients for the detectors A..S (1.0 for
each the file gives no value for). Raises ValueError for a file in
neither form and with "'x' is not a valid floating point value" for a
value that is not a number.)doc");

    module.def("read_helmi_script", &ReadHelmiScriptFile, py::arg("path"),
               R"doc(read_helmi_script(path)
--

Read the detector assignments from the "#Detectors:" block of a HELMI
script file (.py or .txt, CR LF line ends).

Returns a HelmiScript: {letter: detector name} and the HELMI set-up
dialog's listing. Raises ValueError with "Script file read ERROR!!!" when
the file has no such block, or it has no entry or is cut off.)doc");

    // Both arguments arrive as unconverted handles, so BuiltInVanadium's own checks word the
    // errors instead of pybind11's overload message.
    module.def("vanadium_spectrum", &BuiltInVanadium, py::arg("year"), py::arg("shift") = 0,
               R"doc(vanadium_spectrum(year, shift=0)
--

The built-in smoothed vanadium spectrum of 1999 or 2004 by which
convert_vork(vanadium=...) divides, shifted by -10..10 channels.

Returns a VanadiumSpectrum: its peak height and the 3100 values. A
normalised count is round(multiplier * peak * count / value). Raises
ValueError for another year or shift, in the words of veldranox-cli.)doc");
}

}  // namespace vdx::python
