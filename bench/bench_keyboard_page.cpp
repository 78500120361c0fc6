// The keyboard page's picture at the lighting tick: the page takes the light
// colours and the invalidated part of the window is painted with the Qt
// host's renderer, offscreen, in the real main window on the demo set. Once
// with every key changing colour, once with none changing, and once with
// the paint clipped to the keys' own rectangles, the region Qt clips a
// widget's paint to when it is asked for each key's area on its own (the
// host widget asks for their bounding box instead); last with a wave of
// seven colours moving on by a key each tick, colours the keys showed
// before. CPU time of the painting thread, and as "process_cpu_us" that of
// the whole process (Qt may hand image work to its thread pool); goal:
// under 2 ms. With VIREMO_BENCH_DUMP=PREFIX the whole window is saved after
// each run as PREFIX-<run>.png, to compare the pictures of two builds.
#include <benchmark/benchmark.h>

// Built only where the Qt host is (the benchmarks link what exists).
#if __has_include(<QPainter>)
#include <QImage>
#include <QPainter>
#include <QRegion>

#include <time.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "demo_window_fixture.h"
#include "devices/device_tables.h"
#include "devices/lighting/light_colours.h"
#include "offscreen_application.h"
#include "toolkit/headless_window_system.h"
#include "toolkit/qt/image_cache.h"
#include "toolkit/qt/qt_renderer.h"
#include "ui/device_option.h"
#include "ui/device_page.h"

namespace {

using namespace viremo;
using namespace std::chrono_literals;
using bench::DispatchUntil;

double ProcessMicroseconds() {
    timespec now{};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e6 + double(now.tv_nsec) / 1e3;
}

enum class Tick { KeysChange, NoKeyChanges, KeysRegion, Wave };

// The colours of one tick: every key a colour of its own that moves on with
// `tick`, or for a wave one of seven that moves on by a key.
void SetTickColours(devices::LightColours& colours, int tick, bool wave) {
    static constexpr devices::LightColour kWave[] = {{255, 0, 0, 255},   {255, 128, 0, 255}, {255, 255, 0, 255},
                                                     {0, 255, 0, 255},   {0, 255, 255, 255}, {0, 0, 255, 255},
                                                     {255, 0, 255, 255}};
    colours.SetCount(devices::kMaxKeys);
    for (int light = 0; light < devices::kMaxKeys; ++light)
        colours.Set(light, wave ? kWave[(light + tick) % 7]
                                : devices::LightColour{uint8_t(light + tick), uint8_t(255 - light - tick),
                                                       uint8_t(3 * light + tick), 255});
}

// The region of the rectangles of the page's keys.
QRegion KeysRegion(const ui::CDevicePage& page) {
    QRegion region;
    for (int key = 0; key < devices::kMaxKeys; ++key)
        if (const toolkit::CControlUI* button = page.KeyButton(key)) {
            const toolkit::Rect& pos = button->GetPos();
            region += QRect(pos.left, pos.top, pos.Width(), pos.Height());
        }
    return region;
}

void PaintAtLightingTick(benchmark::State& state, Tick kind, const char* name) {
    const bool keysChange = kind != Tick::NoKeyChanges, keysRegion = kind == Tick::KeysRegion, wave = kind == Tick::Wave;
    bench::OffscreenApplication();
    bench::DemoWindow demoWindow;
    if (!demoWindow.ComeUp(2s)) {
        state.SkipWithError("the demo set did not come up");
        return;
    }
    ui::CMainWnd& window = demoWindow.window;
    ui::CDevicePage* page = nullptr;
    for (int i = 0; i < window.TabCount(); ++i)
        if (window.Tab(i)->GetDevice()->Driver().GetKindIndex() == devices::kKindKeyboard) {
            window.Tab(i)->SetSelected(true);
            page = window.Tab(i)->GetDevice();
        }
    auto* host = dynamic_cast<toolkit::CHeadlessHost*>(window.GetHost());
    if (!page || !host || !DispatchUntil([&] { return page->IsVisible(); }, 2s)) {
        state.SkipWithError("the keyboard page is not shown");
        return;
    }
    // Laid out at the skin's size, as the shown window is.
    toolkit::CPaintManagerUI& pm = window.GetPaintManager();
    const toolkit::Size size = pm.GetInitSize();
    pm.OnSize(size);
    pm.Layout();
    QImage canvas(size.cx, size.cy, QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::black);
    devices::LightColours colours;
    SetTickColours(colours, 0, wave);
    page->ShowLights(colours);

    // The shown window has been painted whole before the lighting ticks:
    // the pictures, fonts and legends are loaded by then.
    {
        QPainter painter(&canvas);
        toolkit::qt::CQtRenderer renderer(painter, toolkit::qt::SharedImageCache(), pm.GetDPIScale());
        pm.Paint(renderer, pm.GetClientRect());
    }

    const QRegion keys = KeysRegion(*page);
    if (keysRegion && keys.rectCount() < 50) {
        state.SkipWithError("the keys are not laid out");
        return;
    }
    int tick = 0;
    int64_t painted = 0;
    double processCpu = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // The page repaints its picture at most every 33 ms.
        std::this_thread::sleep_for(34ms);
        SetTickColours(colours, keysChange ? ++tick : 0, wave);
        host->ClearInvalidated();
        state.ResumeTiming();
        const double cpuStart = ProcessMicroseconds();

        page->ShowLights(colours);
        if (const toolkit::Rect area = host->Invalidated(); !area.IsEmpty()) {
            QPainter painter(&canvas);
            toolkit::qt::CQtRenderer renderer(painter, toolkit::qt::SharedImageCache(), pm.GetDPIScale());
            if (keysRegion) painter.setClipRegion(keys);
            pm.Paint(renderer, area);
            ++painted;
        }
        processCpu += ProcessMicroseconds() - cpuStart;
    }
    if (const char* dump = std::getenv("VIREMO_BENCH_DUMP")) {
        QPainter painter(&canvas);
        toolkit::qt::CQtRenderer renderer(painter, toolkit::qt::SharedImageCache(), pm.GetDPIScale());
        pm.Paint(renderer, pm.GetClientRect());
        painter.end();
        canvas.save(QString(dump) + "-" + name + ".png");
    }
    state.counters["painted"] = benchmark::Counter(double(painted), benchmark::Counter::kAvgIterations);
    state.counters["process_cpu_us"] = benchmark::Counter(processCpu, benchmark::Counter::kAvgIterations);
    window.Shutdown();
}

void BM_KeyboardPageTickAllKeysChange(benchmark::State& state) {
    PaintAtLightingTick(state, Tick::KeysChange, "change");
}
void BM_KeyboardPageTickNoKeyChanges(benchmark::State& state) {
    PaintAtLightingTick(state, Tick::NoKeyChanges, "still");
}
void BM_KeyboardPageTickKeysRegion(benchmark::State& state) { PaintAtLightingTick(state, Tick::KeysRegion, "region"); }
void BM_KeyboardPageTickWave(benchmark::State& state) { PaintAtLightingTick(state, Tick::Wave, "wave"); }
BENCHMARK(BM_KeyboardPageTickAllKeysChange)->Unit(benchmark::kMicrosecond)->Iterations(60);
BENCHMARK(BM_KeyboardPageTickKeysRegion)->Unit(benchmark::kMicrosecond)->Iterations(60);
BENCHMARK(BM_KeyboardPageTickWave)->Unit(benchmark::kMicrosecond)->Iterations(60);
BENCHMARK(BM_KeyboardPageTickNoKeyChanges)->Unit(benchmark::kMicrosecond)->Iterations(60);

}  // namespace
#endif
