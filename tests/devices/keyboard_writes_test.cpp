// The key table and the macro memory a keyboard is given.
#include "keyboard_fixture.h"

#include "devices/protocol/result_code.h"

namespace viremo::devices::testing {
namespace {

using emulator::FaultKind;
using emulator::MacroEvent;
using emulator::MacroEvents;

// Indices into the profile's KeyList, not table positions; each reaches its position through the
// factory code the layout holds there.
constexpr int kEsc = 0, kA = 64, kS = 65;

// Four key positions: A, Esc, S, D; lights at 0-3.
class KeyboardWritesTest : public KeyboardTest {
protected:
    void SetUp() override {
        KeyboardTest::SetUp();
        // Position codes in the order of the fixture comment; four positions of 3 bytes make the
        // 12-byte table that the write tests compare.
        setKeyboardLayout({{0x20, 0x00, 0x04}, {0x20, 0x00, 0x29}, {0x20, 0x00, 0x16}, {0x20, 0x00, 0x07}},
                          Bytes{0, 1, 2, 3});
        putDeviceFile("macro.config", R"({"MacroInfo": [{"MacroName": "m0", "Guid": "g0"},
                                                        {"MacroName": "m1", "Guid": "g1"}]})");
        // The order in MacroInfo gives the macro's number in an assignment, so macro 0 plays
        // g0.mac and macro 1 plays g1.mac.
        putDeviceFile("g0.mac", R"({"Events": [{"Type": 9, "Action": "down", "Button": 2, "Delay": "0"}]})");
        // One Delay is a string and one is a number; the image in MacroImageInMemory holds both,
        // as 300 and 20.
        putDeviceFile("g1.mac", R"({"Events": [{"Type": 10, "Action": "down", "Button": 4, "Delay": "300"},
                                               {"Type": 10, "Action": "up", "Button": 4, "Delay": 20}]})");
    }
    // The profile's keys: the list ends after S, so D has no entry.
    void bindKeys(int esc, int a, int s) {
        // A list of kS + 1 entries stops at S, so D keeps its factory code and the table always
        // ends 20 00 07.
        Json::Value list = factoryKeyList(kS + 1);
        list[kEsc]["Assignment"] = esc;
        list[kA]["Assignment"] = a;
        list[kS]["Assignment"] = s;
        factoryProfile["KeyList"] = list;
        writeFactoryProfile();
        attachCable();
        // Reading the layout before LoadProfile is required: KeyTableIsNotWrittenBeforeItIsRead
        // shows a write without it returns kNotDone.
        ASSERT_TRUE(keyboard.ReadKeyLayout());
        ASSERT_EQ(keyboard.LoadProfile().code(), kSuccess);
        // Clearing here leaves wire() with only the packets the test itself causes.
        clearWire();
    }
    // Each write sends this info read first, before the session opens.
    const Bytes kInfoRead = packet(3, 34, 0);
};

// Keys 18, 19, 20 and 104 share the factory code 20 00 00: each reaches
// its own position, on the first write and after the table read back no
// longer holds the shared code anywhere.
TEST_F(KeyboardTest, KeysThatShareAFactoryCodeEachReachTheTable) {
    const int keys[] = {18, 19, 20, 104};
    // Position 1 is Esc; positions 0, 2, 3 and 4 all carry the shared code.
    setKeyboardLayout({{0x20, 0x00, 0x00}, {0x20, 0x00, 0x29}, {0x20, 0x00, 0x00}, {0x20, 0x00, 0x00},
                       {0x20, 0x00, 0x00}},
                      Bytes{0, 1, 2, 3, 4});
    // Key k gets the code 0x04 + k: 18 gets 04, 19 gets 05, 20 gets 06 and 104 gets 07.
    for (size_t k = 0; k < std::size(keys); ++k)
        factoryProfile["KeyList"][keys[k]]["Assignment"] = code(0x20, 0x00, uint8_t(0x04 + k));  // A, B, C, D
    writeFactoryProfile();
    attachCable();
    // A, Esc, B, C, D.
    const Bytes expected{0x20, 0x00, 0x04, 0x20, 0x00, 0x29, 0x20, 0x00, 0x05,
                         0x20, 0x00, 0x06, 0x20, 0x00, 0x07};
    // Round 1 reads back a table whose shared positions now hold 04 to 07, yet each key must land
    // where it did in round 0.
    for (int round = 0; round < 2; ++round) {
        ASSERT_TRUE(keyboard.ReadKeyLayout());
        ASSERT_EQ(keyboard.LoadProfile().code(), kSuccess);
        EXPECT_EQ(keyboard.WriteKeyAssignmentsOf(0).code(), kSuccess);
        EXPECT_EQ(first(firmware.keyTable(), 15), expected) << "round " << round;
    }
}

