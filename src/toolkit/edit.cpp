/*
 * Implements the edit on top of the label. Every text change, typed natively or through key
 * events, passes through ApplyNativeText, which refuses read-only, filters, truncates and notifies
 * only on a real change. Focus events show and hide the host's overlay for this edit, and painting
 * masks the text in password mode and picks a status image by state.
 */
#include "toolkit/edit.h"

#include "toolkit/image_description.h"
#include "toolkit/paint_manager.h"
#include "toolkit/text_util.h"
#include "toolkit/window_host.h"

namespace viremo::toolkit {

CEditUI::CEditUI() {
    m_sCursor = "ibeam";
}

std::string_view CEditUI::GetClass() const { return "Edit"; }

// Negative limits become 0. The current text is cut with SetText, so shortening it sends no
// textchanged.
void CEditUI::SetMaxChar(int count) {
    m_iMaxChar = std::max(0, count);
    std::string kept = Utf8Prefix(m_sText, static_cast<std::size_t>(m_iMaxChar));
    if (kept != m_sText) SetText(kept);
}

void CEditUI::SetReadOnly(bool readOnly) {
    m_bReadOnly = readOnly;
    if (readOnly) m_uButtonState |= kStateReadOnly;
    else m_uButtonState &= ~kStateReadOnly;
    Invalidate();
}

// Works byte by byte: number-only drops every byte outside '0'–'9', including all bytes of
// multibyte characters, and line breaks are always dropped, so "12a3\n" gives "123" before the cut
// to m_iMaxChar.
std::string CEditUI::Filter(std::string_view typed) const {
    std::string kept;
    for (char c : typed) {
        if (m_bNumberOnly && (c < '0' || c > '9')) continue;
        if (c == '\n' || c == '\r') continue;
        kept += c;
    }
    return Utf8Prefix(kept, static_cast<std::size_t>(m_iMaxChar));
}

std::string CEditUI::ApplyNativeText(std::string_view typed) {
    // Read-only returns the stored text, for the host to put back.
    if (m_bReadOnly) return m_sText;
    std::string kept = Filter(typed);
    // An unchanged result, such as a letter rejected in number-only mode, sends no textchanged.
    if (kept != m_sText) {
        SetText(kept);
        NotifyManager("textchanged");
    }
    return kept;
}

void CEditUI::DoEvent(TEventUI& event) {
    switch (event.Type) {
    case EventType::SetFocus:
        CLabelUI::DoEvent(event);
        if (m_pManager && m_pManager->GetHost()) m_pManager->GetHost()->ShowEditOverlay(this);
        return;
    case EventType::KillFocus:
        if (m_pManager && m_pManager->GetHost()) m_pManager->GetHost()->ShowEditOverlay(nullptr);
        CLabelUI::DoEvent(event);
        return;
    case EventType::Char:
        // Control characters below space and DEL are ignored. The character is appended at the end
        // of the text and then filtered like native text.
        if (!m_bReadOnly && event.chKey >= 0x20 && event.chKey != 0x7F) {
            std::string typed = m_sText;
            AppendUtf8(typed, static_cast<char32_t>(event.chKey));
            ApplyNativeText(typed);
        }
        return;
    case EventType::KeyDown:
        if (event.chKey == kKeyReturn) {
            NotifyManager("return");
            // Return applies the value as leaving the edit does: it leaves.
            if (m_pManager && IsFocused()) m_pManager->SetFocus(nullptr);
            return;
        }
        if (event.chKey == kKeyBackspace && !m_bReadOnly && !m_sText.empty()) {
            std::string typed = m_sText;
            Utf8PopBack(typed);
            ApplyNativeText(typed);
            return;
        }
        return;
    case EventType::MouseEnter:
        if (IsEnabled()) m_uButtonState |= kStateHot;
        Invalidate();
        return;
    case EventType::MouseLeave:
        m_uButtonState &= ~kStateHot;
        Invalidate();
        return;
    // These are swallowed and never reach the label.
    case EventType::ButtonDown:
    case EventType::ButtonUp:
    case EventType::DoubleClick:
    case EventType::MouseMove:
        return;
    default:
        CLabelUI::DoEvent(event);
    }
}

std::string CEditUI::TextToPaint() const {
    std::string text = GetDisplayText();
    // There is one star per character counted by Utf8Length, not per byte.
    if (m_bPasswordMode) return std::string(Utf8Length(text), '*');
    return text;
}

void CEditUI::PaintStatusImage(IRenderer& renderer) {
    // The first state whose DrawImage succeeds wins, in the order disabled, focused, hot, normal;
    // a failed draw falls through to the next.
    if (!IsEnabled() && DrawImage(renderer, m_sDisabledImage)) return;
    if (IsFocused() && DrawImage(renderer, m_sFocusedImage)) return;
    if (IsHot() && DrawImage(renderer, m_sHotImage)) return;
    DrawImage(renderer, m_sNormalImage);
}

void CEditUI::SetAttribute(std::string_view name, std::string_view value) {
    if (name == "maxchar") SetMaxChar(ParseInt(value));
    else if (name == "numberonly") SetNumberOnly(ParseBool(value));
    else if (name == "readonly") SetReadOnly(ParseBool(value));
    else if (name == "password") SetPasswordMode(ParseBool(value));
    else if (name == "nativebkcolor") m_dwEditBkColor = ParseColor(value);
    else if (name == "normalimage") m_sNormalImage = std::string(value);
    else if (name == "hotimage") m_sHotImage = std::string(value);
    else if (name == "focusedimage") m_sFocusedImage = std::string(value);
    else if (name == "disabledimage") m_sDisabledImage = std::string(value);
    else CLabelUI::SetAttribute(name, value);
}

}  // namespace viremo::toolkit
