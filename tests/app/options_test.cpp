#include <gtest/gtest.h>

#include <string>
#include <tuple>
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

// A click draws the window it opens over the main window: never without a
// picture, nor over the settings window.
TEST(Options, AClickNeedsAScreenshotOfTheMainWindow) {
    EXPECT_EQ(parsed({"--screenshot", "f.png", "--page", "mouse", "--click", "DPI_color_option_1"})->click,
              "DPI_color_option_1");
    EXPECT_FALSE(parsed({"--click", "about_menu"}));
    EXPECT_FALSE(parsed({"--screenshot", "f.png", "--page", "settings", "--click", "about_menu"}));
}

// The lighting SDK server: 127.0.0.1:6742 unless told; an address only as
// the user writes it, an IPv6 one in brackets.
TEST(Options, TheSdkServerListensWhereAsked) {
    const std::tuple<const char*, const char*, int> good[] = {
        {"--sdk-server", "127.0.0.1", 6742},
        {"--sdk-server=7000", "127.0.0.1", 7000},
        {"--sdk-server=0.0.0.0:6800", "0.0.0.0", 6800},
        {"--sdk-server=[::1]:6742", "::1", 6742},
    };
    for (const auto& [word, address, port] : good) {
        const auto options = parsed({word});
        ASSERT_TRUE(options && options->sdkServer) << word;
        EXPECT_EQ(options->sdkServer->address, address) << word;
        EXPECT_EQ(options->sdkServer->port, port) << word;
    }
    EXPECT_FALSE(parsed({})->sdkServer);
    for (const char* wrong : {"--sdk-server=", "--sdk-server=0", "--sdk-server=65536", "--sdk-server=x",
                              "--sdk-server=::1:80", "--sdk-server=host.example:80", "--sdk-server=127.0.0.1:",
                              "--sdk-server=6742x"})
        EXPECT_FALSE(parsed({wrong})) << wrong;
}

}  // namespace
}  // namespace viremo::app
