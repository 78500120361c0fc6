// The keyboard's read-all and its battery poll.
#include "keyboard_fixture.h"

#include "devices/keyboard/keyboard_position_memory.h"
#include "devices/protocol/result_code.h"
#include "profiles/profile_store.h"

namespace viremo::devices::testing {
namespace {

using emulator::FaultKind;
using keyboard::kAbsent;

// Key numbers as the profile and factoryKeyCodes index them, and as Maps() is indexed: Esc 0, F1
// 1, A 64.
constexpr int kEsc = 0, kF1 = 1, kA = 64;

TEST_F(KeyboardTest, ReadAllOfTheEmulatedKeyboard) {
    attachCable();
    ASSERT_TRUE(keyboard.ReadAllFromDevice().succeeded());
    // Each key sits where the keyboard's own key table has its code, with
    // the light its attribute block gives that position.
    const Bytes table = firmware.keyTable();
    const Bytes lights = firmware.keyAttributes();
    EXPECT_EQ(keyboard.KeyPositionCount(), 128);
    for (int key : {kEsc, kF1, kA, 125}) {
        const uint8_t position = keyboard.Maps().keyPosition[size_t(key)];
        ASSERT_NE(position, kAbsent) << key;
        const auto& factory = keyboard::factoryKeyCodes()[size_t(key)];
        // The key table holds 3 bytes per position, so position p's code is bytes 3p to 3p+2; for
        // example, position 1 is bytes 3, 4 and 5.
        EXPECT_EQ(Bytes(table.begin() + 3 * position, table.begin() + 3 * position + 3),
                  Bytes(factory.begin(), factory.end()))
            << key;
        EXPECT_EQ(keyboard.Maps().lightPosition[size_t(key)], lights[position]) << key;
    }
    // The macro capacity is expected to be 128 times byte 6 of the device info block.
    EXPECT_EQ(keyboard.MacroCapacity(), 128u * firmware.device()->memory("device info")[6]);
    EXPECT_TRUE(keyboard.IsLightingStarted());
    // Every session the read-all begins must also be ended, including those opened for reads that
    // follow one another.
    EXPECT_EQ(firmware.device()->sessionsBegun(), firmware.device()->sessionsEnded());
}

TEST_F(KeyboardTest, ReadAllStopsAtAFailedRead) {
    attachCable();
    const Bytes before = firmware.device()->memory("settings");
    // Each of commands 3, 7 and 27 is made to fail in turn, and every failure must leave no key
    // positions, no loaded profile, no lighting thread and no ProfileList.ini.
    for (int command : {3, 7, 27}) {
        firmware.cable().commandInterface()->injectFault({FaultKind::Status, command, 254});
        EXPECT_FALSE(keyboard.ReadAllFromDevice().succeeded()) << command;
        EXPECT_EQ(keyboard.Maps().keyPosition[kEsc], kAbsent) << command;
        EXPECT_TRUE(keyboard.KeyAssignments().empty()) << "no profile loaded: " << command;
        EXPECT_FALSE(keyboard.IsLightingStarted()) << command;
        EXPECT_FALSE(std::filesystem::exists(deviceFolder() / "ProfileList.ini")) << command;
    }
    EXPECT_EQ(firmware.device()->sessionsBegun(), firmware.device()->sessionsEnded());
}

TEST_F(KeyboardTest, KeyTableTooLargeStopsBeforeAnyKeyData) {
    attachCable();
    Bytes info = firmware.device()->memory("device info");
    // With 171 key positions at 3 bytes each, the key table would be 513 bytes.
    info[5] = 171;  // 513 bytes
    ASSERT_TRUE(firmware.device()->writeMemory("device info", 0, info));
    clearWire();
    EXPECT_FALSE(keyboard.ReadAllFromDevice().succeeded());
    // The only read expected is command 3's 34 bytes at address 0, between the session's begin and
    // end; no key table read follows.
    EXPECT_EQ(wire(), (std::vector<Bytes>{kBeginSession, packet(3, 34, 0), kEndSession}));
}

TEST_F(KeyboardTest, AReassignedKeyKeepsItsRememberedPosition) {
    // Two positions: Esc's factory code at position 1 with light 9, and another code at position 0
    // with light 7.
    setKeyboardLayout({{0x20, 0x00, 0x04}, {0x20, 0x00, 0x29}}, Bytes{7, 9});
    attachCable();
    ASSERT_TRUE(keyboard.ReadKeyLayout());
    EXPECT_EQ(keyboard.Maps().keyPosition[kEsc], 1);
    // Esc is given a macro; the next read no longer finds its code.
    ASSERT_TRUE(firmware.device()->writeMemory("key table", 3, Bytes{0x70, 0x00, 0x00}));
    // A new device object has no maps in memory. Its only source for Esc's position is the
    // position file that the first read left in the shared data folder.
    CVendrakeKeyboardDevice later(bus, clock);
    configureKeyboard(later, hidInterfaceTable()[0]);
    ASSERT_TRUE(later.Channel().Attach(ConnectionMode::Cable, kCableCommand));
    later.Channel().SetConnectionMode(ConnectionMode::Cable);
    ASSERT_TRUE(later.ReadKeyLayout());
    EXPECT_EQ(later.Maps().keyPosition[kEsc], 1);
    EXPECT_EQ(later.Maps().lightPosition[kEsc], 9);
    EXPECT_EQ(later.Maps().keyPosition[kF1], kAbsent) << "a key never seen stays absent";
    // Without the remembered positions the key is lost, as before.
    std::filesystem::remove(deviceFolder() / keyboard::kPositionFileName);
    ASSERT_TRUE(later.ReadKeyLayout());
    EXPECT_EQ(later.Maps().keyPosition[kEsc], kAbsent);
}

// The fixture's factory profile has mode 5 and kKeyNumbers keys. Loading the default profile must
// bring both back, and the next save must write 5 over the saved 2.
TEST_F(KeyboardTest, DefaultProfileReplacesTheUsersOnSave) {
    attachCable();
    ASSERT_EQ(keyboard.LoadProfile().code(), kSuccess);
    profiles::LightRecord lighting = keyboard.GetLightInfo();
    lighting.mode = 2;
    keyboard.SetLightInfo(lighting);
    keyboard.SaveProfile();
    ASSERT_EQ(savedProfile()["LightInfo"]["SelectItem"].asInt(), 2);
    keyboard.LoadDefaultProfile();
    EXPECT_EQ(keyboard.GetLightInfo().mode, 5);
    EXPECT_EQ(keyboard.KeyAssignments().size(), size_t(keyboard::kKeyNumbers));
    keyboard.SaveProfile();
    EXPECT_EQ(savedProfile()["LightInfo"]["SelectItem"].asInt(), 5);
}

// A profile added meanwhile is the current one only from the next start.
TEST_F(KeyboardTest, AReloadKeepsTheLoadedProfileAfterAnAdd) {
    attachCable();
    ASSERT_EQ(keyboard.LoadProfile().code(), kSuccess);
    const std::string before = keyboard.GetProfileName();
    // A second store on the same folder adds a profile behind the keyboard's back; the reload that
    // follows must keep the profile that was already loaded.
    profiles::ProfileStore store(deviceFolder(), keyboard.DefaultProfilePath(), 1);
    ASSERT_EQ(store.LoadProfileList(), profiles::ProfileResult::Done);
    ASSERT_EQ(store.AddProfile(), profiles::ProfileResult::Done);
    ASSERT_EQ(keyboard.LoadProfile().code(), kSuccess);
    EXPECT_EQ(keyboard.GetProfileName(), before);
}

// Keeps a copy of the last power report it is given and ignores layout calls.
class PowerDisplay : public IPowerDisplay {
public:
    void ShowPowerLayout(bool) override {}
    void ShowPowerReport(std::span<const uint8_t> report) override { shown.assign(report.begin(), report.end()); }
    Bytes shown;
};

TEST_F(KeyboardTest, BatteryOnTheCableAndThroughTheReceiver) {
    PowerDisplay display;
    keyboard.SetPowerDisplay(&display);
    firmware.setBattery(77);
    attachCable();
    clearWire();
    keyboard.PollPower();
    // On the cable a poll is a single command 26 asking for 6 bytes.
    EXPECT_EQ(wire(), (std::vector<Bytes>{packet(26, 6, 0)}));
    ASSERT_EQ(display.shown.size(), 6u);
    // Report byte 3 is 0 on the cable and 1 through the receiver, and byte 4 carries the battery
    // level of 77 in both cases.
    EXPECT_EQ(display.shown[3], 0);
    EXPECT_EQ(display.shown[4], 77);

    // The cable channel is detached first, so the next poll can only go through the receiver.
    keyboard.Channel().Detach();
    attachReceiver();
    display.shown.clear();
    keyboard.PollPower();
    ASSERT_EQ(display.shown.size(), 6u);
    EXPECT_EQ(display.shown[3], 1);
    EXPECT_EQ(display.shown[4], 77);

    // Out of reach: only the reachability query goes out.
    firmware.setLinkUp(false);
    display.shown.clear();
    clearWire();
    keyboard.PollPower();
    EXPECT_TRUE(display.shown.empty());
    EXPECT_EQ(receiverWire(), (std::vector<Bytes>{packet(170, 0, 0)}));
    EXPECT_EQ(keyboard.IsReachableThroughReceiver(), 0);
    firmware.setLinkUp(true);
    // The link is down during the last poll, yet reachability reads 1 right after it comes back
    // up, with no new poll in between.
    EXPECT_EQ(keyboard.IsReachableThroughReceiver(), 1);
}

}  // namespace
}  // namespace viremo::devices::testing
