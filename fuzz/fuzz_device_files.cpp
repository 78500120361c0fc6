// Feeds a text to the readers of the files the device side keeps: the
// keyboard's remembered key positions "KeyPositions.json" (then written
// again, as a read does), the demo devices' kept memory
// "<device>.memory.json" and the emulated headset chip's
// "headset.chip.json" (then saved again).
#include <cstddef>
#include <cstdint>

#include "devices/keyboard/keyboard_position_memory.h"
#include "emulator/demo_set.h"
#include "emulator/kept_demo_memory.h"
#include "fuzz_support.h"
#include "platform/atomic_file.h"
#include "platform/audio_chip/emulated_chip_file.h"

namespace {
volatile int sink;
}

// The first byte picks the file (and a key count for the positions).
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    using namespace viremo;
    static const fuzzing::ScratchFolder scratch("device");
    static const emulator::DemoSet demo = emulator::makeDemoSet();
    if (size == 0) return 0;
    const std::string_view text = fuzzing::textOf(bytes + 1, size - 1);
    const auto folder = scratch.fresh("run");
    switch (bytes[0] % 3) {
    case 0: {
        writeFileAtomically(folder / devices::keyboard::kPositionFileName, text);
        const int keyCount = bytes[0] / 3 * 2;
        std::string problem;
        const auto positions = devices::keyboard::readRememberedPositions(folder, keyCount, &problem);
        if (positions) devices::keyboard::writeRememberedPositions(folder, keyCount, *positions);
        sink = int(problem.size());
        break;
    }
    case 1:
        for (const char* device : {"keyboard", "mouse", "mousepad", "headset"})
            writeFileAtomically(folder / (std::string(device) + ".memory.json"), text);
        emulator::KeptDemoMemory(demo, folder, "fuzz");
        break;
    default: {
        writeFileAtomically(folder / "headset.chip.json", text);
        audio_chip::EmulatedAudioChip chip;
        std::string problem;
        if (audio_chip::loadEmulatedChip(chip, folder / "headset.chip.json", &problem))
            audio_chip::saveEmulatedChip(chip, folder / "headset.chip.json");
        sink = int(problem.size());
    }
    }
    return 0;
}
