// Feeds a text to the readers of the lighting's data files: the colour
// palette's "color_option_info.config" (then both groups saved back),
// "AudioFile.json" (loaded and saved back) and the mode list
// "default_light.json" of one kind (the first byte tells which).
#include <cstddef>
#include <cstdint>

#include "companion/audio_styles.h"
#include "devices/lighting/mode_list.h"
#include "fuzz_support.h"
#include "platform/atomic_file.h"
#include "ui/windows/palette_file.h"

namespace {
volatile int sink;
}

// The first byte picks the file.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    using namespace viremo;
    static const fuzzing::ScratchFolder scratch("lighting");
    if (size == 0) return 0;
    const std::string_view text = fuzzing::textOf(bytes + 1, size - 1);
    const auto folder = scratch.fresh("run");
    writeFileAtomically(folder / "user", text);
    switch (bytes[0] % 3) {
    case 0: {
        PaletteFile file(folder / "user", folder / "factory");
        const PaletteSwatches swatches = file.Load();
        file.SavePresets(swatches);
        file.SaveCollected(swatches);
        break;
    }
    case 1: {
        AudioStyleFile file(folder / "user", folder / "factory");
        const AudioStyles styles = file.Load();
        sink = styles.SelectedColour().green;
        file.Save(styles);
        break;
    }
    default: {
        const devices::ModeList modes = devices::readModeList(folder / "user", bytes[0] / 3 % 10 - 1);
        for (int index = -1; index <= 32; ++index) sink = modes.codeOf(index) + modes.indexOf(uint8_t(index));
    }
    }
    return 0;
}
