#pragma once
// "AudioRecord": the level trace of the sound the companion measures. It
// keeps up to 500 sample values and draws one 1-pixel bar every 2 pixels,
// left to right as far as they fit, each from the height its value reaches
// (8192 fills the control) down to the bottom, in black or the skin's
// "barcolor".
#include <array>
#include <cstdint>
#include <span>

#include "toolkit/control.h"

namespace viremo::ui {

class CAudioRecordUI : public toolkit::CControlUI {
public:
    static constexpr std::string_view kClassName = "AudioRecord";
    static constexpr size_t kMaxSamples = 500;
    static constexpr int kFullScale = 8192;

    std::string_view GetClass() const override { return kClassName; }

    // The first 500 values are kept (in place: a new block allocates
    // nothing).
    void SetSamples(std::span<const int32_t> samples);
    std::span<const int32_t> Samples() const { return {m_samples.data(), m_count}; }

    void SetAttribute(std::string_view name, std::string_view value) override;
    void DoPaint(toolkit::IRenderer& renderer, const toolkit::Rect& paint) override;

private:
    toolkit::Color m_barColour = 0xFF000000;
    std::array<int32_t, kMaxSamples> m_samples{};
    size_t m_count = 0;
};

}  // namespace viremo::ui
