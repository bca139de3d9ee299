// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "cli_process.h"
#include "test_support.h"
#include "vork/spectrum_file.h"

// Inputs of the sum that would give wrong numbers without a word: coefficients that are no
// number, coefficients files that give nothing, a spectrum taken under another letter case.
// Each runs the built veldranox-cli as a user does.

namespace vdx::faults {
namespace {

namespace fs = std::filesystem;

// Sample steel in root/sample (detector A, positions 00 and 01, and B07), output in root/out.
struct SumSample {
    test::TempFolder root;
    fs::path sample = root / "sample";
    fs::path out = root / "out";

    SumSample() {
        fs::create_directory(sample);
        for (const char* name : {"steel.A00", "steel.A01", "steel.B07"}) {
            test::WriteBytes(sample / name, test::VorkBytes(test::RampCounts()));
        }
    }
    CliExit Sum(const std::string& coefficients) const {
        const fs::path file = root / "coefficients.txt";
        test::WriteBytes(file, coefficients);
        return RunCliProcess(
            {.args = {"sum", "--sample", "1=" + (sample / "steel.A00").string(), "--coefficients",
                      "1=" + file.string(), "-o", out.string()}});
    }
};

constexpr std::string_view KeyLine = "_inst_idx_sampleid_scale_factor\r\n";

TEST(SumInputs, CoefficientsThatAreNoNumberOrGiveNothingAreRefused) {
    const std::string parameters = "data_global\r\n_loop\r\n" + std::string(KeyLine);
    struct Case {
        std::string text;
        std::string message;  // "" when the sum runs
    } cases[] = {
        {parameters + " 0.98(1)\r\n 1E400(1)\r\n",
         "'1E400' on line 5 is not a finite number\n(in the detector coefficients file"},
        {parameters + " 0E400 x\r\n", "'0E400' on line 4 is not a finite number\n"},
        {parameters + " 1E300(1)\r\n", ""},  // large, but a number
        // Nothing where the values begin: not taken as a file of no coefficients.
        {"\r\n 2 ;A\r\n", "gives no coefficient: no value line"},
        {"# efficiencies\r\n 2 ;A\r\n", "gives no coefficient: no value line"},
        {parameters + "\t2(1)\r\n", "gives no coefficient: no value line"},
        {"2 ;A\r\n", "gives no coefficient: no value line"},
        // A byte-order mark is no part of the text.
        {"\xEF\xBB\xBF 2 ;A\r\n 3 \r\n", ""},
        {"\xEF\xBB\xBF" + parameters + " 2(1)\r\n", ""},
    };
    for (const auto& c : cases) {
        const SumSample f;
        const CliExit sum = f.Sum(c.text);
        if (c.message.empty()) {
            EXPECT_EQ(sum.status, 0) << c.text << sum.err;
            EXPECT_TRUE(fs::exists(f.out / "SumSample.A00")) << c.text;
            continue;
        }
        EXPECT_EQ(sum.status, 2) << c.text;
        EXPECT_NE(sum.err.find(c.message), std::string::npos) << c.text << sum.err;
        EXPECT_FALSE(fs::exists(f.out)) << c.text << ": nothing written";
    }

    // The mark changes nothing of what the file gives.
    const SumSample plain, marked;
    ASSERT_EQ(plain.Sum(" 2 ;A\r\n 3 \r\n").status, 0);
    ASSERT_EQ(marked.Sum("\xEF\xBB\xBF 2 ;A\r\n 3 \r\n").status, 0);
    EXPECT_EQ(test::ReadBytes(plain.out / "SumSample.B07"),
              test::ReadBytes(marked.out / "SumSample.B07"));
    EXPECT_NE(test::ReadBytes(plain.out / "SumSample.B07"),
              test::ReadBytes(plain.out / "SumSample.A00"));
}

TEST(SumInputs, ASpectrumTakenUnderAnotherLetterCaseIsNamed) {
    const SumSample f;
    // Where names differ by case, STEEL.B07 may well be another sample's file.
    fs::rename(f.sample / "steel.B07", f.sample / "STEEL.B07");
    const CliExit sum =
        RunCliProcess({.args = {"sum", "--sample", "1=" + (f.sample / "steel.A00").string(), "-o",
                                f.out.string()}});
    EXPECT_EQ(sum.status, 0) << sum.err;
    EXPECT_NE(sum.err.find("veldranox-cli: 1 spectrum file was found only under another letter "
                           "case and summed: steel.B07 read as STEEL.B07\n"),
              std::string::npos)
        << sum.err;
    EXPECT_TRUE(fs::exists(f.out / "SumSample.B07"));
}

}  // namespace
}  // namespace vdx::faults
