/*
 * Implements an option button: a selectable button whose selection can be exclusive within a named
 * group and can switch a bound tab layout to a page. Selected is the path that changes the state.
 * On selection it clears other selected options of the same group and scope through
 * ClearGroupExcept, shows the bound page, then notifies. Group members are found by walking the
 * whole tree below the nearest container marked as a group scope, or below the manager's root.
 * Painting swaps in the selected background, images and text colour, dimming them for a disabled
 * option.
 */
#include "toolkit/option.h"

#include "toolkit/image_description.h"
#include "toolkit/paint_manager.h"
#include "toolkit/tab_layout.h"

namespace viremo::toolkit {

std::string_view COptionUI::GetClass() const { return "Option"; }

void COptionUI::SetGroup(std::string group) {
    m_sGroupName = std::move(group);
    // An already selected option that joins a group clears the group's other selected options,
    // without notifications.
    if (m_bSelected && m_pManager) ClearGroupExcept(false);
}

void COptionUI::SetBindTab(std::string tabName, int index) {
    m_sBindTabName = std::move(tabName);
    // Only stored; the page is shown on the next selection or at Init.
    m_iBindTabIndex = index;
}

void COptionUI::Init() {
    // An option selected in the layout file shows its page from the start
    // and wins over earlier options of its group.
    if (!m_bSelected) return;
    // No notifications are sent while the tree is being set up.
    ClearGroupExcept(false);
    ShowBoundPage(false);
}

void COptionUI::Selected(bool selected, bool notify) {
    // A call with the current state does nothing, so there are no duplicate notifications and no
    // repeated group clearing.
    if (selected == m_bSelected) return;
    m_bSelected = selected;
    if (selected) m_uButtonState |= kStateSelected;
    else m_uButtonState &= ~kStateSelected;
    Invalidate();
    // Without a manager there is no tree to search and nothing to notify, though the state and
    // repaint still change.
    if (!m_pManager) return;
    if (selected) {
        // Clearing happens only on selection; deselecting leaves the others alone, so a group can
        // end up with none selected.
        ClearGroupExcept(notify);
        ShowBoundPage(notify);
    }
    // selectchanged is sent for deselection too, including for options cleared by another's
    // selection when notify is true.
    if (notify) NotifyManager("selectchanged");
}

// The nearest container above that keeps its groups to itself; null for
// the window.
CControlUI* COptionUI::GroupScope() const {
    // Walks up the parents, starting above this option.
    for (CControlUI* above = GetParent(); above; above = above->GetParent()) {
        const auto* container = dynamic_cast<const CContainerUI*>(above);
        if (container && container->IsGroupScope()) return above;
    }
    return nullptr;
}

void COptionUI::ClearGroupExcept(bool notify) {
    // An ungrouped option is never exclusive.
    if (m_sGroupName.empty() || !m_pManager || !m_pManager->GetRoot()) return;
    CControlUI* scope = GroupScope();
    // Options are collected first and cleared after the walk, so the Selected calls, which can
    // notify, do not run in the middle of the search.
    std::vector<COptionUI*> others;
    (scope ? scope : m_pManager->GetRoot())->FindControl(
        [&](CControlUI* c) {
            auto* option = dynamic_cast<COptionUI*>(c);
            if (option && option != this && option->m_bSelected && option->m_sGroupName == m_sGroupName &&
                option->GroupScope() == scope)
                others.push_back(option);
            return false;
        },
        kFindAll | kFindMeFirst);
    for (COptionUI* other : others) other->Selected(false, notify);
}

void COptionUI::ShowBoundPage(bool notify) {
    if (m_sBindTabName.empty() || !m_pManager) return;
    // The tab is looked up by name across the window; a missing control or one that is not a tab
    // layout is ignored.
    if (auto* tab = dynamic_cast<CTabLayoutUI*>(m_pManager->FindControl(m_sBindTabName)))
        tab->SelectItem(m_iBindTabIndex, notify);
}

bool COptionUI::Activate() {
    if (!CButtonUI::Activate()) return false;
    // An ungrouped option toggles; a grouped one only selects, so clicking an already selected
    // grouped option keeps it selected.
    Selected(m_sGroupName.empty() ? !m_bSelected : true);
    return true;
}

void COptionUI::PaintBkColor(IRenderer& renderer) {
    if (m_bSelected && m_dwSelectedBkColor != 0) {
        // A disabled option shows its selection at 40 % opacity, so that its
        // disabled text stays readable on it.
        constexpr Color kDisabledAlpha = 0x66000000u;
        // Keeps the colour's RGB and replaces its alpha; for example, 0xFF3366CC becomes
        // 0x663366CC.
        const Color dimmed = (m_dwSelectedBkColor & 0x00FFFFFFu) | kDisabledAlpha;
        renderer.FillRect(m_rcItem, IsEnabled() ? m_dwSelectedBkColor : dimmed);
        return;
    }
    CButtonUI::PaintBkColor(renderer);
}

// A disabled option that is selected still shows its selection (a locked
// check box stays checked), at 40 % like the rest of a disabled control.
void COptionUI::PaintStatusImage(IRenderer& renderer) {
    // The selected hot image is tried first while hovered, then the selected image; if DrawImage
    // returns false, drawing falls through.
    if (m_bSelected && IsEnabled()) {
        if (IsHot() && DrawImage(renderer, m_sSelectedHotImage)) return;
        if (DrawImage(renderer, m_sSelectedImage)) return;
    }
    // Draws the selected image faded, which is the path for a disabled selected option.
    if (m_bSelected && !m_sSelectedImage.empty() && DrawImage(renderer, Faded(m_sSelectedImage))) return;
    CButtonUI::PaintStatusImage(renderer);
}

std::string COptionUI::Faded(std::string_view image) {
    constexpr std::string_view kDisabledFade = " fade='102'";
    // A bare file name is wrapped as a file attribute so the fade can be appended; for example,
    // check.png gives file='check.png' fade='102'.
    const std::string pairs = image.find('=') == std::string_view::npos ? "file='" + std::string(image) + "'"
                                                                         : std::string(image);
    return pairs + std::string(kDisabledFade);
}

Color COptionUI::CurrentTextColor() const {
    // A zero colour means unset, so the button's own colour is used.
    if (m_bSelected && IsEnabled() && m_dwSelectedTextColor != 0) return m_dwSelectedTextColor;
    return CButtonUI::CurrentTextColor();
}

void COptionUI::SetAttribute(std::string_view name, std::string_view value) {
    if (name == "group") SetGroup(std::string(value));
    else if (name == "selected") Selected(ParseBool(value), false);
    else if (name == "selectedimage") SetSelectedImage(std::string(value));
    else if (name == "selectedhotimage") SetSelectedHotImage(std::string(value));
    else if (name == "selectedtextcolor") SetSelectedTextColor(ParseColor(value));
    else if (name == "selectedbkcolor") SetSelectedBkColor(ParseColor(value));
    else if (name == "bindtab") m_sBindTabName = std::string(value);
    else if (name == "bindtabindex") m_iBindTabIndex = ParseInt(value);
    else CButtonUI::SetAttribute(name, value);
}

}  // namespace viremo::toolkit
