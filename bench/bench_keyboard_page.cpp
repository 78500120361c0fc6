// The keyboard page's picture at the lighting tick: the page takes the light
// colours and the areas it asks for are painted with the Qt host's
// renderer as the host widget paints them, offscreen, in the real main
// window on the demo set. Once with every key changing colour, once with
// none changing, once with three keys far apart changing (a reactive
// effect: each painted on its own), and once with the paint clipped to the
// keys' own rectangles, the region Qt clips a widget's paint to when it is
// asked for each key's area on its own (the host widget asks for their
// bounding box instead); last with a wave of seven colours moving on by a
// key each tick, colours the keys showed before. CPU time of the painting
// thread, and as "process_cpu_us" that of the whole process (Qt may hand
// image work to its thread pool); goal: under 2 ms. With
// VIREMO_BENCH_DUMP=PREFIX the window is saved after each run as
// PREFIX-<run>-ticks.png as the ticks left it and PREFIX-<run>.png painted
// whole: the two are the same picture when the ticks painted all they
// had to, and the pictures of two builds can be compared.
#include <benchmark/benchmark.h>

// Built only where the Qt host is (the benchmarks link what exists).
#if __has_include(<QPainter>)
#include <QImage>
#include <QPainter>
#include <QRegion>

#include <time.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdlib>
#include <thread>
#include <vector>

#include "demo_window_fixture.h"
#include "devices/device_tables.h"
#include "devices/lighting/light_colours.h"
#include "offscreen_application.h"
#include "toolkit/headless_window_system.h"
#include "toolkit/qt/host_widget.h"
#include "toolkit/qt/image_cache.h"
#include "toolkit/qt/qt_convert.h"
#include "toolkit/qt/qt_renderer.h"
#include "ui/main_window/device_option.h"
#include "ui/pages/device_page.h"

namespace {

using namespace viremo;
using namespace std::chrono_literals;
using bench::DispatchUntil;

double ProcessMicroseconds() {
    timespec now{};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e6 + double(now.tv_nsec) / 1e3;
}

enum class Tick { KeysChange, NoKeyChanges, FewKeysChange, KeysRegion, Wave };

// The first, a middle and the last of the page's keys.
std::array<int, 3> FewKeys(const ui::CDevicePage& page) {
    std::vector<int> keys;
    for (int key = 0; key < devices::kMaxKeys; ++key)
        if (page.KeyButton(key)) keys.push_back(key);
    if (keys.empty()) return {-1, -1, -1};
    return {keys.front(), keys[keys.size() / 2], keys.back()};
}

// The colours of one tick: every key a colour of its own that moves on with
// `tick`, for a wave one of seven that moves on by a key; with few keys
// changing, only those move on.
void SetTickColours(devices::LightColours& colours, int tick, Tick kind, const std::array<int, 3>& few) {
    static constexpr devices::LightColour kWave[] = {{255, 0, 0, 255},   {255, 128, 0, 255}, {255, 255, 0, 255},
                                                     {0, 255, 0, 255},   {0, 255, 255, 255}, {0, 0, 255, 255},
                                                     {255, 0, 255, 255}};
    colours.SetCount(devices::kMaxKeys);
    for (int light = 0; light < devices::kMaxKeys; ++light) {
        const bool moves = kind != Tick::FewKeysChange || std::find(few.begin(), few.end(), light) != few.end();
        const int at = moves ? tick : 0;
        colours.Set(light, kind == Tick::Wave ? kWave[(light + at) % 7]
                                              : devices::LightColour{uint8_t(light + at), uint8_t(255 - light - at),
                                                                     uint8_t(3 * light + at), 255});
    }
}

// The areas the page asked for, as Qt collects them into a region.
QRegion AskedRegion(const toolkit::CHeadlessHost& host) {
    QRegion region;
    for (const toolkit::Rect& area : host.Asked()) region += toolkit::qt::ToQRect(area);
    return region;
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
    const bool keysChange = kind != Tick::NoKeyChanges, keysRegion = kind == Tick::KeysRegion;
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
    const std::array<int, 3> few = FewKeys(*page);
    SetTickColours(colours, 0, kind, few);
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
        SetTickColours(colours, keysChange ? ++tick : 0, kind, few);
        host->ClearInvalidated();
        state.ResumeTiming();
        const double cpuStart = ProcessMicroseconds();

        page->ShowLights(colours);
        if (const QRegion asked = AskedRegion(*host); !asked.isEmpty()) {
            QPainter painter(&canvas);
            toolkit::qt::CQtRenderer renderer(painter, toolkit::qt::SharedImageCache(), pm.GetDPIScale());
            if (keysRegion) painter.setClipRegion(keys);
            toolkit::qt::PaintRegion(pm, renderer, asked);
            ++painted;
        }
        processCpu += ProcessMicroseconds() - cpuStart;
    }
    if (const char* dump = std::getenv("VIREMO_BENCH_DUMP")) {
        canvas.save(QString(dump) + "-" + name + "-ticks.png");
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
void BM_KeyboardPageTickFewKeysChange(benchmark::State& state) {
    PaintAtLightingTick(state, Tick::FewKeysChange, "few");
}
void BM_KeyboardPageTickKeysRegion(benchmark::State& state) { PaintAtLightingTick(state, Tick::KeysRegion, "region"); }
void BM_KeyboardPageTickWave(benchmark::State& state) { PaintAtLightingTick(state, Tick::Wave, "wave"); }
BENCHMARK(BM_KeyboardPageTickAllKeysChange)->Unit(benchmark::kMicrosecond)->Iterations(60);
BENCHMARK(BM_KeyboardPageTickFewKeysChange)->Unit(benchmark::kMicrosecond)->Iterations(60);
BENCHMARK(BM_KeyboardPageTickKeysRegion)->Unit(benchmark::kMicrosecond)->Iterations(60);
BENCHMARK(BM_KeyboardPageTickWave)->Unit(benchmark::kMicrosecond)->Iterations(60);
BENCHMARK(BM_KeyboardPageTickNoKeyChanges)->Unit(benchmark::kMicrosecond)->Iterations(60);

}  // namespace
#endif
