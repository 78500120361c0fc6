// The keyboard's notifications on its consumer-control interfaces.
#include <chrono>
#include <thread>

#include "keyboard_fixture.h"


namespace viremo::devices::testing {
namespace {

using namespace std::chrono_literals;

// Notifications arrive on a reader thread, so each effect is polled with waitUntil for up to a
// second rather than checked at once. Code 0x1003 is expected to make profile 3 active, and 0x1125
// to make profile 5 active with SecondIndex 2.
TEST_F(KeyboardTest, ProfileCodesSetTheActiveProfile) {
    attachReceiver();
    ASSERT_TRUE(keyboard.AttachNotificationInterface(kReceiverConsumer, kModelKeyboardReceiver));
    ASSERT_TRUE(firmware.notifyThroughReceiver(0x1003));
    EXPECT_TRUE(waitUntil([&] { return keyboard.ActiveProfile() == 3; }));
    ASSERT_TRUE(firmware.notifyThroughReceiver(0x1125));
    EXPECT_TRUE(waitUntil([&] { return keyboard.ActiveProfile() == 5; }));
    EXPECT_EQ(keyboard.SecondIndex(), 2);
    // Without a command channel the codes change nothing.
    keyboard.Channel().Detach();
    ASSERT_TRUE(firmware.notifyThroughReceiver(0x1001));
    // A change that must not happen has nothing to wait for, so the test lets 100 ms pass and then
    // checks that profile 5 is still active.
    std::this_thread::sleep_for(100ms);
    EXPECT_EQ(keyboard.ActiveProfile(), 5);
}

// Cable and receiver plugged together: the receiver's interface going away
// leaves the cable's reader listening.
TEST_F(KeyboardTest, DetachingOneInterfaceLeavesTheOtherReading) {
    // SetUp has already plugged the cable, so after the receiver is attached both consumer
    // interfaces exist on the bus and each can have its own reader.
    attachReceiver();
    ASSERT_TRUE(keyboard.AttachNotificationInterface(kCableConsumer, kModelWiredKeyboard));
    ASSERT_TRUE(keyboard.AttachNotificationInterface(kReceiverConsumer, kModelKeyboardReceiver));
    keyboard.DetachNotificationInterface(kModelKeyboardReceiver);
    EXPECT_FALSE(keyboard.IsNotificationOpen(kModelKeyboardReceiver));
    EXPECT_TRUE(keyboard.IsNotificationOpen(kModelWiredKeyboard));
    ASSERT_TRUE(firmware.notifyOnCable(0x1004));
    EXPECT_TRUE(waitUntil([&] { return keyboard.ActiveProfile() == 4; }));
}

TEST_F(KeyboardTest, ReadersStopPromptly) {
    attachCable();
    ASSERT_TRUE(keyboard.AttachNotificationInterface(kCableConsumer, kModelWiredKeyboard));
    // The 20 ms pause gives the reader time to start and block on its interface, so the detach
    // below has to interrupt a running read.
    std::this_thread::sleep_for(20ms);
    const auto start = std::chrono::steady_clock::now();
    keyboard.DetachNotificationInterface(kModelWiredKeyboard);
    EXPECT_LT(std::chrono::steady_clock::now() - start, 100ms);
    EXPECT_FALSE(keyboard.IsNotificationOpen(kModelWiredKeyboard));
    // A path the bus does not have cannot be opened, so the attach fails.
    EXPECT_FALSE(keyboard.AttachNotificationInterface("emulated/nothing", kModelWiredKeyboard));
}

}  // namespace
}  // namespace viremo::devices::testing
