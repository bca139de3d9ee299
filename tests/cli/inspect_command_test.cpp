// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "../helmi/helmi_fixtures.h"
#include "cli_session.h"
#include "core/paths.h"
#include "notice/program_notice.h"
#include "test_support.h"

// veldranox-cli inspect: the map as text, the same as JSON (parsed back here by a JSON
// library of its own, so that the writer is checked against the standard, not against
// itself), and the exit status.

namespace vdx {
namespace {

using test::TempFolder;
using Cli = test::CliSession;

// A name GSAS tools and JSON both need to treat with care: a quote and a backslash. Windows
// allows neither in a file name; there a quote mark and a blank take their place, and the
// folder's backslashes are the ones JSON must escape.
#ifdef _WIN32
const std::string SampleName = "st'e l";
#else
const std::string SampleName = "st\"e\\l";
#endif

// A sample with a short file at B07, a missing C10, a file of high counts at S71 and a name
// to treat with care.
struct InspectFixture {
    TempFolder folder;
    std::string data;
    InspectFixture() {
        for (int d = 0; d < 19; ++d) {
            for (int p = 0; p < 72; ++p) {
                char name[16];
                std::snprintf(name, sizeof name, "%s.%c%02d", SampleName.c_str(), 'A' + d, p);
                std::string bytes = test::VorkBytes({static_cast<std::uint16_t>(d * 100 + p)});
                if (d == 1 && p == 7) bytes.resize(100);
                if (d == 18 && p == 71) bytes = test::VorkBytes({0x9000});
                if (d == 2 && p == 10) continue;
                test::WriteBytes(folder / name, bytes);
            }
        }
        data = (folder / (SampleName + ".A00")).string();
    }
};

TEST(InspectCommand, PrintsTheSampleMapAsText) {
    InspectFixture f;
    Cli cli;
    EXPECT_EQ(cli.Run({"inspect", f.data}), 1);
    EXPECT_EQ(cli.err.str(), "");
    const std::vector<std::string> lines = [&] {
        std::vector<std::string> split;
        std::string text = cli.out.str(), line;
        for (char c : text) {
            if (c == '\n') {
                split.push_back(line);
                line.clear();
            } else {
                line += c;
            }
        }
        return split;
    }();
    ASSERT_EQ(lines.size(), 26u);
    EXPECT_EQ(lines[0], "Sample " + SampleName + " in " + f.folder.str() +
                            ", read as VORK original spectra (big-endian):");
    EXPECT_EQ(lines[1].substr(0, 26), "     0         1         2");
    EXPECT_EQ(lines[2].substr(0, 16), "     01234567890");
    EXPECT_EQ(lines[3], "  A  " + std::string(72, '#'));
    EXPECT_EQ(lines[4], "  B  #######s" + std::string(64, '#'));
    EXPECT_EQ(lines[5], "  C  ##########." + std::string(61, '#'));
    EXPECT_EQ(lines[21], "  S  " + std::string(71, '#') + "!");
    EXPECT_EQ(lines[22],
              "Legend: # present, . missing, s wrong size, ! counts above 32767, g values GSAS "
              "readers would misread");
    EXPECT_EQ(lines[23],
              "1368 files: 1365 present, 1 missing, 1 of the wrong size, 1 with counts above "
              "32767, 0 with values GSAS readers would misread");
    EXPECT_EQ(lines[25], "The chosen type looks right.");

    Cli prepared;  // the options of vork are taken as they stand
    EXPECT_EQ(prepared.Run({"inspect", "vork", "--prepared", "-o", f.folder.str(), f.data}), 1);
    EXPECT_NE(prepared.out.str().find("read as VORK 'prepared' spectra (little-endian):"),
              std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(f.folder / "VELDRANOX_protocol.txt"));
}

TEST(InspectCommand, JsonReadsBackAsTheSameFigures) {
    InspectFixture f;
    Cli cli;
    EXPECT_EQ(cli.Run({"inspect", "--json", f.data}), 1);
    const nlohmann::json doc = nlohmann::json::parse(cli.out.str());
    EXPECT_EQ(doc["version"], std::string(ProgramVersion));
    EXPECT_EQ(doc["instrument"], "VORK");
    EXPECT_EQ(doc["title"], "Sample " + SampleName);
    EXPECT_EQ(doc["byteOrder"], "original");
    EXPECT_EQ(doc["rows"].size(), 19u);
    EXPECT_EQ(doc["columns"][71], "71");
    const auto& files = doc["files"];
    ASSERT_EQ(files.size(), 1368u);

    const auto& first = files[1];  // A01 holds 1 in channel 0
    EXPECT_EQ(first["name"], SampleName + ".A01");
    EXPECT_EQ(first["state"], "present");
    EXPECT_EQ(first["size"], 6200);
    EXPECT_EQ(first["totalCounts"], 1);
    EXPECT_EQ(first["minimum"], 0);
    EXPECT_EQ(first["maximum"], 1);
    EXPECT_EQ(first["channelsAbove32767"]["original"], 0);
    EXPECT_EQ(first["channelsAbove32767"]["prepared"], 0);

    EXPECT_EQ(files[72 + 7]["state"], "wrong-size");
    EXPECT_EQ(files[72 + 7]["size"], 100);
    const auto& missing = files[144 + 10];
    EXPECT_EQ(missing["state"], "missing");
    EXPECT_EQ(missing["row"], "C");
    EXPECT_EQ(missing["column"], "10");
    EXPECT_FALSE(missing.contains("size"));
    const auto& high = files[1367];
    EXPECT_EQ(high["state"], "high-counts");
    EXPECT_EQ(high["channelsAbove32767"]["original"], 1);
    EXPECT_EQ(high["maximum"], 0x9000);

    EXPECT_EQ(doc["summary"]["files"], 1368);
    EXPECT_EQ(doc["summary"]["present"], 1365);
    EXPECT_EQ(doc["summary"]["missing"], 1);
    EXPECT_EQ(doc["byteOrderCheck"]["filesRead"], 1367);
    EXPECT_EQ(doc["byteOrderCheck"]["verdict"], "looks-right");
}

TEST(InspectCommand, NamesInAnotherEncodingStillMakeValidJson) {
    TempFolder folder;
    // Windows file names hold no tab, nor a byte that is not of their encoding.
    if (NativePathStyle != PathStyle::Windows) {
        const std::string name = "cr\xe9me\tx.A00";  // Latin-1 e acute and a tab
        test::WriteBytes(folder / name, test::VorkBytes({5}));
        Cli cli;
        EXPECT_EQ(cli.Run({"inspect", "--single", "--json", (folder / name).string()}), 0);
        const nlohmann::json doc = nlohmann::json::parse(cli.out.str());
        EXPECT_EQ(doc["files"][0]["name"], "cr\xef\xbf\xbdme\tx.A00");  // U+FFFD for the byte
    }
    test::WriteBytes(folder / "caf\xc3\xa9.dat", test::HelmiBytes({1}));

    Cli helmi;
    EXPECT_EQ(helmi.Run({"inspect", "helmi", "--json", (folder / "caf\xc3\xa9.dat").string()}), 0);
    const nlohmann::json list = nlohmann::json::parse(helmi.out.str());
    EXPECT_EQ(list["instrument"], "HELMI");
    EXPECT_EQ(list["files"][0]["name"], "caf\xc3\xa9.dat");
    EXPECT_FALSE(list["files"][0].contains("channelsAbove32767"));
    EXPECT_FALSE(list.contains("byteOrderCheck"));
}

TEST(InspectCommand, RefusesWhatTheConversionCommandsRefuse) {
    TempFolder folder;
    struct Case {
        std::vector<std::string> args;
        const char* message;
    } cases[] = {
        {{"inspect"}, "vork needs a DATAFILE"},
        {{"inspect", "helmi"}, "helmi needs at least one DATAFILE"},
        {{"inspect", (folder / "none.A00").string()}, "does not exist"},
        {{"inspect", "--bogus", "x"}, "unknown option --bogus"},
    };
    for (const auto& c : cases) {
        Cli cli;
        EXPECT_EQ(cli.Run(c.args), 2) << c.message;
        EXPECT_NE(cli.err.str().find(c.message), std::string::npos) << cli.err.str();
        EXPECT_EQ(cli.out.str(), "");
    }
}

}  // namespace
}  // namespace vdx
