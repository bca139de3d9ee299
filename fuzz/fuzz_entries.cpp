// SPDX-License-Identifier: GPL-3.0-or-later
#include "fuzz_entries.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "cli/cli_options.h"
#include "cli/command_requests.h"
#include "core/numbers.h"
#include "core/parameter_table.h"
#include "core/run.h"
#include "core/system_paths.h"
#include "formats/gsas_file.h"
#include "formats/gsas_reader.h"
#include "formats/maud_script_reader.h"
#include "helmi/helmi_assignments.h"
#include "helmi/helmi_conversion.h"
#include "helmi/helmi_script.h"
#include "helmi/helmi_spectrum.h"
#include "instruments/instrument_registry.h"
#include "sum/detector_coefficients.h"
#include "sum/sample_listing.h"
#include "sum/summation.h"
#include "vork/protocol_file.h"
#include "vork/spectrum_file.h"
#include "vork/vork_conversion.h"
#include "vork/vork_setup.h"

namespace vdx::fuzz {

namespace {

// `rule` states what must hold, so a finding names the rule that was broken. The text is built by
// the caller even when the check passes, which counts in loops over channels.
void Require(bool holds, const std::string& rule) {
    if (!holds) throw FuzzFinding(rule);
}

// A view of the input itself, without a copy: it may contain zero bytes and must not outlive
// `data`.
std::string_view TextOf(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// substr cuts the count at the end of the text, so a text shorter than `start` compares unequal
// instead of being read past its end.
bool StartsWith(std::string_view text, std::string_view start) {
    return text.substr(0, start.size()) == start;
}

// The lengths are compared first: for a shorter text the unsigned difference would wrap around and
// substr would throw.
bool EndsWith(std::string_view text, std::string_view end) {
    return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

// A run of its own for one input: a protocol, no progress display, the working buffers.
struct FuzzRun {
    Protocol protocol;
    NullProgress progress;
    // Built from the two members above it, so it has to be declared after them.
    Run run{protocol, progress};
    std::vector<std::uint8_t> bytes;  // channelCount x bytesPerChannel
    Spectrum spectrum;                // channelCount intensities

    // Both buffers get their size from the settings, so the diffractometer must be selected before
    // a FuzzRun is made.
    explicit FuzzRun(const ConversionSettings& settings)
        : bytes(static_cast<std::size_t>(settings.channelCount) *
                    static_cast<std::size_t>(settings.bytesPerChannel),
                0),
          spectrum(static_cast<std::size_t>(settings.channelCount), 0) {}

    // What the readers do with a file's first bytes: fill the buffer (the rest stays 0) and
    // report a size that is not the expected one.
    void TakeFile(const std::uint8_t* data, std::size_t size) {
        // The smaller size limits the copy: of a longer input the surplus is dropped, of a shorter
        // one the missing end stays 0 in the buffer.
        std::memcpy(bytes.data(), data, std::min(size, bytes.size()));
        // A wrong size is one error event and not a stop; the entries go on and decode the buffer
        // as it is.
        if (size != bytes.size()) {
            ReportError(run, {ErrorMark, "File size is not equal to " +
                                             IntegerText(static_cast<std::int64_t>(bytes.size()))});
        }
    }

    // Every error event begins with the error mark and counts once.
    void CheckErrorEvents() const {
        // Counted from the protocol text, independently of errorCount. An event that was written
        // but not counted, or counted but not written, makes the two differ.
        std::int64_t marks = 0;
        for (std::size_t i = 0; i < protocol.LineCount(); ++i) {
            if (StartsWith(protocol.Line(i), ErrorMark)) ++marks;
        }
        Require(marks == run.errorCount,
                "every error event is counted once: " + IntegerText(marks) + " marks, errorCount " +
                    IntegerText(run.errorCount));
    }
};

// Formats the spectrum as a GSAS data file, as a conversion does next, and checks its layout.
void CheckGsasDataFile(const Spectrum& spectrum, std::string_view title, int bank,
                       BankLineBlanks blanks, const ConversionSettings& settings) {
    std::string buffer;
    const std::string_view text = FormatGsasDataFile(buffer, title, bank, spectrum, blanks,
                                                     settings.channelCount, settings.channelWidth)
                                      .bytes;
    Require(EndsWith(text, "\r\n"), "a GSAS data file ends with CR LF");
    std::size_t lines = 0;
    std::size_t start = 0;
    // Each pass moves `start` behind the next CR LF, so it advances by at least two characters and
    // ends when the text is used up.
    while (start < text.size()) {
        const std::size_t end = text.find("\r\n", start);
        Require(end != std::string_view::npos, "every GSAS line ends with CR LF");
        const std::size_t length = end - start;
        // The title is padded to 80 characters; a longer one is kept whole, so a title of 95
        // characters gives a line of 95.
        if (lines == 0) Require(length == std::max<std::size_t>(80, title.size()), "title line");
        if (lines == 1) Require(length == 80, "the bank line is 80 characters");
        // Ten fields of 8 make 80. The line may be longer, because a value that needs more than 8
        // characters widens its field instead of being cut.
        if (lines >= 2) Require(length >= 80, "a data record holds ten 8-character fields");
        ++lines;
        start = end + 2;
    }
    // One line for the title, one for the bank and one for every ten channels: 1000 channels would
    // give 102 lines.
    Require(lines == static_cast<std::size_t>(settings.channelCount / 10 + 2),
            "a GSAS data file has channelCount / 10 + 2 lines");
}

// Takes one input through the steps of a conversion: decode, report high counts, normalise,
// format. The first four bytes serve twice, as the choice of settings and as the start of the
// spectrum; a shorter input keeps the settings of the selection.
int FuzzVorkSpectrum(const std::uint8_t* data, std::size_t size, bool prepared) {
    ConversionSettings settings;
    (void)ApplyDiffractometerSelection(settings, DiffractometerKind::VorkBefore2011);
    settings.vork.preparedSpectra = prepared;
    if (size >= 4) {
        // Bits 0, 1 and 2 of the first byte are switches; its upper five bits go into the
        // multiplier below.
        settings.vork.normalizeSpectra = (data[0] & 1) != 0;
        settings.vork.vanadiumSpectrum = (data[0] & 2) != 0 ? VanadiumChoice::Vanadium2004Smoothed
                                                            : VanadiumChoice::Vanadium1999Smoothed;
        settings.vork.fixZeroes = (data[0] & 4) != 0;
        // Maps a byte onto the shifts -10..10: 0 gives -10, 20 gives 10, and 21 starts again at
        // -10.
        settings.vork.vanadiumShift = data[1] % 21 - 10;
        // Joins bytes 2 and 3 and the upper five bits of byte 0 to a 21-bit number and brings it
        // into 1..100000. With byte 0 = 8 and the other two 0, this is 65536 % 100000 + 1 = 65537.
        settings.vork.multiplier =
            1 + static_cast<std::int32_t>((data[2] | data[3] << 8 | (data[0] >> 3) << 16) % 100000);
    }
    FuzzRun fuzz(settings);
    Run& run = fuzz.run;
    fuzz.TakeFile(data, size);

    Spectrum& spectrum = fuzz.spectrum;
    // Taken after TakeFile, which may already have counted a wrong file size, so the difference
    // below holds only the events for high counts.
    const std::int64_t before = run.errorCount;
    const std::size_t flagged =
        DecodeVorkSpectrum(fuzz.bytes, ByteOrderOf(settings.vork), spectrum);
    ProtocolLines lines;
    ReportHighCounts(run, spectrum, lines);
    std::int64_t high = 0;
    // Must run before the normalisation, which changes the spectrum in place. `high` is counted
    // here on its own and then compared with both the decoder's number and the error events: 32767
    // is not high, 32768 is.
    for (std::int32_t value : spectrum) {
        Require(value >= 0 && value <= 65535, "a VORK channel decodes to 0..65535");
        if (value > 32767) ++high;
    }
    Require(static_cast<std::int64_t>(flagged) == high, "decoding counts the counts above 32767");
    Require(run.errorCount - before == high, "each count above 32767 is one error event");

    NormaliseVorkSpectrum(run, spectrum, settings.vork);
    // A spectrum of zeros alone has no value to fill from and may stay as it is. Only a mixture
    // breaks the rule: 0, 0, 0 passes, 5, 0, 7 does not.
    if (settings.vork.normalizeSpectra && settings.vork.fixZeroes) {
        const bool anyNonZero =
            std::any_of(spectrum.begin(), spectrum.end(), [](std::int32_t v) { return v != 0; });
        const bool anyZero =
            std::any_of(spectrum.begin(), spectrum.end(), [](std::int32_t v) { return v == 0; });
        Require(!(anyNonZero && anyZero), "filled zero channels leave no zero behind");
    }
    // The length of the input chooses the bank, from 1 to VorkDetectorCount, so no further byte is
    // needed for it.
    const int bank = 1 + static_cast<int>(size % VorkDetectorCount);
    CheckGsasDataFile(spectrum, VorkDataTitle("steel.A00", settings.vork), bank, VorkBankLineBlanks,
                      settings);
    // Comes last, so that the events of all the steps above are in the protocol.
    fuzz.CheckErrorEvents();
    return 0;
}

// A vanadium spectrum with zeros (which divide as 1), negative values and a wide spread.
const Spectrum& FixedVanadium() {
    // Built at the first call and then shared by all inputs. Callers get a const reference and
    // need a copy of their own before they prepare it.
    static const Spectrum vanadium = [] {
        ConversionSettings helmi;
        (void)ApplyDiffractometerSelection(helmi, DiffractometerKind::Helmi);
        Spectrum values(static_cast<std::size_t>(helmi.channelCount));
        for (std::size_t i = 0; i < values.size(); ++i) {
            // Every fifth channel is 0, the others lie in -5000..15000: channel 1 gives 7919 -
            // 5000 = 2919, channel 3 gives 23757 % 20001 - 5000 = -1244.
            values[i] = i % 5 == 0 ? 0 : static_cast<std::int32_t>((i * 7919) % 20001) - 5000;
        }
        return values;
    }();
    return vanadium;
}

void CheckCorrected(const Spectrum& spectrum, const ClampTally& tally, bool fixNegative) {
    // The value -1 stands for no clamped channel, so it must occur exactly when the number of
    // clamped channels is 0.
    Require((tally.channels == 0) == (tally.firstChannel == -1), "the clamp tally is consistent");
    Require(tally.channels <= static_cast<std::int64_t>(spectrum.size()),
            "a channel is clamped at most once");
    // Without the lift negative intensities are a valid result, so there is nothing to check then.
    if (fixNegative) {
        for (std::int32_t value : spectrum) {
            Require(value >= 0, "the lift leaves no negative intensity");
        }
    }
}

}  // namespace

// Differs from FuzzVorkPreparedSpectrum only in preparedSpectra, from which the byte order is
// derived; the same input can be given to both.
int FuzzVorkOriginalSpectrum(const std::uint8_t* data, std::size_t size) {
    return FuzzVorkSpectrum(data, size, false);
}

int FuzzVorkPreparedSpectrum(const std::uint8_t* data, std::size_t size) {
    return FuzzVorkSpectrum(data, size, true);
}

// Scans the same bytes twice, with and without a listing, and requires the same result and the
// same pending monitor counts from both.
int FuzzVorkProtocolFile(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes = TextOf(data, size);
    // Each scan gets a state of its own, so the second does not start from what the first left
    // behind.
    struct Outcome {
        VorkProtocolReaderState state;
        Result<void> read;
    };
    auto scan = [&](Outcome& outcome, std::vector<std::string>* listing) {
        outcome.read = ScanVorkProtocol(outcome.state, bytes, listing);
    };
    Outcome listed, silent;
    std::vector<std::string> listing;
    scan(listed, &listing);
    scan(silent, nullptr);

    // The failures are compared even when both scans succeeded, so failure() must be callable on a
    // successful result too.
    Require(static_cast<bool>(listed.read) == static_cast<bool>(silent.read) &&
                listed.read.failure().kind == silent.read.failure().kind &&
                listed.read.failure().message == silent.read.failure().message &&
                listed.state.pendingMonitorCounts == silent.state.pendingMonitorCounts,
            "the listing does not change what is read");
    // Only this kind of failure has a fixed wording; the others are compared between the scans,
    // but their text is not checked.
    if (!listed.read && listed.read.failure().kind == FailureKind::NotANumber) {
        const std::string& error = listed.read.failure().message;
        Require(StartsWith(error, "'") && EndsWith(error, "' is not a valid integer value"),
                "a conversion error carries the integer message");
    }
    // Holds for a scan that failed as well: whatever was listed up to then must consist of whole
    // pairs, on which the even and odd indices below rely.
    Require(listing.size() % 2 == 0, "every marker lists two lines");
    for (std::size_t i = 0; i < listing.size(); ++i) {
        Require(StartsWith(listing[i], i % 2 == 0 ? "Sample position: " : "Monitor counts: "),
                "a marker lists its position, then its count");
    }
    return 0;
}

int FuzzHelmiScript(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes = TextOf(data, size);
    HelmiAssignmentDraft draft;
    const Result<void> read = ScanHelmiScript(draft.detectorOf, bytes);
    // Works in one direction only. Without the start line, in either line ending, the scan must
    // fail; with it the scan may still fail for another reason.
    if (bytes.find("#Detectors:\r\n") == std::string_view::npos &&
        bytes.find("#Detectors:\n") == std::string_view::npos) {
        Require(!read, "a script without block start fails");
    }
    std::size_t assigned = 0;
    // The table is checked whether or not the scan succeeded, so a scan that stops halfway must
    // not leave a number outside the range in it.
    for (std::int32_t detector : draft.detectorOf) {
        Require(detector == NotAssigned || (detector >= 1 && detector <= HelmiDetectorCount),
                "a letter is assigned a detector 1..15 or nothing");
        if (detector != NotAssigned) ++assigned;
    }
    // The scan is given only the detector table, so the fields that say a script was read are set
    // here before the listing is made.
    draft.scriptRead = true;
    draft.scriptFileName = "helmi_setup.py";
    TextView view;
    ListAssignments(draft, view, true);
    // Two lines are there in any case: three assigned letters give five lines, none gives two.
    Require(view.size() == 2 + assigned, "the listing has one line per assigned letter");
    return 0;
}

// Decodes, corrects and formats one spectrum. As with VORK, the first bytes choose the settings
// and are also part of the spectrum.
int FuzzHelmiSpectrum(const std::uint8_t* data, std::size_t size) {
    ConversionSettings settings;
    (void)ApplyDiffractometerSelection(settings, DiffractometerKind::Helmi);
    const bool normalize = size > 0 && (data[0] & 1) != 0;
    const bool fixNegative = size > 0 && (data[0] & 2) != 0;
    // Three bytes give a number up to 16777215, brought into 1..100000; the largest gives 77215 +
    // 1 = 77216. An input under four bytes uses 1.
    const std::int32_t multiplier =
        size >= 4 ? 1 + static_cast<std::int32_t>((data[1] | data[2] << 8 | data[3] << 16) % 100000)
                  : 1;
    FuzzRun fuzz(settings);
    Run& run = fuzz.run;
    fuzz.TakeFile(data, size);
    Spectrum& spectrum = fuzz.spectrum;
    DecodeHelmiSpectrum(fuzz.bytes, spectrum);
    // Kept because the correction works in place; the check without vanadium needs the values from
    // before it.
    const Spectrum decoded = spectrum;

    // A copy, since the preparation changes the spectrum and the fixed one is shared between
    // inputs.
    Spectrum vanadium = FixedVanadium();
    HelmiNormalization normalization;
    if (normalize) {
        // The maximum is taken from the prepared vanadium, and only the address of the spectrum is
        // stored, so `vanadium` must live until the correction is done.
        normalization.maxIntensity = PrepareHelmiVanadium(vanadium);
        normalization.vanadium = &vanadium;
        normalization.multiplier = multiplier;
    }
    const ClampTally tally = CorrectHelmiSpectrum(spectrum, normalization, fixNegative);
    ReportHelmiClamping(run, tally);
    CheckCorrected(spectrum, tally, fixNegative);
    // Without vanadium the result can be worked out exactly, channel by channel; with it only the
    // general rules in CheckCorrected are applied.
    if (!normalize) {
        const std::int64_t lowest = *std::min_element(decoded.begin(), decoded.end());
        // The lift raises the lowest value to 0: with a lowest value of -5, -5 becomes 0 and 10
        // becomes 15. It is computed in 64 bits because the negative of -2147483648 does not fit
        // into 32.
        const std::int64_t lift = fixNegative && lowest < 0 ? -lowest : 0;
        for (std::size_t i = 0; i < decoded.size(); ++i) {
            // A sum above the 32-bit range is expected at its upper end: 2147483647 lifted by 5
            // stays 2147483647.
            const std::int64_t expected = std::min<std::int64_t>(decoded[i] + lift, 2147483647);
            Require(spectrum[i] == expected, "without vanadium only the lift changes values");
        }
    }
    std::string title = "run0042a.dat";
    if (normalize) title += " Normalized to: vanadium_a.dat * " + IntegerText(multiplier);
    const int bank = 1 + static_cast<int>(size % HelmiDetectorCount);
    CheckGsasDataFile(spectrum, title, bank, HelmiBankLineBlanks, settings);
    fuzz.CheckErrorEvents();
    return 0;
}

// Here the input is the vanadium and the spectrum is made up, the reverse of FuzzHelmiSpectrum. It
// checks that any vanadium can be prepared and then divided by.
int FuzzHelmiVanadium(const std::uint8_t* data, std::size_t size) {
    ConversionSettings settings;
    (void)ApplyDiffractometerSelection(settings, DiffractometerKind::Helmi);
    const auto channels = static_cast<std::size_t>(settings.channelCount);
    // The vanadium file's size is not checked: missing bytes read as 0.
    std::vector<std::uint8_t> raw(channels * HelmiBytesPerValue, 0);
    // Bytes beyond the expected size are ignored, and a wrong size makes no error event.
    std::memcpy(raw.data(), data, std::min(size, raw.size()));
    Spectrum vanadium(channels);
    DecodeHelmiSpectrum(raw, vanadium);
    const std::int32_t maxIntensity = PrepareHelmiVanadium(vanadium);
    // Starts at 0 and not at the first value, so a vanadium with negative values alone must give M
    // = 0.
    std::int32_t largest = 0;
    for (std::int32_t value : vanadium) {
        Require(value != 0, "no vanadium channel divides by 0");
        largest = std::max(largest, value);
    }
    Require(maxIntensity == largest, "M is the largest vanadium value, at least 0");

    // A spectrum over the whole 32-bit range, with the extreme multipliers, once without and
    // once with the lift.
    for (const auto& [multiplier, fixNegative] : {std::pair{1, false}, std::pair{100000, true}}) {
        // A new run for each pair, so that the events and clamped channels of the first do not
        // enter the checks of the second. The prepared vanadium is used for both.
        FuzzRun fuzz(settings);
        Spectrum& spectrum = fuzz.spectrum;
        for (std::size_t i = 0; i < channels; ++i) {
            // Unsigned on purpose: the product wraps modulo 2^32, where a signed one would
            // overflow. Channel 2 gives 5308871522 - 4294967296 = 1013904226.
            const std::uint32_t spread = static_cast<std::uint32_t>(i) * 2654435761u;
            spectrum[i] = i % 4 == 0   ? std::numeric_limits<std::int32_t>::min()
                          : i % 4 == 1 ? std::numeric_limits<std::int32_t>::max()
                                       : static_cast<std::int32_t>(spread);
        }
        HelmiNormalization normalization{&vanadium, maxIntensity, multiplier};
        const ClampTally tally = CorrectHelmiSpectrum(spectrum, normalization, fixNegative);
        ReportHelmiClamping(fuzz.run, tally);
        CheckCorrected(spectrum, tally, fixNegative);
        CheckGsasDataFile(spectrum, "run0042a.dat Normalized to: vanadium_a.dat * 1", 15,
                          HelmiBankLineBlanks, settings);
        fuzz.CheckErrorEvents();
    }
    return 0;
}

// Reads the same bytes with both decimal separators, each on its own, and carries the coefficients
// on into the arithmetic of the sum tool.
int FuzzDetectorCoefficients(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes = TextOf(data, size);
    for (char separator : {'.', ','}) {
        const Result<DetectorCoefficientsRead> read = ScanDetectorCoefficients(bytes, separator);
        if (!read && read.failure().kind == FailureKind::NotANumber) {
            const std::string_view message = read.failure().message;
            Require(StartsWith(message, "'") &&
                        (EndsWith(message, "' is not a valid floating point value") ||
                         EndsWith(message, "' is not a valid integer value") ||
                         // a number too large or too small for a float, named with its line
                         EndsWith(message, " is not a finite number")),
                    "a conversion error carries the number message");
            // A number that cannot be read ends this separator only; the other one is still tried.
            continue;
        }
        Require(read || read.failure().kind == FailureKind::Malformed,
                "a file refused but for a number is in neither form");

        // On into the sum tool, which takes all 1.0 from a file in neither form: its listing
        // and its per-channel correction.
        SumInputs inputs;
        // A reference into `inputs`, so what is stored through it is what the listing below reads.
        SumSampleInput& sample = SampleOf(inputs, 1);
        sample.coefficientsFile = "coefficients.txt";
        sample.coefficientsByDetector = (read ? read->coefficients : DetectorCoefficients{}).values;
        const std::vector<std::string> listing = ListSampleInput(inputs, 1, separator);
        // The 19 detector lines come with 9 others, whatever the coefficients are.
        Require(listing.size() == 28, "a coefficients listing has 19 detector lines");
        // The coefficient of the first detector scales all the others. A 0 counts as 1, here and
        // for the divisor below, so there is no division by 0.
        const double cA =
            sample.coefficientsByDetector[0] == 0.0 ? 1.0 : sample.coefficientsByDetector[0];
        for (double cd : sample.coefficientsByDetector) {
            // Changes the copy of the loop only; the stored coefficient stays 0.
            if (cd == 0.0) cd = 1.0;
            // Runs over both ends of the VORK count range and the last count that is not high. The
            // result is dropped: the call only has to return. With cA = 2 and cd = 4, a count of
            // 32767 is passed on as 16383.5.
            for (double count : {0.0, 1.0, 32767.0, 65535.0}) {
                (void)SummedChannelValue(((1.0 * count) * cA) / (1.0 * cd));
            }
        }
    }
    return 0;
}

// Reads a file, writes it again and reads that. A file that is refused only has to give a reason.
int FuzzGsasReader(const std::uint8_t* data, std::size_t size) {
    const Result<GsasConstantStepData> read = ParseGsasConstantStep(TextOf(data, size));
    Require(read || !read.failure().message.empty(), "a refused file says why");
    if (!read) return 0;
    const GsasConstantStepData& first = *read;
    Require(first.counts.size() % 10 == 0, "a bank is read in whole records");
    // What was read, written again by the program's own writer, reads back the same, as long
    // as every count fits its 8-character field (wider ones run into their neighbours).
    const bool fieldsFit =
        std::all_of(first.counts.begin(), first.counts.end(),
                    [](std::int32_t v) { return v >= -9999999 && v <= 99999999; });
    // Both limits are eight characters wide, as the minus sign takes one: 99999999 and -9999999.
    if (!fieldsFit) return 0;
    std::string buffer;
    const std::string_view again =
        FormatGsasDataFile(buffer, first.title, first.bank, first.counts, VorkBankLineBlanks,
                           static_cast<int>(first.counts.size()), 64)
            .bytes;
    const Result<GsasConstantStepData> second = ParseGsasConstantStep(again);
    // The message is put together before the check, so failure() is called here on a successful
    // result as well.
    Require(static_cast<bool>(second),
            "a file the writer wrote can be read: " + second.failure().message);
    // Title and channel width are left out of the comparison: the writer pads the title line to 80
    // characters, and the width is always written as 64 here.
    Require(second->counts == first.counts && second->bank == first.bank,
            "the counts and bank read back unchanged");
    return 0;
}

int FuzzMaudScript(const std::uint8_t* data, std::size_t size) {
    const Result<MaudScriptRows> read = ParseMaudScript(TextOf(data, size));
    Require(read || !read.failure().message.empty(), "a refused file says why");
    if (!read) return 0;
    for (const MaudScriptRow& row : read->rows) {
        // A name with a blank, a comma, a quote or a line end in it would fall into several values
        // when the script is split, and an empty one would be none.
        Require(
            !row.dataFile.empty() && row.dataFile.find_first_of(" \t\r\n,'") == std::string::npos,
            "a data-file name is one value as MAUD splits them");
        // The column belongs to the loop as a whole, so either all rows have a monitor value or
        // none has.
        Require(row.monitor.has_value() == read->hasMonitor,
                "every row has a monitor value exactly when the loop has the column");
    }
    return 0;
}

namespace {

// CheckVorkRequest and CheckHelmiRequest accept absolute paths only, so the parser has to complete
// a relative argument before it returns the request.
bool IsAbsolute(const std::string& path) {
    return FileSystemPath(path).is_absolute();
}

void CheckVorkRequest(const cli::VorkRequest& request) {
    // What the request sets up, as the command applies it.
    ConversionSettings s;
    // The checks look at the settings after the choices were applied, so the defaults that fill in
    // for options not given are covered too. The empty reading stands for no monitor file.
    ApplyVorkSetup(s, s.vork, request.choices, VorkMonitorReading{});
    // The first and last position may be equal, which selects a single one; the upper limit is
    // exclusive.
    Require(0 <= s.vork.firstPosition && s.vork.firstPosition <= s.vork.lastPosition &&
                s.vork.lastPosition < PositionCount,
            "positions are ordered within 0..71");
    Require(s.vork.multiplier >= 1 && s.vork.multiplier <= 100000, "multiplier 1..100000");
    Require(s.vork.vanadiumShift >= -10 && s.vork.vanadiumShift <= 10, "shift -10..10");
    for (const std::string& letter : {s.vork.firstDetector, s.vork.lastDetector}) {
        Require(letter.size() == 1 && letter[0] >= 'A' && letter[0] <= 'S',
                "a detector is one of the letters A to S");
    }
    // Works in one direction: with normalisation on, all three may keep their defaults. The values
    // are compared, so a multiplier of 1 passes without normalisation.
    if (s.vork.multiplier != 1 || s.vork.vanadiumShift != 0 || s.vork.fixZeroes) {
        Require(s.vork.normalizeSpectra, "normalisation details need normalisation");
    }
    Require(request.dataFiles.size() == 1 && IsAbsolute(request.dataFiles[0]),
            "one absolute data file");
    if (request.outputFolder) Require(IsAbsolute(*request.outputFolder), "absolute output");
    if (request.monitorFile) Require(IsAbsolute(*request.monitorFile), "absolute monitor file");
}

void CheckHelmiRequest(const cli::HelmiRequest& request) {
    Require(!request.dataFiles.empty(), "at least one data file");
    for (const std::string& file : request.dataFiles) Require(IsAbsolute(file), "absolute data");
    Require(request.vanadiumFiles.size() <= static_cast<std::size_t>(HelmiFileLetterTotal),
            "at most 15 vanadium files");
    // `file` is an index from 0 into the given vanadium files: with two files 0 and 1 are valid
    // and 2 is not.
    for (const auto& [letter, file] : request.vanadiumOf) {
        Require(letter >= 0 && letter < HelmiFileLetterTotal, "a letter a..o");
        Require(file >= 0 && static_cast<std::size_t>(file) < request.vanadiumFiles.size(),
                "--vanadium-of names a given vanadium file");
    }
    // Letters count from 0 but detectors from 1, so letter a on the first detector is the pair 0,
    // 1.
    for (const auto& [letter, detector] : request.detectors) {
        Require(letter >= 0 && letter < HelmiFileLetterTotal, "a letter a..o");
        Require(detector >= 1 && detector <= HelmiDetectorCount, "a detector 1..15");
    }
    if (request.multiplier) {
        Require(*request.multiplier >= 1 && *request.multiplier <= 100000, "multiplier");
    }
    // Tests whether a multiplier was given, not its value: unlike in the VORK check, even a
    // multiplier of 1 is refused without normalisation.
    if (!request.normalize) {
        Require(request.vanadiumFiles.empty() && request.vanadiumOf.empty() && !request.multiplier,
                "no vanadium without normalisation");
    }
}

void CheckSumRequest(const cli::SumRequest& request) {
    Require(request.dataFiles[0].has_value(), "sample 1 is given");
    // Without a slash or backslash the name cannot lead into another folder.
    Require(!request.name.empty() && request.name.find_first_of("/\\") == std::string::npos,
            "the output name is a file name");
    for (std::size_t i = 0; i < SumSampleCount; ++i) {
        if (request.rotations[i]) {
            // One position is 5 degrees, as 72 positions make 360. The remainder also works below
            // 0: -10 % 5 is 0, while -7 % 5 is -2 and fails.
            Require(*request.rotations[i] >= -180 && *request.rotations[i] <= 180 &&
                        *request.rotations[i] % 5 == 0,
                    "a rotation of whole positions within -180..180");
        }
        // Each sample is looked at by itself, so sample 3 without sample 2 is accepted here.
        if (!request.dataFiles[i]) {
            Require(!request.monitorFiles[i] && !request.coefficientsFiles[i] &&
                        !request.prepared[i] && !request.rotations[i],
                    "per-sample options need the sample");
        }
    }
}

}  // namespace

// The input is a command line whose arguments are separated by zero bytes; the first one names the
// command. What the parser accepts must satisfy the checks above, and what it refuses must come
// with a message.
int FuzzCliOptions(const std::uint8_t* data, std::size_t size) {
    // More arguments than a shell would pass add nothing but time.
    constexpr std::size_t MaxArguments = 64;
    std::vector<std::string> args;
    const std::string_view text = TextOf(data, size);
    // With <= the text behind the last zero byte counts even when it is empty: "sum" and a zero
    // byte give two arguments, the second one empty. Without a further zero byte `end` is the
    // text's end, and `start` moves past it and stops the loop.
    for (std::size_t start = 0; start <= text.size() && args.size() < MaxArguments;) {
        std::size_t end = text.find('\0', start);
        if (end == std::string_view::npos) end = text.size();
        args.emplace_back(text.substr(start, end - start));
        start = end + 1;
    }
    if (args.empty()) return 0;
    // The arguments after the command, as a view into `args`, which therefore must not change
    // while a parser runs.
    const std::span<const std::string> rest = std::span<const std::string>(args).subspan(1);
    try {
        // The command must match exactly; with any other first argument no parser is called and
        // the input passes.
        if (args[0] == "vork") CheckVorkRequest(cli::ParseVorkArguments(rest));
        if (args[0] == "helmi") CheckHelmiRequest(cli::ParseHelmiArguments(rest));
        if (args[0] == "sum") CheckSumRequest(cli::ParseSumArguments(rest));
    } catch (const cli::UsageError& error) {
        // A refusal is a valid outcome as long as its message is not empty.
        Require(std::string_view(error.what()).size() > 0, "a usage error says what is wrong");
    } catch (const ParameterError& error) {
        // A value a row refuses, or a path that is not there: the command line says it as a
        // usage error.
        Require(std::string_view(error.what()).size() > 0, "a refused value says what is wrong");
    } catch (const cli::HelpRequested&) {
        // --help or -h: the command's help instead of a request
    }
    return 0;
}

}  // namespace vdx::fuzz
