/*
 * Headset device built on the lighting-settings base, with audio handled by a HeadsetAudio member
 * and the profile it shares. Lighting frames are the headset colour reports laid end to end, and
 * are written back one report at a time on the cable interface.
 */
#include "devices/headset/headset_device.h"

#include "devices/device_tables.h"

namespace viremo::devices {
namespace {

constexpr int kColourReportTimeoutMs = 1000;

}  // namespace

CVendrakeHS6533Device::CVendrakeHS6533Device(hid::Backend& backend, const Clock& clock, RandomSource* random)
    : CLightSettingsDevice(LitDevice::Headset, "HS灯光线程设定退出", profile_, backend, clock, random) {}

// Ends lighting before the members the base's lighting work may use are destroyed.
CVendrakeHS6533Device::~CVendrakeHS6533Device() { EndLighting(); }

bool CVendrakeHS6533Device::InitialiseAudio(audio_chip::AudioChip* chip) { return audio_.Initialise(chip); }

void CVendrakeHS6533Device::TakeProfileState() { audio_.TakeProfile(); }

void CVendrakeHS6533Device::ReadKindState() { audio_.ReadChipState(); }

void CVendrakeHS6533Device::RefreshState() {
    CLightSettingsDevice::RefreshState();
    audio_.ShowState();
}

std::vector<uint8_t> CVendrakeHS6533Device::LightFrameBytes() {
    // Without lighting control the frame is empty, so WriteFrameReports sends nothing.
    if (!HasLightingControl()) return {};
    std::vector<uint8_t> frame;
    for (const headset::ColourReport& report : headset::buildColourReports(Lights()))
        frame.insert(frame.end(), report.begin(), report.end());
    return frame;
}

bool CVendrakeHS6533Device::WriteFrameReports(std::span<const uint8_t> frame) {
    hid::HidDevice& cable = Channel().CableInterface();
    // Only whole reports are sent, and a trailing partial report is skipped.
    for (size_t at = 0; at + headset::kColourReportSize <= frame.size(); at += headset::kColourReportSize) {
        const auto report = frame.subspan(at, headset::kColourReportSize);
        LogLightData(report);
        size_t transferred = 0;
        if (!cable.Write(report.data(), report.size(), &transferred, kColourReportTimeoutMs)) {
            // The first failed write abandons the rest of the frame.
            PauseAfterFailedFrame();
            return false;
        }
    }
    return true;
}

size_t CVendrakeHS6533Device::FrameReportSize() const { return headset::kColourReportSize; }

void configureHeadset(CVendrakeHS6533Device& device, const InterfaceRecord& row) {
    configureDevice(device, kKindHeadset, row);
}

}  // namespace viremo::devices