TEST_F(KeyboardWritesTest, MacrosNumberedInOrderOfFirstUse) {
    // Esc plays macro 1 three times, A a macro "macro.config" does not
    // have, S macro 0.
    bindKeys(code(0x71, 1, 3), code(0x70, 5, 0), code(0x70, 0, 0));
    // Numbers follow first use: Esc's macro 1 comes first, then S's macro 0. Macro 5 is missing
    // because the list has only two entries.
    EXPECT_EQ(keyboard.GetUsedMacros(), (std::vector<int>{1, 0}));

    EXPECT_EQ(keyboard.WriteKeyAssignmentsOf(0).code(), kSuccess);
    // Macro 1 is sent as 0 and macro 0 as 1, with Esc's third byte 3 kept. A falls back to its
    // factory 20 00 04 at position 0.
    const Bytes table{0x20, 0x00, 0x04, 0x71, 0x00, 0x03, 0x70, 0x01, 0x00, 0x20, 0x00, 0x07};
    // One 12-byte command-9 packet inside a single session, preceded by the info read.
    EXPECT_EQ(wire(), (std::vector<Bytes>{kInfoRead, kBeginSession, packet(9, 12, 0, table), kEndSession}));
    EXPECT_EQ(first(firmware.keyTable(), 12), table);

    // The profile keeps its own macro numbers; the unknown macro is reset.
    keyboard.SaveProfile();
    // The saved profile keeps macro 1 and macro 0, not the numbers sent on the wire; only the
    // unknown macro 5 is replaced, by the factory code.
    const Json::Value keys = savedProfile()["KeyList"];
    EXPECT_EQ(keys[kEsc]["Assignment"].asInt(), code(0x71, 1, 3));
    EXPECT_EQ(keys[kA]["Assignment"].asInt(), code(0x20, 0x00, 0x04));
    EXPECT_EQ(keys[kS]["Assignment"].asInt(), code(0x70, 0, 0));
}

TEST_F(KeyboardWritesTest, TwoKeysOnOneMacroShareItsNumber) {
    // Esc and A both use macro 1 and differ only in their third byte, which the table keeps.
    bindKeys(code(0x70, 1, 0), code(0x70, 1, 1), code(0x20, 0, 0x29));
    EXPECT_EQ(keyboard.GetUsedMacros(), (std::vector<int>{1}));
    EXPECT_EQ(keyboard.WriteKeyAssignmentsOf(0).code(), kSuccess);
    // Macro 1 becomes number 0 for both keys: A at position 0 is 70 00 01, Esc at position 1 is 70
    // 00 00.
    EXPECT_EQ(first(firmware.keyTable(), 9),
              (Bytes{0x70, 0x00, 0x01, 0x70, 0x00, 0x00, 0x20, 0x00, 0x29}));
}

TEST_F(KeyboardWritesTest, KeyTablePageOtherThanZeroIsRefusedUnsent) {
    bindKeys(code(0x20, 0, 0x29), code(0x20, 0, 0x04), code(0x20, 0, 0x16));
    // Page 1 is refused before any packet, so even the info read is never sent.
    EXPECT_EQ(keyboard.WriteKeyAssignments(1, keyboard.KeyAssignments()).code(), kBadKeyTablePage);
    EXPECT_TRUE(wire().empty());
}

TEST_F(KeyboardWritesTest, MacroImageInMemory) {
    bindKeys(code(0x71, 1, 3), code(0x20, 0, 0x04), code(0x70, 0, 0));
    // WriteMacros reports success as code 0.
    EXPECT_EQ(keyboard.WriteMacros(keyboard.GetUsedMacros()).code(), 0);
    // 0x55AA, 40 bytes, 2 macros; blocks at 20 and 32.
    const Bytes image{0xAA, 0x55, 0x28, 0x00, 0x02, 0x00, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                      0x14, 0x00, 0x20, 0x00,
                      0x02, 0x00, 0x00, 0x00, 0x2C, 0x01, 0x8A, 0x04, 0x14, 0x00, 0x0A, 0x04,
                      0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x89, 0x02};
    // The size traces as 16 header bytes, 2 offset bytes per macro, and per macro a 4-byte head
    // plus 4 bytes per event: 16 + 4 + (4 + 8) + (4 + 4) = 40, putting the blocks at 20 and 32.
    EXPECT_EQ(wire(), (std::vector<Bytes>{kInfoRead, kBeginSession, packet(21, 40, 0, image), kEndSession}));
    EXPECT_EQ(first(firmware.macroMemory(), 40), image);
    const auto macros = firmware.macros();
    ASSERT_TRUE(macros);
    // The firmware parses the memory back in upload order: g1's two events first, because the used
    // list is {1, 0}.
    EXPECT_EQ(*macros, (std::vector<MacroEvents>{{MacroEvent{300, 10, true, 4}, MacroEvent{20, 10, false, 4}},
                                                 {MacroEvent{0, 9, true, 2}}}));
}

