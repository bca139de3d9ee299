#include <gtest/gtest.h>

#include <string>

#include "core/numbers.h"
#include "formats/maud_script.h"
#include "test_support.h"

namespace vdx {
namespace {

std::string Angles(ChiPhi angles) {
    std::string text;
    AppendFixed(text, angles.chi, 2);
    text += ' ';
    AppendFixed(text, angles.phi, 2);
    return text;
}

TEST(MaudScript, AnglesOfTheWholeSample) {
    struct Case {
        int detector, position;
        const char* angles;
    } cases[] = {
        {0, 0, "89.99 0.00"},    {0, 71, "89.99 355.00"}, {1, 5, "85.00 1.40"},
        {18, 71, "0.00 265.00"}, {18, 0, "0.00 270.00"},  {2, 7, "80.00 2.05"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Angles(VorkChiPhi(c.detector, c.position)), c.angles)
            << c.detector << " " << c.position;
    }
}

TEST(MaudScript, AnglesOfASingleFileFromItsExtension) {
    struct Case {
        const char* extension;
        const char* angles;
        int detector;
    } cases[] = {
        {"A05", "89.99 385.00", 0}, {"B10", "85.00 386.40", 1}, {"c07", "80.00 362.05", 2},
        {"x07", "0.00 0.00", -1},   {"dat", "0.00 0.00", 3},    {"A5", "0.00 0.00", -1},
        {"A85", "0.00 0.00", 0},    {"S79", "0.00 665.00", 18}, {"A0x", "0.00 0.00", 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Angles(VorkChiPhiFromExtension(c.extension)), c.angles) << c.extension;
        EXPECT_EQ(VorkDetectorOfExtension(c.extension), c.detector) << c.extension;
    }
}

TEST(MaudScript, HeadersAndRows) {
    test::TempFolder out;
    Protocol protocol;
    NullProgress progress;
    vdx::Run run(protocol, progress);
    run.outputFolder = out.str();

    MaudScript plain = CreateMaudScript(run, "steel", false);
    AddMaudScriptRow(plain, "steel_A05.gda", VorkDetectorChi[0], 385.0f);
    CloseMaudScript(run, plain);
    std::string text = test::ReadBytes(out / "steel_MAUD_script.cif");
    EXPECT_EQ(text.substr(0, 85).size(), 85u);
    EXPECT_EQ(text.substr(85), "  steel_A05.gda 89.99 385.00\r\n");

    MaudScript counts = CreateMaudScript(run, "b", true);
    AddMaudScriptRow(counts, "b_B05.gda", 85.0, 1.4, std::int32_t{1342});
    AddMaudScriptRow(counts, "b_A00.gda", 89.99f, 0.0, 1.0f);
    CloseMaudScript(run, counts);
    text = test::ReadBytes(out / "b_MAUD_script.cif");
    EXPECT_EQ(text.substr(85, 25), "_pd_meas_counts_monitor\r\n");
    EXPECT_EQ(text.substr(110),
              "  b_B05.gda 85.00 1.40 1342\r\n  b_A00.gda 89.99 0.00 1.00000000\r\n");
    EXPECT_EQ(run.errorCount, 0);
}

TEST(MaudScript, AScriptThatCannotBeCreatedLosesItsRowsQuietly) {
    test::TempFolder out;
    Protocol protocol;
    NullProgress progress;
    vdx::Run run(protocol, progress);
    run.outputFolder = (out / "missing").string();
    MaudScript script = CreateMaudScript(run, "steel", true);
    AddMaudScriptRow(script, "steel_A00.gda", 89.99, 0.0, 1.0f);
    CloseMaudScript(run, script);
    EXPECT_EQ(test::ProtocolLines(protocol),
              (std::vector<std::string>{"   !!!ERROR!!!", "Could not create a MAUD script file!"}));
    EXPECT_EQ(run.errorCount, 1);
}

}  // namespace
}  // namespace vdx
