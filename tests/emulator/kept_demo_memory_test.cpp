#include "emulator/kept_demo_memory.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "hid/emulated_bus.h"
#include "support/scratch_folder.h"

namespace viremo::emulator {
namespace {

class KeptDemoMemoryTest : public ::testing::Test {
protected:
    const viremo::testing::ScratchFolder scratch;
    const std::filesystem::path folder = scratch.path();
};

// One run writes byte 1 of the keyboard's settings memory (the active
// profile's mode); the next run's fresh demo set starts from it.
TEST_F(KeptDemoMemoryTest, ASecondRunStartsFromWhatTheFirstWrote) {
    {
        hid::EmulatedBus bus;
        const DemoSet set = plugDemoSet(bus);
        const KeptDemoMemory kept(set, folder, "test");
        const uint8_t mode[] = {0x06};
        ASSERT_TRUE(set.keyboard->writeMemory("settings", 1, mode));
    }
    hid::EmulatedBus bus;
    const DemoSet set = plugDemoSet(bus);
    const KeptDemoMemory kept(set, folder, "test");
    EXPECT_EQ(set.keyboard->memory("settings").at(1), 0x06);
    EXPECT_FALSE(std::filesystem::exists(folder / "mouse.memory.json")) << "a device left as it was saves nothing";
}

// A file that is no JSON object is kept aside and the factory memory stands.
TEST_F(KeptDemoMemoryTest, ABrokenFileIsKeptAsBad) {
    std::ofstream(folder / "keyboard.memory.json") << "{";
    hid::EmulatedBus bus;
    const DemoSet set = plugDemoSet(bus);
    const std::vector<uint8_t> factory = set.keyboard->memory("settings");
    const KeptDemoMemory kept(set, folder, "test");
    EXPECT_EQ(set.keyboard->memory("settings"), factory);
    EXPECT_TRUE(std::filesystem::exists(folder / "keyboard.memory.json.bad"));
}

}  // namespace
}  // namespace viremo::emulator
