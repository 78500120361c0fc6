/*
 * Keeps a list of named, non-negative values and paints them after the base control's own
 * painting, either as bars side by side or as pie slices, as the skin's "view" attribute chooses.
 * AddItem, ClearItems and SetValues change the list and ask for a repaint. SetAttribute fills the
 * settings that DoPaint's two painters read, and both painters draw pictures through one helper
 * that parses an image description.
 */
#include "ui/controls/chart_view.h"

#include <algorithm>
#include <array>

#include "toolkit/image_description.h"
#include "toolkit/paint_manager.h"

namespace viremo::ui {
namespace {

constexpr toolkit::Color kPillarColour = 0xFF19C3E6;
constexpr toolkit::Color kTextColour = 0xFF9AA0A6;
// The pie's slices take these in turn.
constexpr std::array<toolkit::Color, 6> kSliceColours = {0xFF19C3E6, 0xFF3DDC84, 0xFFF5A623,
                                                         0xFFF25C54, 0xFF9AA0A6, 0xFFE8EAED};

}  // namespace

void CChartViewUI::AddItem(std::string name, int value) {
    // Negative values are stored as 0, so every bar height and pie share comes from a non-negative
    // number.
    m_items.push_back({std::move(name), std::max(0, value)});
    Invalidate();
}

void CChartViewUI::ClearItems() {
    m_items.clear();
    Invalidate();
}

void CChartViewUI::SetValues(std::span<const int32_t> values) {
    // The list only grows here: items past the given values keep their old values, and items added
    // here get empty names.
    if (m_items.size() < values.size()) m_items.resize(values.size());
    for (size_t i = 0; i < values.size(); ++i) m_items[i].value = std::max(0, int(values[i]));
    Invalidate();
}

void CChartViewUI::SetAttribute(std::string_view name, std::string_view value) {
    // Only the exact value "histpgram" selects bars; any other value, an empty one included,
    // selects the pie.
    if (name == "view") m_barView = value == "histpgram";
    else if (name == "pillarimage") m_pillarImage = value;
    else if (name == "pillarimagewidth") m_pillarWidth = std::max(0, toolkit::ParseInt(value));
    else if (name == "shadowimage") m_shadowImage = value;
    else if (name == "shadowimageheight") m_shadowHeight = std::max(0, toolkit::ParseInt(value));
    else if (name == "showtext") m_showText = toolkit::ParseBool(value);
    else if (name == "showhtml") m_showHtml = toolkit::ParseBool(value);
    else if (name == "font") m_font = toolkit::ParseInt(value);
    else if (name == "maxvalue") m_maxValue = std::max(0, toolkit::ParseInt(value));
    else CControlUI::SetAttribute(name, value);
}

void CChartViewUI::DoPaint(toolkit::IRenderer& renderer, const toolkit::Rect& paint) {
    CControlUI::DoPaint(renderer, paint);
    if (m_items.empty()) return;
    if (m_barView) PaintBars(renderer);
    else PaintPie(renderer);
}

// Bars stand side by side, each in the middle of an equal share of the
// width, the highest value reaching the top (above the names, when shown).
void CChartViewUI::PaintBars(toolkit::IRenderer& renderer) {
    const toolkit::Rect& box = GetPos();
    const toolkit::FontInfo font = toolkit::CPaintManagerUI::GetFont(m_font);
    const int textHeight = m_showText ? font.size + 4 : 0;
    const int floor = box.bottom - textHeight;
    // Each item gets an equal share of the width in whole pixels. A 400 px box with 4 items gives
    // a 100 px slot, and without a pillar width the bar is half the slot, 50 px, centred by a
    // (slot - width) / 2 offset of 25 px.
    const int slot = box.Width() / static_cast<int>(m_items.size());
    const int width = m_pillarWidth > 0 ? std::min(Scale(m_pillarWidth), slot) : slot / 2;
    // A positive "maxvalue" is the top; otherwise the largest item is. The floor of 1 keeps the
    // division below from being by zero when every value is 0.
    int highest = std::max(1, m_maxValue);
    if (m_maxValue == 0)
        for (const Item& item : m_items) highest = std::max(highest, item.value);
    for (size_t i = 0; i < m_items.size(); ++i) {
        const int left = box.left + static_cast<int>(i) * slot + (slot - width) / 2;
        // Values above the top are cut to it, and the product is taken in 64 bits so a large value
        // times the height does not overflow. A top of 200, 100 px from floor to top and a value
        // of 50 give a 25 px bar.
        const int reach = static_cast<int>(int64_t{std::min(m_items[i].value, highest)} * (floor - box.top) / highest);
        const toolkit::Rect pillar{left, floor - reach, left + width, floor};
        if (m_pillarImage.empty()) renderer.FillRect(pillar, kPillarColour);
        else PaintPicture(renderer, m_pillarImage, pillar);
        // The shadow hangs below the bar's foot and is cut at the control's bottom.
        if (!m_shadowImage.empty() && m_shadowHeight > 0)
            PaintPicture(renderer, m_shadowImage, {left, floor, left + width, std::min(box.bottom, floor + Scale(m_shadowHeight))});
        if (m_showText)
            renderer.DrawText({box.left + static_cast<int>(i) * slot, floor, box.left + static_cast<int>(i + 1) * slot, box.bottom},
                              m_items[i].name, {font, kTextColour, toolkit::kTextCenter | toolkit::kTextVCenter | toolkit::kTextSingleLine});
    }
}

// Slices clockwise from the top, each the item's share of the whole.
void CChartViewUI::PaintPie(toolkit::IRenderer& renderer) {
    int64_t total = 0;
    for (const Item& item : m_items) total += item.value;
    // When every value is 0 there are no shares, so nothing is drawn over the background.
    if (total == 0) return;
    const toolkit::Rect& box = GetPos();
    const int side = std::min(box.Width(), box.Height());
    const toolkit::Rect circle{box.left + (box.Width() - side) / 2, box.top + (box.Height() - side) / 2,
                               box.left + (box.Width() + side) / 2, box.top + (box.Height() + side) / 2};
    // With angles clockwise from the positive x axis, -90 degrees is the top. Values 1 and 3 give
    // sweeps of 90 and 270 degrees.
    double start = -90.0;
    for (size_t i = 0; i < m_items.size(); ++i) {
        const double sweep = 360.0 * static_cast<double>(m_items[i].value) / static_cast<double>(total);
        // A seventh item reuses the first colour.
        renderer.FillPie(circle, start, sweep, kSliceColours[i % kSliceColours.size()]);
        start += sweep;
    }
}

void CChartViewUI::PaintPicture(toolkit::IRenderer& renderer, const std::string& image, const toolkit::Rect& target) const {
    toolkit::ImageDraw draw;
    draw.image = toolkit::ParseImageDescription(image);
    if (draw.image.IsEmpty()) return;
    draw.path = ResolveImagePath(draw.image.file);
    draw.target = target;
    renderer.DrawImage(draw);
}

}  // namespace viremo::ui
