// Game events through the window: moments, not settings. A flood of them
// costs a few device writes and no file write, and the user's lighting comes
// back as it was.
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "app_test_support.h"
#include "devices/device_tables.h"
#include "profiles/basic_profile_data.h"
#include "toolkit/message_queue.h"
#include "ui/main_window/program_messages.h"
#include "ui/pages/device_page.h"

namespace viremo::app::testing {
namespace {

// Reads the whole file as raw bytes, so the comparisons below catch any rewrite of the stored
// profile.
std::string ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

using GameEventsTest = PrivateDataTest;

TEST_F(GameEventsTest, AFloodOfEventsWritesNoFileFewRecordsAndTheUsersLightingComesBack) {
    ASSERT_TRUE(window->SelectKind(devices::kKindKeyboard));
    devices::CVendrakeUSBDevice& keyboard = window->CurrentDevice()->Driver();
    // The user's own lighting is set and stored first; it is what must come back after the events.
    profiles::LightRecord users = keyboard.GetLightingState();
    users.mode = 2;
    users.red = 200;
    users.green = 10;
    users.blue = 60;
    users.speed = 1;
    users.direction = 0;
    ASSERT_TRUE(keyboard.ChangeLighting(users).succeeded());
    const std::filesystem::path file = keyboard.ProfileData()->GetProfilePath();
    const std::string stored = ReadFile(file);
    // The count of sessions begun is the measure of device writes checked below.
    const int sessionsBefore = demo->keyboard->sessionsBegun();

    const unsigned gameKill = ui::Registered().gameKill;
    for (int i = 0; i < 10000; ++i)
        toolkit::UiQueue().Post(window->GetHWND(), {gameKill, 1, static_cast<std::intptr_t>(1 + i % 9)});
    // The last event has i = 9999, and 1 + 9999 % 9 = 1 + 0 = 1, so the wait ends once mode 1
    // shows.
    ASSERT_TRUE(RunUntil([&] { return keyboard.GetLightingState().mode == 1 + 9999 % 9; }, 10000));
    // The condition never holds, so the loop runs a further 300 ms and late writes are counted
    // too.
    RunUntil([] { return false; }, 300);
    EXPECT_LT(demo->keyboard->sessionsBegun() - sessionsBefore, 30);
    EXPECT_EQ(ReadFile(file), stored);

    // Later the user's record returns whole, still without the file changing.
    ASSERT_TRUE(RunUntil([&] { return keyboard.GetLightingState() == users; }, 8000));
    EXPECT_EQ(ReadFile(file), stored);
}

}  // namespace
}  // namespace viremo::app::testing
