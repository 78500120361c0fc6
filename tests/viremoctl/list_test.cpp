/*
 * Checks the viremoctl list command on the demo set, both as fixed-width text rows and as JSON,
 * along with --version and the refusal of extra arguments. A global object removes the shared
 * scratch home once all tests of the program have finished.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "platform/json_file.h"
#include "run_viremoctl.h"

namespace viremoctl {
namespace {

using testing::runViremoctl;

// The runs' scratch folder goes when the tests end.
const struct RemoveScratch {
    // The error_code overload keeps remove_all from throwing out of a destructor that runs at
    // program exit.
    ~RemoveScratch() {
        std::error_code ignored;
        std::filesystem::remove_all(testing::scratchHome(), ignored);
    }
} removeScratch;

TEST(ViremoctlList, DemoSetShowsItsSevenMatchingInterfaces) {
    const auto run = runViremoctl("--demo list");
    ASSERT_EQ(run.exitCode, 0) << run.out;
    // The expected rows include exact spacing, so any change of column width fails the comparison.
    const char* const rows[] = {
        "0    320f:5078       1          4           1      command    emulated/keyboard/if1#vid_320f&pid_5078&mi_01&col04",
        "1    320f:5078       1          3           1      secondary  emulated/keyboard/if1#vid_320f&pid_5078&mi_01&col03",
        "6    320f:221d       1          4           6      command    emulated/mouse-receiver/if1#vid_320f&pid_221d&mi_01&col04",
        "7    320f:221d       1          3           6      secondary  emulated/mouse-receiver/if1#vid_320f&pid_221d&mi_01&col03",
        "8    320f:1004       1          4           3      command    emulated/mouse-pad/if1#vid_320f&pid_1004&mi_01&col04",
        "9    320f:1004       1          3           3      secondary  emulated/mouse-pad/if1#vid_320f&pid_1004&mi_01&col03",
        "10   0c76:1630       3          0           7      command    emulated/headset/if3#vid_0c76&pid_1630&mi_03",
    };
    std::istringstream lines(run.out);
    std::string line;
    std::getline(lines, line);
    // rfind with position 0 tests that the first line starts with the header.
    EXPECT_EQ(line.rfind("row  vendor:product", 0), 0u) << line;
    for (const char* row : rows) {
        ASSERT_TRUE(std::getline(lines, line));
        EXPECT_EQ(line, row);
    }
    // Nothing may follow the seventh row.
    EXPECT_FALSE(std::getline(lines, line)) << line;
}

TEST(ViremoctlList, JsonCarriesTheSameRows) {
    const auto run = runViremoctl("--demo --json list");
    ASSERT_EQ(run.exitCode, 0) << run.out;
    const auto document = viremo::json::parse(run.out);
    ASSERT_TRUE(document) << run.out;
    const Json::Value& interfaces = (*document)["interfaces"];
    // The JSON holds the same seven interfaces; index 6 is the last one, the headset.
    ASSERT_EQ(interfaces.size(), 7u);
    const Json::Value& headset = interfaces[6];
    EXPECT_EQ(headset["row"].asInt(), 10);
    EXPECT_EQ(headset["vendorId"].asString(), "0c76");
    EXPECT_EQ(headset["productId"].asString(), "1630");
    EXPECT_EQ(headset["interface"].asInt(), 3);
    EXPECT_EQ(headset["collection"].asInt(), 0);
    EXPECT_EQ(headset["modelId"].asInt(), 7);
    EXPECT_EQ(headset["role"].asString(), "command");
    EXPECT_EQ(headset["path"].asString(), "emulated/headset/if3#vid_0c76&pid_1630&mi_03");
    // The demo set reports no interface refused for lack of permission.
    EXPECT_EQ((*document)["permissionDenied"].size(), 0u);
}

TEST(ViremoctlList, TellsTheProjectsVersion) {
    const auto run = runViremoctl("--version");
    EXPECT_EQ(run.exitCode, 0);
    // The whole output must be exactly the build's project version and a newline.
    EXPECT_EQ(run.out, "viremoctl " VIREMO_PROJECT_VERSION "\n");
}

TEST(ViremoctlList, RefusesArguments) {
    const auto run = runViremoctl("--demo list everything");
    EXPECT_EQ(run.exitCode, 1);
    // Output is compared whole, including the hint and the trailing newline.
    EXPECT_EQ(run.out, "viremoctl: list takes no arguments (see viremoctl --help)\n");
}

}  // namespace
}  // namespace viremoctl