TEST_F(KeyboardWritesTest, MacroImageBeyondTheMemoryIsNotWritten) {
    bindKeys(code(0x70, 1, 0), code(0x20, 0, 0x04), code(0x70, 0, 0));
    Bytes info = firmware.device()->memory("device info");
    info[6] = 1;  // 128 bytes of macro memory
    ASSERT_TRUE(firmware.device()->writeMemory("device info", 0, info));
    // Two macros take 16 + 12 bytes: 25 events fill 128 bytes exactly, one
    // more is 4 bytes over: (4 / 4) + 1.
    struct Case {
        int events;
        int result;
    };
    for (const Case& c : {Case{25, 0}, Case{26, 2}}) {
        Json::Value events(Json::arrayValue);
        // One event fewer than the case's count, because g0.mac adds the remaining one.
        for (int i = 0; i < c.events - 1; ++i)
            events.append(*json::parse(R"({"Type": 10, "Action": "down", "Button": 4, "Delay": 1})"));
        Json::Value document;
        document["Events"] = events;
        // The file is rewritten between cases; the changing result shows WriteMacros reads g1.mac
        // again on each call.
        ASSERT_TRUE(json::writeFile(deviceFolder() / "g1.mac", document));
        clearWire();
        EXPECT_EQ(keyboard.WriteMacros({1, 0}).code(), c.result) << c.events;
        bool macroPacket = false;
        // Byte 3 of each sent packet is compared with 21, the command of the macro packet.
        for (const Bytes& sent : wire()) macroPacket |= sent[3] == 21;
        EXPECT_EQ(macroPacket, c.result == 0) << c.events;
    }
}

TEST_F(KeyboardWritesTest, FailedMacroUploadsReturnMinusOne) {
    bindKeys(code(0x70, 1, 0), code(0x20, 0, 0x04), code(0x70, 0, 0));
    auto& port = *firmware.cable().commandInterface();
    clearWire();
    // A status 254 on command 1 and then on command 21 each end the upload with -1.
    for (int command : {1, 21}) {
        port.injectFault({FaultKind::Status, command, 254});
        EXPECT_EQ(keyboard.WriteMacros({1, 0}).code(), -1) << command;
    }
    // Equal counts of commands 1 and 2 show that the failed attempts still ended their sessions.
    EXPECT_EQ(sentOnCable(1), sentOnCable(2)) << "every session is ended";
    std::filesystem::remove(deviceFolder() / "macro.config");
    EXPECT_EQ(keyboard.WriteMacros({1, 0}).code(), 0) << "nothing to upload without the macro list";
}

TEST_F(KeyboardWritesTest, KeyTableIsNotWrittenBeforeItIsRead) {
    // No bindKeys here, so ReadKeyLayout is never called.
    attachCable();
    ASSERT_EQ(keyboard.LoadProfile().code(), kSuccess);
    const Bytes before = firmware.keyTable();
    EXPECT_EQ(keyboard.WriteKeyAssignmentsOf(0).code(), kNotDone);
    // No command-9 packet is sent and the firmware's table is unchanged.
    EXPECT_EQ(sentOnCable(9), 0);
    EXPECT_EQ(firmware.keyTable(), before);
}

TEST_F(KeyboardWritesTest, KeyTableWriteReportsTheTransferResult) {
    bindKeys(code(0x20, 0, 0x29), code(0x20, 0, 0x04), code(0x20, 0, 0x16));
    firmware.cable().commandInterface()->injectFault({FaultKind::Status, 9, 254});
    EXPECT_EQ(keyboard.WriteKeyAssignmentsOf(0).code(), kDeviceError);
    // A failed command 9 still closes the session before kDeviceError is returned.
    EXPECT_FALSE(firmware.device()->sessionOpen());
}

}  // namespace
}  // namespace viremo::devices::testing
