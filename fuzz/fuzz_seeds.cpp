// SPDX-License-Identifier: GPL-3.0-or-later
#include "fuzz_seeds.h"

#include <array>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <stdexcept>

#include "demo_data.h"

namespace vdx::fuzz {

namespace {

namespace fs = std::filesystem;
using namespace vdx::demo;

// The same counts are encoded in the byte order that prepared selects, so both spectrum targets
// get matching seeds. "wrong-byte-order" negates the flag and so hands each target the other's
// encoding.
std::vector<Seed> SpectrumSeeds(bool prepared) {
    // Three seeds derive from this encoding: its first 100 bytes, the whole plus one extra byte,
    // and zeros of equal length. The name "long-6201-bytes" holds only while an encoded spectrum
    // is 6200 bytes.
    const std::string steelA00 = EncodeVorkSpectrum(VorkSpectrumCounts(0, 0), prepared);
    return {
        {"steel.A00", steelA00},
        {"steel.K35", EncodeVorkSpectrum(VorkSpectrumCounts(10, 35), prepared)},
        // The other byte order: about half the channels read above 32767.
        {"wrong-byte-order", EncodeVorkSpectrum(VorkSpectrumCounts(18, 71), !prepared)},
        {"short-100-bytes", steelA00.substr(0, 100)},
        {"long-6201-bytes", steelA00 + '\x01'},
        {"zeros", std::string(steelA00.size(), '\0')},
    };
}

// One complete file, then short texts for the edges: a single marker, a line break and stray
// characters between markers, a last marker with one digit, and a marker with no number before it.
std::vector<Seed> ProtocolFileSeeds() {
    return {
        {"steel_protocol.txt", VorkProtocolFileText("steel", DemoMonitorCounts())},
        {"one-marker", " 1500 $07"},
        {"comment-free-and-line-break", " 10 $01 #x$02 free $03 20\r\n$04 30 $7"},
        {"marker-at-start", "$00 12 $01"},
    };
}

// Drops each '\r', not just those before '\n', so "a\r\nb" becomes "a\nb" and a lone '\r' vanishes
// too.
std::string WithLfAlone(std::string text) {
    std::string lf;
    for (char c : text) {
        if (c != '\r') lf += c;
    }
    return lf;
}

std::vector<Seed> ScriptSeeds() {
    std::string sixteen = "#Detectors:\r\n";
    // The letters cycle after 15 and the numbers after 7, so the last pass (i = 15) writes
    // "#-a-QueltR2" after the first wrote "#-a-QueltR1": the sixteenth entry repeats a letter with
    // a different number.
    for (int i = 0; i < 16; ++i)
        sixteen += "#-" + std::string(1, static_cast<char>('a' + i % 15)) + "-QueltR" +
                   std::to_string(1 + i % 7) + "\r\n";
    return {
        {"helmi_setup.py", HelmiScriptFileText()},
        {"lf-line-ends", WithLfAlone(HelmiScriptFileText())},
        {"sixteen-entries", sixteen},
        {"cut-off-entry", "#Detectors:\r\n#-a-QueltL5\r\n#-b-Quelt"},
    };
}

// Four full spectra and a copy of the first without its last byte, which ends inside the data
// instead of at its edge.
std::vector<Seed> HelmiDataSeeds() {
    const std::string a = EncodeHelmiSpectrum(HelmiDataCounts(0));
    return {
        {"run0042a.dat", a},
        {"run0042b.dat", EncodeHelmiSpectrum(HelmiDataCounts(1))},
        {"run0042c.dat", EncodeHelmiSpectrum(HelmiDataCounts(2))},
        {"run0042.dat", EncodeHelmiSpectrum(HelmiDataCounts(3))},
        {"one-byte-short", a.substr(0, a.size() - 1)},
    };
}

// "zeros" keeps the full file length, so it differs from a good file in its values alone and
// brings zero counts to the division; "half" differs in length instead.
std::vector<Seed> HelmiVanadiumSeeds() {
    const std::string a = EncodeHelmiSpectrum(HelmiVanadiumCounts(0));
    return {
        {"vanadium_a.dat", a},
        {"vanadium_b.dat", EncodeHelmiSpectrum(HelmiVanadiumCounts(1))},
        {"vanadium_c.dat", EncodeHelmiSpectrum(HelmiVanadiumCounts(2))},
        {"zeros", std::string(a.size(), '\0')},
        {"half", a.substr(0, a.size() / 2)},
    };
}

// Replaces every point in the text, not just those inside numbers, and keeps the length.
std::string WithCommaSeparator(std::string text) {
    for (char& c : text) {
        if (c == '.') c = ',';
    }
    return text;
}

// All four seeds carry the same values, so they differ only in layout, order and decimal
// separator.
std::vector<Seed> CoefficientsSeeds() {
    const CoefficientValues values = DemoDetectorCoefficients();
    return {
        {"parameter-file", CoefficientsParameterFileText(values)},
        {"list-ascending", CoefficientsListText(values, true)},
        {"list-descending", CoefficientsListText(values, false)},
        {"list-comma-separator", WithCommaSeparator(CoefficientsListText(values, true))},
    };
}

// GSAS data files as the program writes them, formatted here on their own so that the seeds
// do not depend on the writer they check.
std::string GsasText(const std::string& title, int bank, const std::vector<int>& counts,
                     int width) {
    char line[128];
    // Pads the title to 80 columns. The size test comes first because the unsigned subtraction
    // would wrap for a longer title, which is kept uncut.
    std::string text = title + std::string(title.size() < 80 ? 80 - title.size() : 0, ' ') + "\r\n";
    std::snprintf(line, sizeof line, "BANK %d %zu %zu CONST %d %d 0 0 STD", bank, counts.size(),
                  counts.size() / 10, width, width);
    text += line;
    // Pads the BANK line to 80 columns as well; it must not be longer than that, since the
    // subtraction is unsigned.
    text += std::string(80 - std::strlen(line), ' ') + "\r\n";
    // Writes full rows of ten only, in step with the rounded-down row count in the BANK line: 20
    // counts give 2 rows. Counts beyond the last full ten are not written.
    for (std::size_t i = 0; i + 10 <= counts.size(); i += 10) {
        for (std::size_t f = 0; f < 10; ++f) {
            // Ten fields of eight columns make an 80-column row. The width is a minimum, so a
            // number of more than eight characters would push the rest of its row to the right.
            std::snprintf(line, sizeof line, "%8d", counts[i + f]);
            text += line;
        }
        text += "\r\n";
    }
    return text;
}

std::vector<Seed> GsasSeeds() {
    const std::vector<std::uint16_t> vorkCounts = VorkSpectrumCounts(2, 7);
    const std::vector<std::int32_t> helmiCounts = HelmiDataCounts(1);
    // GsasText takes int, so the 16-bit and 32-bit counts are copied into int vectors first.
    const std::vector<int> vork(vorkCounts.begin(), vorkCounts.end());
    const std::vector<int> helmi(helmiCounts.begin(), helmiCounts.end());
    std::vector<int> wide(20, 3);
    // Eight digits fill the whole field, so no blank separates this number from the 3 before it
    // ("312345678"); a reader has to split by column, not by spaces.
    wide[4] = 12345678;
    // Index 13 falls in the second row, so the negative count and the full-width one are in
    // different rows.
    wide[13] = -99999;
    return {
        {"steel_C07.gda", GsasText("steel.C07", 3, vork, 64)},
        {"run0042b.gda",
         GsasText("run0042b.dat Normalized to: vanadium_b.dat * 1000", 7, helmi, 2)},
        {"wide-and-negative", GsasText("t", 12, wide, 64)},
    };
}

// MAUD script files as the conversions write them, formatted here on their own.
std::vector<Seed> MaudScriptSeeds() {
    const std::string header =
        "loop_\r\n_riet_meas_datafile_name\r\n_pd_meas_orientation_chi\r\n"
        "_pd_meas_orientation_phi\r\n";
    // The monitor column is added to a copy, because "single-file" uses the plain header and its
    // row ends after the two angles.
    std::string sample = header + "_pd_meas_counts_monitor\r\n";
    const std::array<std::int32_t, VorkPositions> monitors = DemoMonitorCounts();
    char row[128];
    for (int position = 0; position < 4; ++position) {
        // Rows steel_A00 to steel_A03 step the second angle from 0.00 to 15.00. The monitor value
        // is a ratio here, so a count of 152236 would print as 1.01490667, while "monitor-counts"
        // holds the plain integer.
        std::snprintf(row, sizeof row, "  steel_A%02d.gda 89.99 %.2f %.8f\r\n", position,
                      5.0 * position, monitors[static_cast<std::size_t>(position)] / 150000.0);
        sample += row;
    }
    return {
        {"steel_MAUD_script.cif", sample},
        {"single-file", header + "  steel_C07.gda 80.00 2.05\r\n"},
        {"monitor-counts",
         header + "_pd_meas_counts_monitor\r\n  a_B00.gda 85.00 336.40 152236\r\n"},
    };
}

std::string Arguments(std::initializer_list<std::string> args) {
    std::string joined;
    for (const std::string& arg : args) {
        // The separator goes in only once something has been joined, so there is none at either
        // end: "vork" and "-o" give 7 bytes. This relies on a non-empty first argument, which the
        // subcommand provides.
        if (!joined.empty()) joined += '\0';
        joined += arg;
    }
    return joined;
}

// Throws on a failed write, so that no seed is returned that names a file which was not written.
void WriteFixture(const fs::path& path, std::string_view bytes) {
    if (!WriteDemoFile(path, bytes)) throw std::runtime_error("cannot write " + path.string());
}

// Writes the input files first, so the paths in the arguments name existing files. The seeds
// contain the folder's path and therefore change with it.
std::vector<Seed> CliSeeds(const fs::path& folder) {
    WriteFixture(folder / "steel.A00", EncodeVorkSpectrum(VorkSpectrumCounts(0, 0), false));
    WriteFixture(folder / "steel_protocol.txt", VorkProtocolFileText("steel", DemoMonitorCounts()));
    WriteFixture(folder / "helmi_setup.py", HelmiScriptFileText());
    WriteFixture(folder / "run0042a.dat", EncodeHelmiSpectrum(HelmiDataCounts(0)));
    WriteFixture(folder / "run0042b.dat", EncodeHelmiSpectrum(HelmiDataCounts(1)));
    WriteFixture(folder / "vanadium_a.dat", EncodeHelmiSpectrum(HelmiVanadiumCounts(0)));
    WriteFixture(folder / "coefficients.txt",
                 CoefficientsParameterFileText(DemoDetectorCoefficients()));
    auto in = [&](std::string_view name) { return (folder / name).string(); };
    const std::string dir = folder.string();
    // Between them the seeds use separate and "=" option values, negative numbers, the "--" end
    // marker and the "1=" sample prefix of sum.
    return {
        {"vork-whole-sample",
         Arguments({"vork", "--monitors", in("steel_protocol.txt"), "-o", dir, in("steel.A00")})},
        {"vork-single-prepared",
         Arguments({"vork", "--single", "--prepared", "--detectors", "c-a", "--positions=70-3",
                    "--single-bank", "--no-mean", "--no-protocol-file", in("steel.A00")})},
        {"vork-vanadium", Arguments({"vork", "--vanadium", "2004", "--multiplier", "250",
                                     "--shift=-3", "--fix-zeroes", "--", in("steel.A00")})},
        {"helmi-script-and-vanadium",
         Arguments({"helmi", "--script", in("helmi_setup.py"), "--detector", "a=QueltL1",
                    "--vanadium", in("vanadium_a.dat"), "--vanadium-of", "b=0", "--multiplier",
                    "10", in("run0042a.dat"), in("run0042b.dat")})},
        {"helmi-plain", Arguments({"helmi", "--no-normalize", "--no-fix-negative",
                                   "--output=" + dir, in("run0042a.dat")})},
        {"sum-one-sample", Arguments({"sum", "--sample", "1=" + in("steel.A00"), "--monitors",
                                      "1=" + in("steel_protocol.txt"), "--coefficients",
                                      "1=" + in("coefficients.txt"), "--prepared", "1", "--rotate",
                                      "1=-5", "--name", "Sum", "-o", dir})},
    };
}

}  // namespace

// The names must equal those in FuzzTargets, which tie each seed list to its entry. A call also
// writes the command-line fixtures into fixtureFolder and passes on the exception if that fails.
std::vector<TargetSeeds> AllSeeds(const fs::path& fixtureFolder) {
    return {
        {"vork_spectrum_original", SpectrumSeeds(false)},
        {"vork_spectrum_prepared", SpectrumSeeds(true)},
        {"vork_protocol_file", ProtocolFileSeeds()},
        {"helmi_script", ScriptSeeds()},
        {"helmi_spectrum", HelmiDataSeeds()},
        {"helmi_vanadium", HelmiVanadiumSeeds()},
        {"detector_coefficients", CoefficientsSeeds()},
        {"gsas_reader", GsasSeeds()},
        {"maud_script", MaudScriptSeeds()},
        {"cli_options", CliSeeds(fixtureFolder)},
    };
}

}  // namespace vdx::fuzz
