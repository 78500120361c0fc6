#pragma once
// "ChartView": a chart of named values, as bars ("view" "histpgram") or as a
// pie. Skin attributes: "view", "pillarimage" and "pillarimagewidth" (the
// bars' picture and width), "shadowimage" and "shadowimageheight" (drawn
// under each bar's foot), "showtext" ("true": each value's name under its
// bar), "showhtml" (kept; names are plain text), "font" and "maxvalue" (the
// value that reaches the top; without it the highest value does).
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "toolkit/control.h"

namespace viremo::ui {

class CChartViewUI : public toolkit::CControlUI {
public:
    static constexpr std::string_view kClassName = "ChartView";

    std::string_view GetClass() const override { return kClassName; }

    void AddItem(std::string name, int value);
    void ClearItems();
    // New values for the items in their order, as a live chart gets them:
    // items are added (unnamed) only when there are fewer than values, so a
    // chart of a steady number of values repaints without allocating.
    void SetValues(std::span<const int32_t> values);
    int GetItemCount() const { return int(m_items.size()); }
    bool IsBarView() const { return m_barView; }

    void SetAttribute(std::string_view name, std::string_view value) override;
    void DoPaint(toolkit::IRenderer& renderer, const toolkit::Rect& paint) override;

private:
    struct Item {
        std::string name;
        int value = 0;
    };
    void PaintBars(toolkit::IRenderer& renderer);
    void PaintPie(toolkit::IRenderer& renderer);
    void PaintPicture(toolkit::IRenderer& renderer, const std::string& image, const toolkit::Rect& target) const;

    std::vector<Item> m_items;
    bool m_barView = false;
    bool m_showText = false;
    bool m_showHtml = false;
    int m_font = -1;
    int m_maxValue = 0;
    std::string m_pillarImage;
    int m_pillarWidth = 0;
    std::string m_shadowImage;
    int m_shadowHeight = 0;
};

}  // namespace viremo::ui
