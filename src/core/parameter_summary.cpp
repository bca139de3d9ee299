// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/parameter_summary.h"

#include "core/numbers.h"

namespace vdx {

namespace {

// Builds the settings listing as a flat vector of text lines, in the order in which they are
// shown. BuildParameterSummary writes the lines common to every diffractometer, passes the same
// vector to AddVorkLines or AddHelmiLines to append its own block, and ends with the two output
// options. The helpers keep no state between calls, so the order of the appends alone fixes the
// layout. A setting that depends on a switch is listed only while that switch is on.
std::string YesNo(bool flag) {
    return flag ? "    YES" : "    NO";
}

// The pieces are views, often of IntegerText temporaries that live only until the end of the
// calling statement, so they are copied into an owned string here and must not be kept.
std::string Join(std::initializer_list<std::string_view> pieces) {
    std::string line;
    for (std::string_view piece : pieces) line += piece;
    return line;
}

void AddVorkLines(std::vector<std::string>& lines, const ConversionSettings& s,
                  std::string_view vanadiumCaption) {
    lines.emplace_back("Files to convert:");
    if (!s.multipleFiles) {
        lines.emplace_back("    Single file");
    } else {
        lines.emplace_back("    Multiple files");
        // The detectors go in as the text they are held as, while the positions are integers and
        // pass through IntegerText.
        lines.push_back(Join({"    Detectors from ", s.firstDetector, " to ", s.lastDetector}));
        lines.push_back(Join({"    Positions from ", IntegerText(s.firstPosition), " to ",
                              IntegerText(s.lastPosition)}));
        lines.emplace_back("Use single detector bank for all spectra:");
        lines.push_back(YesNo(s.singleBank));
        lines.emplace_back("Monitor coefficients have been read:");
        if (!s.monitorsRead) {
            lines.emplace_back("    NO");
        } else {
            lines.emplace_back("    YES");
            lines.emplace_back("VORK protocol file:");
            lines.push_back("    " + s.vorkProtocolFileName);
            lines.emplace_back("Normalize monitor coefficients to mean:");
            lines.push_back(YesNo(s.normalizeMonitorsToMean));
        }
    }
    lines.emplace_back("Type of datafiles:");
    lines.emplace_back(s.preparedSpectra ? "    'Prepared' spectra" : "    Original spectra");
    lines.emplace_back("Normalize spectra:");
    if (!s.normalizeSpectra) {
        lines.emplace_back("    NO");
        // Leaves out the vanadium, multiplier, shift and zero-fixing lines, so a line added below
        // appears only while normalisation is on.
        return;
    }
    lines.emplace_back("    YES");
    lines.push_back(Join({"Vanadium spectrum: ", vanadiumCaption}));
    lines.push_back(Join({"Intensity multiplier: ", IntegerText(s.spectraMultiplier)}));
    lines.push_back(Join({"Vanadium spectrum shift: ", IntegerText(s.vanadiumShift), " channels"}));
    lines.emplace_back("Fix zeroes:");
    lines.push_back(YesNo(s.fixZeroes));
}

// Detector numbers count from 1 and the table from 0: number 1 reads entry 0. The range check
// comes before the cast, so 0 or a negative number gives "?" instead of a huge index.
std::string_view DetectorName(std::int32_t number) {
    if (number < 1 || number > HelmiDetectorCount) return "?";
    return HelmiDetectorNames[static_cast<std::size_t>(number - 1)];
}

// Unlike the VORK block, this one goes on when normalisation is off: only the multiplier and the
// vanadium files drop out.
void AddHelmiLines(std::vector<std::string>& lines, const ConversionSettings& s) {
    lines.emplace_back("Normalize spectra:");
    if (!s.helmiNormalize) {
        lines.emplace_back("    NO");
    } else {
        lines.emplace_back("    YES");
        lines.push_back(Join({"Intensity multiplier: ", IntegerText(s.helmiMultiplier)}));
    }
    lines.emplace_back("Current detector name assignments:");
    if (s.helmiScriptRead) lines.push_back("(from file " + s.helmiScriptFileName + ")");
    for (int i = 0; i < HelmiLetterCount; ++i) {
        std::string_view letter = HelmiFileLetters[static_cast<std::size_t>(i)];
        // Both arrays are indexed by the letter's position, so entry i of each belongs to the same
        // letter.
        std::int32_t detector = s.helmiDetectorOf[static_cast<std::size_t>(i)];
        std::int32_t vanadium = s.helmiVanadiumOf[static_cast<std::size_t>(i)];
        // Tested first, so that an unassigned letter never shows a vanadium file, whatever its
        // vanadium entry holds.
        if (detector == NotAssigned) {
            lines.push_back(Join({"    '", letter, "' is NOT ASSIGNED"}));
        } else if (s.helmiNormalize && vanadium >= 0 && vanadium < HelmiFileLetterTotal) {
            // Here vanadium is a checked index into helmiVanadiumFiles; a value outside the range
            // falls through to the plain form below. The file name takes a line of its own, so a
            // letter can fill one line or two.
            lines.push_back(
                Join({"    '", letter, "' is ", DetectorName(detector), " :: normalize to:"}));
            lines.push_back("     " + s.helmiVanadiumFiles[static_cast<std::size_t>(vanadium)]);
        } else {
            lines.push_back(Join({"    '", letter, "' is ", DetectorName(detector)}));
        }
    }
    lines.emplace_back("Fix negative intensity values:");
    lines.push_back(YesNo(s.helmiFixNegative));
}

}  // namespace

std::vector<std::string> BuildParameterSummary(const ConversionSettings& settings,
                                               std::string_view diffractometerCaption,
                                               std::string_view vanadiumCaption) {
    std::vector<std::string> lines;
    lines.emplace_back("Current diffractometer is:");
    lines.push_back(Join({"    ", diffractometerCaption}));
    lines.push_back(Join({"    ", IntegerText(settings.channelCount), " channels in file"}));
    lines.push_back(Join({"    ", IntegerText(settings.bytesPerChannel), " bytes per channel"}));
    lines.push_back(
        Join({"    Channel width is ", IntegerText(settings.channelWidth), " microseconds"}));
    // Any other kind adds no block, and the listing goes straight on to the output options.
    if (settings.diffractometer == DiffractometerKind::VorkBefore2011) {
        AddVorkLines(lines, settings, vanadiumCaption);
    } else if (settings.diffractometer == DiffractometerKind::Helmi) {
        AddHelmiLines(lines, settings);
    }
    lines.emplace_back("Make protocol file:");
    lines.push_back(YesNo(settings.makeProtocolFile));
    lines.emplace_back("Make MAUD script file:");
    lines.push_back(YesNo(settings.makeScriptFile));
    return lines;
}

}  // namespace vdx
