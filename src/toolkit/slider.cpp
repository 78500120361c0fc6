/*
 * Maps between value and pixel through its own TrackLength: the progress track less one thumb, so
 * the thumb stays within the item. GetThumbRect goes from value to pixel; ValueAt goes from pixel
 * to value and snaps to the step counted from min. Each change made here goes through SetValue,
 * which also refreshes the optional sibling label. A press captures the pointer and follows it;
 * the release sends valuechanged. Keys and the wheel go through MoveBy, which notifies only on a
 * real change.
 */
#include "toolkit/slider.h"

#include "toolkit/container.h"
#include "toolkit/image_description.h"

namespace viremo::toolkit {

std::string_view CSliderUI::GetClass() const { return "Slider"; }

void CSliderUI::SetThumbSize(Size size) {
    m_szThumb = size;
    Invalidate();
}

int CSliderUI::TrackLength() const {
    // The thumb's centre runs from half a thumb in to half a thumb before
    // the end.
    int thumb = m_bHorizontal ? Scale(m_szThumb.cx) : Scale(m_szThumb.cy);
    // Clamped to 0 when the thumb is longer than the track; ValueAt then returns min, and
    // GetThumbRect keeps the thumb at the start.
    return std::max(0, CProgressUI::TrackLength() - thumb);
}

Rect CSliderUI::GetThumbRect() const {
    int cx = Scale(m_szThumb.cx);
    int cy = Scale(m_szThumb.cy);
    int span = m_nMax - m_nMin;
    // With track 90, min 0, max 100 and value 50: 90 * 50 / 100 = 45 pixels. When min equals max
    // the span is 0, and the thumb stays at the start.
    int offset = span > 0 ? static_cast<int>(static_cast<long long>(TrackLength()) * (m_nValue - m_nMin) / span) : 0;
    if (m_bHorizontal) {
        int left = m_rcItem.left + offset;
        // Centred across the bar.
        int top = m_rcItem.top + (m_rcItem.Height() - cy) / 2;
        return {left, top, left + cx, top + cy};
    }
    // Vertical sliders run upward: min is at the bottom and the offset is subtracted.
    int top = m_rcItem.bottom - cy - offset;
    int left = m_rcItem.left + (m_rcItem.Width() - cx) / 2;
    return {left, top, left + cx, top + cy};
}

int CSliderUI::ValueAt(Point point) const {
    int track = TrackLength();
    if (track <= 0) return m_nMin;
    // Measured from the thumb's centre at its min position, so the thumb's centre lands under the
    // pointer.
    int along = m_bHorizontal ? point.x - m_rcItem.left - Scale(m_szThumb.cx) / 2
                              : m_rcItem.bottom - point.y - Scale(m_szThumb.cy) / 2;
    along = std::clamp(along, 0, track);
    long long span = m_nMax - m_nMin;
    // Round to the nearest step from min.
    long long raw = (span * along * 2 + track) / (2LL * track);
    // Snaps to the nearest multiple of the step from min. With step 5: (49 + 2) / 5 * 5 = 50.
    long long stepped = (raw + m_nStep / 2) / m_nStep * m_nStep;
    // Rounding up to a step can pass max. With span 100 and step 40, raw 100 gives 120, which is
    // clamped back to 100.
    return static_cast<int>(std::clamp<long long>(m_nMin + stepped, m_nMin, m_nMax));
}

void CSliderUI::SetValue(int value) {
    CProgressUI::SetValue(value);
    ShowValue();
}

void CSliderUI::SetValue(int value, bool notify) {
    int before = m_nValue;
    SetValue(value);
    // The comparison comes after SetValue, so a value the base leaves unchanged sends nothing.
    if (notify && m_nValue != before) NotifyManager("valuechanged");
}

void CSliderUI::SetValueLabel(std::string name, std::string suffix) {
    m_sValueLabel = std::move(name);
    m_sValueSuffix = std::move(suffix);
    ShowValue();
}

void CSliderUI::Init() {
    CProgressUI::Init();
    // Refreshed at init so the label shows the starting value once the slider sits among its
    // siblings.
    ShowValue();
}

void CSliderUI::ShowValue() {
    auto* siblings = dynamic_cast<CContainerUI*>(GetParent());
    // No container parent, or no label name, means no label is updated.
    CControlUI* label = siblings && !m_sValueLabel.empty() ? siblings->FindSubControl(m_sValueLabel) : nullptr;
    if (label) label->SetText(std::to_string(m_nValue) + m_sValueSuffix);
}

void CSliderUI::MoveBy(int steps) {
    // One step is m_nStep value units. The notifying form sends valuechanged only when the value
    // moved.
    SetValue(m_nValue + steps * m_nStep, true);
}

void CSliderUI::DoEvent(TEventUI& event) {
    switch (event.Type) {
    case EventType::ButtonDown:
    case EventType::DoubleClick:
        if (IsEnabled()) {
            m_uButtonState |= kStateCaptured | kStatePushed;
            // The press jumps to the pointer at once; movevaluechanged is sent only on a change.
            int value = ValueAt(event.ptMouse);
            if (value != m_nValue) {
                SetValue(value);
                if (m_bSendMove) NotifyManager("movevaluechanged");
            }
            Invalidate();
        }
        return;
    case EventType::MouseMove:
        if (IsCaptured()) {
            int value = ValueAt(event.ptMouse);
            if (value != m_nValue) {
                SetValue(value);
                if (m_bSendMove) NotifyManager("movevaluechanged");
            }
        }
        return;
    case EventType::ButtonUp:
        if (IsCaptured()) {
            m_uButtonState &= ~(kStateCaptured | kStatePushed);
            // The release point sets the final value. valuechanged is sent even when the value did
            // not change during the drag.
            SetValue(ValueAt(event.ptMouse));
            Invalidate();
            NotifyManager("valuechanged");
        }
        return;
    case EventType::ScrollWheel:
        // Without the focus the wheel belongs to the panel the slider is on.
        if (IsEnabled() && IsFocused()) {
            // A wParam of 0 moves one step up; any other value moves one step down.
            MoveBy(event.wParam == 0 ? 1 : -1);
            return;
        }
        // Falls through to the base handler when the wheel is not taken.
        break;
    case EventType::KeyDown:
        if (IsEnabled() && (event.chKey == kKeyLeft || event.chKey == kKeyDown)) {
            MoveBy(-1);
            return;
        }
        if (IsEnabled() && (event.chKey == kKeyRight || event.chKey == kKeyUp)) {
            MoveBy(1);
            return;
        }
        break;
    case EventType::MouseEnter:
        // The hot flag chooses the thumb's hot image in PaintStatusImage.
        m_uButtonState |= kStateHot;
        Invalidate();
        return;
    case EventType::MouseLeave:
        m_uButtonState &= ~kStateHot;
        Invalidate();
        return;
    default:
        break;
    }
    CProgressUI::DoEvent(event);
}

void CSliderUI::PaintStatusImage(IRenderer& renderer) {
    // Pushed image first, then hot, then normal, each falling through when empty.
    const std::string& image = IsPushed() && !m_sThumbPushedImage.empty() ? m_sThumbPushedImage
                               : IsHot() && !m_sThumbHotImage.empty()   ? m_sThumbHotImage
                                                                        : m_sThumbImage;
    // No thumb image means no thumb is drawn.
    if (image.empty()) return;
    ImageDraw draw;
    draw.image = ParseImageDescription(image);
    draw.path = ResolveImagePath(draw.image.file);
    draw.target = GetThumbRect();
    renderer.DrawImage(draw);
}

void CSliderUI::SetAttribute(std::string_view name, std::string_view value) {
    if (name == "step") SetChangeStep(ParseInt(value));
    else if (name == "thumbsize") SetThumbSize(ParseSize(value));
    else if (name == "sendmove") SetSendMove(ParseBool(value));
    else if (name == "thumbimage") m_sThumbImage = std::string(value);
    else if (name == "thumbhotimage") m_sThumbHotImage = std::string(value);
    else if (name == "thumbpushedimage") m_sThumbPushedImage = std::string(value);
    else if (name == "valuelabel") SetValueLabel(std::string(value), m_sValueSuffix);
    else if (name == "valuesuffix") SetValueLabel(m_sValueLabel, std::string(value));
    else CProgressUI::SetAttribute(name, value);
}

}  // namespace viremo::toolkit
