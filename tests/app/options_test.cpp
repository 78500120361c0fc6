#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/application.h"

namespace viremo::app {
namespace {

std::optional<Options> parsed(std::vector<std::string> words) {
    words.insert(words.begin(), "viremo");
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    return ParseOptions(int(argv.size()), argv.data());
}

// The scale is one of the two the skin is drawn for; 2^32 + 96 once passed as 96.
TEST(Options, TheScaleIsNinetySixOrOneHundredFortyFour) {
    EXPECT_EQ(parsed({"--dpi", "144"})->dpi, 144);
    EXPECT_EQ(parsed({"--dpi", "96"})->dpi, 96);
    EXPECT_EQ(parsed({})->dpi, 0);
    for (const char* wrong : {"4294967392", "0", "x", " 144", "144x"}) EXPECT_FALSE(parsed({"--dpi", wrong})) << wrong;
}

// A function tab is drawn on a device page only.
TEST(Options, ATabNeedsADevicePageAndAKnownName) {
    EXPECT_EQ(parsed({"--screenshot", "f.png", "--page", "mouse", "--tab", "key"})->tab, "key");
    EXPECT_EQ(FunctionTab("virtual"), "Virtual7.1_Op_tab");
    EXPECT_FALSE(parsed({"--screenshot", "f.png", "--tab", "key"}));
    EXPECT_FALSE(parsed({"--screenshot", "f.png", "--page", "settings", "--tab", "key"}));
    EXPECT_FALSE(parsed({"--screenshot", "f.png", "--page", "mouse", "--tab", "keys"}));
}

}  // namespace
}  // namespace viremo::app
