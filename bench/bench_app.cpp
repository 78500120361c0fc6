// From a device plugged on the emulated bus to its tab shown in the main
// window (headless window system; the discovery thread and the hot-plug
// handler are the real ones).
#include <benchmark/benchmark.h>

#include "demo_window_fixture.h"
#include "ui/main_window/device_connection.h"
#include "ui/main_window/device_option.h"
#include "ui/pages/device_page.h"

namespace {

using namespace viremo;
using bench::DispatchUntil;

void BM_PlugToTabShown(benchmark::State& state) {
    bench::DemoWindow demoWindow;
    if (!demoWindow.ComeUp()) {
        state.SkipWithError("the demo set did not come up");
        return;
    }
    ui::CMainWnd& window = demoWindow.window;
    hid::EmulatedBus& bus = demoWindow.bus;
    emulator::DemoSet& demo = demoWindow.demo;
    ui::CDeviceOptionUI* pad = nullptr;
    for (int i = 0; i < window.TabCount(); ++i)
        if (window.Tab(i)->GetDevice()->Driver().GetKindIndex() == devices::kKindMousePad) pad = window.Tab(i);
    for (auto _ : state) {
        state.PauseTiming();
        demo.mousePadUsb.unplug(bus);
        DispatchUntil([&] { return !pad->IsVisibleFlag(); });
        state.ResumeTiming();
        demo.mousePadUsb.plug(bus);
        if (!DispatchUntil([&] { return pad->IsVisibleFlag(); })) state.SkipWithError("the tab did not come back");
    }
    window.Shutdown();
}
BENCHMARK(BM_PlugToTabShown)->Unit(benchmark::kMillisecond)->Iterations(20)->UseRealTime();

}  // namespace
