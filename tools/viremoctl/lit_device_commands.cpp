/*
 * Holds the shared bodies of the read, apply, lighting and effect commands for any
 * CLightSettingsDevice. They read the settings block, write the loaded profile's lighting, change
 * lighting from options, or run the software effect for some seconds. Each body that loads the
 * profile holds a FolderLock on the device's data folder: to the end of apply and lighting, and
 * only over the load for an effect run. Results are printed as text or as one JSON document.
 */
#include "lit_device_commands.h"

#include <chrono>
#include <cstdio>
#include <thread>

#include "devices/lighting/lighting_scheduler.h"
#include "devices/lighting/mode_descriptor.h"
#include "devices/protocol/packet_log.h"
#include "lighting_options.h"
#include "platform/folder_lock.h"
#include "whole_number.h"

namespace viremoctl {
namespace {

using namespace viremo::devices;
using viremo::profiles::LightRecord;

constexpr int kLongestRun = 3600;

// A mode outside the device's list gives an empty name instead of indexing past the end.
std::string modeName(CLightSettingsDevice& device, int mode) {
    const auto& modes = device.Modes().modes;
    return mode >= 0 && size_t(mode) < modes.size() ? modes[size_t(mode)].name : std::string();
}

void printLighting(CLightSettingsDevice& device, const LightRecord& lighting) {
    std::printf("lighting: mode %d (%s), brightness %d, speed %d, multicolour %d, colour %s\n", lighting.mode,
                modeName(device, lighting.mode).c_str(), lighting.brightness, lighting.speed, lighting.multiColor,
                colourText(lighting.red, lighting.green, lighting.blue).c_str());
}

// With --json a failed write is reported inside the document ("written" false and the code), not
// through fail; the exit code follows the result either way.
int reportWrite(const Options& options, const LightRecord& lighting, CLightSettingsDevice& device,
                const DeviceResult& result) {
    if (options.json) {
        printJson(lightingWrittenJson(lighting, result.succeeded(), result.code()));
    } else {
        printLighting(device, lighting);
        std::printf("settings: %s (result %d)\n", result.succeeded() ? "written" : "failed", result.code());
    }
    return result.succeeded() ? kSuccess : kFailure;
}

}  // namespace

// The block and lighting are taken only after a read that succeeded; the active profile is the
// block's byte at light_settings_at::kProfile.
int readLitDevice(const Options& options, CLightSettingsDevice& device, const std::string& noun) {
    const DeviceResult result = device.ReadLightSettings();
    if (!result.succeeded()) return fail("reading the " + noun + "'s settings failed: " + result.describe());
    const LightSettings settings = device.Settings();
    const LightRecord lighting = device.GetLightInfo();
    if (options.json) {
        Json::Value document = lightingJson(lighting);
        document["activeProfile"] = settings.bytes[light_settings_at::kProfile];
        document["modeName"] = modeName(device, lighting.mode);
        document["block"] = hexLine(settings.bytes);
        printJson(document);
    } else {
        std::printf("%s settings block (profile %d)\n", noun.c_str(), settings.bytes[light_settings_at::kProfile]);
        printLighting(device, lighting);
        std::printf("block: %s\n", hexLine(settings.bytes).c_str());
    }
    return kSuccess;
}

// The lock lasts until return, so the load, the write and the report all happen while it is held.
int applyLitDevice(const Options& options, CLightSettingsDevice& device, const std::string& noun) {
    const viremo::FolderLock lock(device.DeviceDataFolder());
    if (!device.LoadProfile().succeeded()) return fail("the " + noun + "'s profile cannot be loaded");
    const DeviceResult result = device.WriteSettingsRecord(0, 0);
    return reportWrite(options, device.GetLightInfo(), device, result);
}

// Options start from the profile's current lighting, so any option not given keeps its value.
// --mode is bounded by the highest mode of the device kind's descriptor, and a refused option
// fails before ChangeLighting sends anything.
int setLitDeviceLighting(const Options& options, CLightSettingsDevice& device, const std::string& noun,
                         Arguments lightingOptions) {
    const viremo::FolderLock lock(device.DeviceDataFolder());
    if (!device.LoadProfile().succeeded()) return fail("the " + noun + "'s profile cannot be loaded");
    LightRecord lighting = device.GetLightInfo();
    if (const auto problem = applyLightingOptions(lighting, lightingOptions, modeDescriptorOf(device.GetKindIndex())->highestMode)) return fail(*problem);
    return reportWrite(options, lighting, device, device.ChangeLighting(lighting));
}

int runLitDeviceEffect(const Options& options, CLightSettingsDevice& device, const std::string& noun,
                       Arguments arguments) {
    // Exactly two words are accepted, "--run" and the seconds; anything else gets the command's
    // usage.
    if (arguments.size() != 2 || arguments[0] != "--run") return failUsage(options);
    const auto run = wholeNumberIn(arguments[1], 1, kLongestRun);
    if (!run) return fail("--run takes a number of seconds from 1 to " + std::to_string(kLongestRun));
    const int seconds = *run;
    {
        const viremo::FolderLock lock(device.DeviceDataFolder());
        if (!device.LoadProfile().succeeded()) return fail("the " + noun + "'s profile cannot be loaded");
    }
    // The scheduler is started before the device's lighting and stopped before it. The run lasts
    // the whole sleep on this thread.
    LightingScheduler scheduler;
    scheduler.Add(device);
    scheduler.Start();
    device.StartLighting();
    std::this_thread::sleep_for(std::chrono::seconds(seconds));
    scheduler.Stop();
    scheduler.Remove(device);
    device.StopLighting();
    const uint64_t frames = device.FramesSent();
    // seconds is at least 1, so the division is safe; 1800 frames in 60 s gives 30.0.
    const double perSecond = double(frames) / seconds;
    const LightRecord lighting = device.GetLightInfo();
    if (options.json) {
        Json::Value document = lightingJson(lighting);
        document["seconds"] = seconds;
        document["frames"] = Json::UInt64(frames);
        document["framesPerSecond"] = perSecond;
        printJson(document);
    } else {
        printLighting(device, lighting);
        std::printf("%llu frames in %d s (%.1f per second)\n", static_cast<unsigned long long>(frames), seconds,
                    perSecond);
    }
    // With no frames the results are still printed first, then fail adds the error and the exit
    // code is 1.
    return frames > 0 ? kSuccess : fail("no frame was sent");
}

}  // namespace viremoctl
