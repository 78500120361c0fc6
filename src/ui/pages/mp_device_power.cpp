/*
 * Shows a device's power state in the MpDevicePower control. ReadPowerReport turns the raw report
 * into a PowerView for the model given to SetModel. ShowPowerReport copies each field that is
 * present onto the control found by name, and leaves a control whose field is empty as it was.
 */
#include "ui/pages/mp_device_power.h"

#include "toolkit/progress.h"
#include "ui/pages/power_report.h"

namespace viremo::ui {

void CMpDevicePowerUI::SetModel(int modelId, int variant) {
    m_modelId = modelId;
    m_variant = variant;
}

void CMpDevicePowerUI::ShowPowerLayout(bool shown) {
    if (auto* layout = FindSubControl("device_power_Layout")) layout->SetVisible(shown);
}

void CMpDevicePowerUI::ShowPowerReport(std::span<const uint8_t> report) {
    // m_modelId must be set by SetModel before a report arrives; until then the default 0 decides
    // the wireless mark and the phone.
    const PowerView view = ReadPowerReport(report, m_modelId);
    auto* progress = dynamic_cast<toolkit::CProgressUI*>(FindSubControl("device_Power_progress"));
    if (progress) {
        progress->SetValue(view.progress);
        // The ring's visibility changes only when the report's charge state chose one.
        if (view.progressShown) progress->SetVisible(*view.progressShown);
    }
    if (auto* label = FindSubControl("device_power_value")) label->SetText(view.label);
    if (auto* mark = FindSubControl("device_wuxian_logo"); mark && view.wirelessMark) mark->SetVisible(*view.wirelessMark);
    if (auto* status = FindSubControl("device_power_status"); status && view.statusImage)
        status->SetBkImage(*view.statusImage);
    if (auto* phone = FindSubControl("device_phone_type"); phone && view.phoneImage) {
        phone->SetBkImage(*view.phoneImage);
        phone->SetToolTip(*view.phoneToolTip);
    }
}

}  // namespace viremo::ui
