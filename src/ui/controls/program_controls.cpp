/*
 * Adds each program control to the shared control factory with a creator that makes a new
 * instance, so a skin file naming that class gets one. Most are registered under their own
 * class-name constants, and a few under a fixed name string, which is the name a skin must use for
 * them. RegisterProgramControls has to run before a skin naming these classes is built.
 */
#include "ui/controls/program_controls.h"

#include "toolkit/control_factory.h"
#include "ui/controls/circle_progress.h"
#include "ui/windows/cloud_share_list_item.h"
#include "ui/pages/device_key_button.h"
#include "ui/controls/audio_record.h"
#include "ui/controls/chart_view.h"
#include "ui/main_window/device_option.h"
#include "ui/panels/device_profile.h"
#include "ui/panels/key_set_control.h"
#include "ui/panels/macro_control.h"
#include "ui/panels/shoot_control.h"
#include "ui/controls/hand_img_button.h"
#include "ui/panels/light_control.h"
#include "ui/pages/mp_device_power.h"
#include "ui/pages/select_panel.h"
#include "ui/panels/skin_panel.h"
#include "ui/windows/update_info_list_item.h"

namespace viremo::ui {
namespace {

template <class Control>
void Register(toolkit::CControlFactory& factory, std::string_view name) {
    // The creator captures nothing, so each call builds a fresh default-constructed control,
    // handed over through the unique pointer.
    factory.Register(name, [] { return std::make_unique<Control>(); });
}

}  // namespace

void RegisterProgramControls() {
    auto& factory = toolkit::CControlFactory::Instance();
    Register<CDeviceOptionUI>(factory, "CDeviceOptionUI");
    Register<CMpDevicePowerUI>(factory, "CMpDevicePowerUI");
    Register<CCircleProgressUI>(factory, CCircleProgressUI::kClassName);
    Register<CDeviceKeyButtonUI>(factory, CDeviceKeyButtonUI::kClassName);
    Register<CSelectPanelUI>(factory, CSelectPanelUI::kClassName);
    Register<CHandImgButtonUI>(factory, CHandImgButtonUI::kClassName);
    Register<CCloudShareListItemUI>(factory, CCloudShareListItemUI::kClassName);
    Register<CLightControlUI>(factory, CLightControlUI::kClassName);
    Register<CSkinPanelUI>(factory, CSkinPanelUI::kClassName);
    Register<CDeviceProfileUI>(factory, CDeviceProfileUI::kClassName);
    Register<CKeySetControlUI>(factory, CKeySetControlUI::kClassName);
    Register<CMacroControlUI>(factory, CMacroControlUI::kClassName);
    // These four go by literal names rather than a class-name constant.
    Register<CShootControlUI>(factory, "ShootControl");
    Register<CUpdateInfoListItemUI>(factory, "CUpdateInfoListItemUI");
    Register<CAudioRecordUI>(factory, "CAudioRecordUI");
    Register<CChartViewUI>(factory, "CChartViewUI");
}

}  // namespace viremo::ui
