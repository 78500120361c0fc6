/*
 * Draws the stored levels as one-pixel bars two pixels apart, each rising from the bottom in
 * proportion to kFullScale; bars that would pass the right edge are not drawn. SetSamples copies
 * the levels into a fixed array, so the caller's span does not need to outlive the call.
 */
#include "ui/controls/audio_record.h"

#include <algorithm>

#include "toolkit/image_description.h"

namespace viremo::ui {
namespace {

constexpr int kBarPitch = 2;

}  // namespace

void CAudioRecordUI::SetSamples(std::span<const int32_t> samples) {
    // Input longer than kMaxSamples is cut to its first kMaxSamples values.
    m_count = std::min(samples.size(), kMaxSamples);
    std::copy_n(samples.begin(), m_count, m_samples.begin());
    Invalidate();
}

void CAudioRecordUI::SetAttribute(std::string_view name, std::string_view value) {
    if (name == "barcolor") m_barColour = toolkit::ParseColor(value);
    else CControlUI::SetAttribute(name, value);
}

void CAudioRecordUI::DoPaint(toolkit::IRenderer& renderer, const toolkit::Rect&) {
    PaintBkColor(renderer);
    const toolkit::Rect& box = GetPos();
    const int64_t height = box.Height();
    for (size_t i = 0; i < m_count; ++i) {
        const int x = box.left + kBarPitch * static_cast<int>(i);
        // Bars are in left-to-right order, so the first one past the edge ends the loop.
        if (x + 1 > box.right) break;
        // Values beyond full scale (or below zero) stay within the control.
        const int64_t reach = std::clamp<int64_t>(m_samples[i] * height / kFullScale, 0, height);
        if (reach > 0) renderer.FillRect({x, box.top + static_cast<int>(height - reach), x + 1, box.bottom}, m_barColour);
    }
}

}  // namespace viremo::ui
