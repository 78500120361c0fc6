#include "ui/links/game_lighting.h"

#include <map>

#include <gtest/gtest.h>

#include "devices/vendrake_usb_device.h"
#include "hid/emulated_bus.h"

namespace viremo::ui {
namespace {

using std::chrono::milliseconds;

// The user's lighting: Static-like mode 6, with its colour, speed,
// direction and brightness, and a stored-mode byte that is no mode of theirs.
profiles::LightRecord UsersLighting() {
    profiles::LightRecord lighting;
    lighting.mode = 6;
    lighting.brightness = 3;
    lighting.speed = 2;
    lighting.direction = 0;
    lighting.red = 10;
    lighting.green = 20;
    lighting.blue = 30;
    lighting.oldLedMode = 1;
    return lighting;
}

class GameLightingTest : public ::testing::Test {
protected:
    GameLightingTest() {
        mouse.SetLightInfo(UsersLighting());
        keyboard.SetLightInfo(UsersLighting());
        // Every settings write is counted, none is refused.
        game.SetWriter({[this](devices::CVendrakeUSBDevice&) { return !busy; },
                        [this](devices::CVendrakeUSBDevice& device) { ++writes[&device]; }});
    }
    int modeOf(const devices::CVendrakeUSBDevice& device) { return device.GetLightingState().mode; }

    hid::EmulatedBus bus;
    FakeClock clock;
    devices::CVendrakeUSBDevice mouse{bus, clock};
    devices::CVendrakeUSBDevice keyboard{bus, clock};
    GameLighting game{clock};
    std::map<const devices::CVendrakeUSBDevice*, int> writes;
    bool busy = false;
};

// wParam 1 leaves the stored mode alone: after five seconds the user's
// lighting is back as it was, not the mode of the stored-mode byte.
TEST_F(GameLightingTest, TheGamesModeShowsForFiveSecondsAndTheUsersLightingComesBackExactly) {
    mouse.Channel().SetSyncFlag(1);
    game.OnGameEvent(&mouse, 1, 9);
    EXPECT_EQ(modeOf(mouse), 6) << "nothing is shown before the light tick";
    EXPECT_FALSE(game.ShowPending());
    EXPECT_EQ(modeOf(mouse), 9);
    EXPECT_EQ(mouse.Channel().SyncFlag(), 0);
    EXPECT_EQ(writes[&mouse], 1);

    clock.advance(milliseconds(4990));  // a timer that fired early
    EXPECT_FALSE(game.RestoreWhenDue());
    EXPECT_EQ(game.TimeLeft(), milliseconds(10));
    clock.advance(milliseconds(10));
    EXPECT_TRUE(game.RestoreWhenDue());
    game.ShowPending();
    EXPECT_EQ(mouse.GetLightingState(), UsersLighting());
    EXPECT_EQ(mouse.Channel().SyncFlag(), 1);
    EXPECT_EQ(writes[&mouse], 2);
    EXPECT_EQ(game.TimeLeft(), std::nullopt);
}

// wParam 0 makes sure the mode that comes back is one of 1-20; only the
// mode: everything else comes back as it was.
TEST_F(GameLightingTest, WParamZeroChecksOnlyTheModeThatComesBack) {
    for (uint8_t usersMode : {0, 21, 6}) {
        SCOPED_TRACE(int(usersMode));
        profiles::LightRecord lighting = UsersLighting();
        lighting.mode = usersMode;
        keyboard.SetLightInfo(lighting);
        game.OnGameEvent(&keyboard, 0, 3);
        game.ShowPending();
        clock.advance(kGameLightingTime);
        ASSERT_TRUE(game.RestoreWhenDue());
        game.ShowPending();
        profiles::LightRecord expected = lighting;
        expected.mode = usersMode == 6 ? 6 : 1;
        EXPECT_EQ(keyboard.GetLightingState(), expected);
    }
}

TEST_F(GameLightingTest, AFloodOfEventsIsShownOncePerTickTheLatestWinning) {
    for (int i = 0; i < 10000; ++i) game.OnGameEvent(&keyboard, 2, 1 + i % 20);
    EXPECT_EQ(writes[&keyboard], 0);
    game.ShowPending();
    EXPECT_EQ(writes[&keyboard], 1);
    EXPECT_EQ(modeOf(keyboard), 1 + 9999 % 20);
    EXPECT_FALSE(game.ShowPending());
    EXPECT_EQ(writes[&keyboard], 1);

    // A device busy with another write gets what waits at a later tick.
    game.OnGameEvent(&keyboard, 2, 4);
    busy = true;
    EXPECT_TRUE(game.ShowPending());
    EXPECT_EQ(modeOf(keyboard), 1 + 9999 % 20);
    busy = false;
    EXPECT_FALSE(game.ShowPending());
    EXPECT_EQ(modeOf(keyboard), 4);
}

TEST_F(GameLightingTest, TheSwitchedDevicesAreRestoredNotTheOneShownLater) {
    game.OnGameEvent(&keyboard, 1, 12);
    game.ShowPending();
    clock.advance(milliseconds(2000));
    game.OnGameEvent(&mouse, 2, 4);  // the five seconds start again
    game.ShowPending();
    clock.advance(milliseconds(4000));
    EXPECT_FALSE(game.RestoreWhenDue());
    clock.advance(milliseconds(1000));
    EXPECT_TRUE(game.RestoreWhenDue());
    game.ShowPending();
    EXPECT_EQ(keyboard.GetLightingState(), UsersLighting());
    EXPECT_EQ(mouse.GetLightingState(), UsersLighting());
    EXPECT_FALSE(game.RestoreWhenDue());
}

// The user picks a lighting of their own while the game's shows: theirs
// stays.
TEST_F(GameLightingTest, ALightingTheUserChoseMeanwhileStays) {
    game.OnGameEvent(&keyboard, 1, 12);
    game.ShowPending();
    profiles::LightRecord chosen = UsersLighting();
    chosen.mode = 2;
    chosen.red = 200;
    keyboard.SetLightInfo(chosen);
    clock.advance(kGameLightingTime);
    EXPECT_TRUE(game.RestoreWhenDue());
    game.ShowPending();
    EXPECT_EQ(keyboard.GetLightingState(), chosen);
    EXPECT_EQ(game.TimeLeft(), std::nullopt);
}

TEST_F(GameLightingTest, OtherParametersChangeNothing) {
    const struct {
        int64_t wParam, lParam;
    } cases[] = {{5, 3}, {-1, 3}, {0, 31}, {0, -1}, {1, 0x103}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.wParam);
        game.OnGameEvent(&keyboard, c.wParam, c.lParam);
        game.ShowPending();
        EXPECT_EQ(keyboard.GetLightingState(), UsersLighting());
    }
    game.OnGameEvent(nullptr, 0, 3);
    clock.advance(milliseconds(5000));
    EXPECT_FALSE(game.RestoreWhenDue());
    EXPECT_EQ(writes[&keyboard], 0);
}

}  // namespace
}  // namespace viremo::ui
