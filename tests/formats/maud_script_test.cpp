#include <gtest/gtest.h>

#include <string>

#include "formats/maud_script.h"
#include "test_support.h"

namespace vdx {
namespace {

TEST(MaudScript, HeadersAndRows) {
    test::TempFolder out;
    Protocol protocol;
    NullProgress progress;
    vdx::Run run(protocol, progress);
    run.outputFolder = out.str();

    MaudScript plain = CreateMaudScript(run, "steel", MonitorColumn::Without);
    AddMaudScriptRow(plain, "steel_A05.gda", VorkDetectorChi[0], 385.0f);
    CloseMaudScript(run, plain);
    std::string text = test::ReadBytes(out / "steel_MAUD_script.cif");
    EXPECT_EQ(text.substr(0, 85).size(), 85u);
    EXPECT_EQ(text.substr(85), "  steel_A05.gda 89.99 385.00\r\n");

    MaudScript counts = CreateMaudScript(run, "b", MonitorColumn::With);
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
    MaudScript script = CreateMaudScript(run, "steel", MonitorColumn::With);
    AddMaudScriptRow(script, "steel_A00.gda", 89.99, 0.0, 1.0f);
    CloseMaudScript(run, script);
    EXPECT_EQ(test::ProtocolLines(protocol),
              (std::vector<std::string>{"   !!!ERROR!!!", "Could not create a MAUD script file!"}));
    EXPECT_EQ(run.errorCount, 1);
}

}  // namespace
}  // namespace vdx
