/*
 * Every 200 ms a timer reads the last light frame of each of the three demo devices, cuts it to
 * the bytes that carry lights, and logs it in hexadecimal only when it differs from the frame kept
 * in last_ under that device's name.
 */
#include "app/demo_light_log.h"

#include <algorithm>

#include "devices/protocol/packet_log.h"
#include "platform/log.h"

namespace viremo::app {
namespace {

constexpr int kLookMs = 200;
// The bytes of a frame that carry lights: the keyboard's streamed 384, the
// mouse's and the pad's 15 lights.
constexpr size_t kKeyboardFrame = 384;
// Fifteen lights at three bytes each: 15 × 3 = 45.
constexpr size_t kFifteenLights = 45;

}  // namespace

DemoLightLog::DemoLightLog(const emulator::DemoSet& demo) : demo_(demo) {
    timer_.setInterval(kLookMs);
    QObject::connect(&timer_, &QTimer::timeout, [this] { Look(); });
    timer_.start();
}

void DemoLightLog::Look() {
    const std::pair<const char*, std::vector<uint8_t>> frames[] = {
        {"keyboard", demo_.keyboardHandle->lightFrame()},
        {"mouse", demo_.mouseHandle->lightFrame()},
        {"pad", demo_.mousePadHandle->lightFrame()},
    };
    for (auto [name, frame] : frames) {
        // Taking the minimum means resize can only shorten a frame, never pad one shorter than its
        // limit.
        frame.resize(std::min(frame.size(), std::string_view(name) == "keyboard" ? kKeyboardFrame : kFifteenLights));
        std::vector<uint8_t>& last = last_[name];
        // The first look compares against the empty vector that last_[name] creates, so an empty
        // first frame is not logged and any other first frame is.
        if (frame == last) continue;
        last = frame;
        log::line(std::string("demo light frame ") + name + ": " + devices::hexLine(frame));
    }
}

}  // namespace viremo::app
