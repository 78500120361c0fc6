#pragma once
// The main window on the emulated demo set, on the headless window system
// (the discovery thread and the hot-plug handler are the real ones), for
// the benchmarks that measure the window.
#include <chrono>

#include "emulator/demo_set.h"
#include "hid/emulated_bus.h"
#include "toolkit/message_queue.h"
#include "toolkit/paint_manager.h"
#include "ui/controls/program_controls.h"
#include "ui/controls/stand_in_control.h"
#include "ui/main_window/main_wnd.h"

namespace viremo::bench {

// Dispatches the UI queue until done() holds; false after `limit`.
template <class Done>
bool DispatchUntil(Done done, std::chrono::milliseconds limit = std::chrono::seconds(1)) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        toolkit::UiQueue().WaitAndDispatch(std::chrono::milliseconds(1));
    }
    return true;
}

struct DemoWindow {
    // The skin of the source tree and the program's controls, before the
    // window is made.
    struct Skin {
        Skin() {
            toolkit::CPaintManagerUI::SetResourcePath(VIREMO_SOURCE_DIR "/resources/skin");
            ui::RegisterProgramControls();
            ui::RegisterControlStandIns();
        }
    };

    // Builds the window; true once the first discovery pass has shown at
    // least three tabs.
    bool ComeUp(std::chrono::milliseconds limit = std::chrono::seconds(1)) {
        return window.Build() &&
               DispatchUntil([&] { return window.IsFirstPassDone() && window.VisibleTabCount() >= 3; }, limit);
    }

    Skin skin;
    hid::EmulatedBus bus;
    emulator::DemoSet demo = emulator::plugDemoSet(bus);
    ui::CMainWnd window{bus};
};

}  // namespace viremo::bench
