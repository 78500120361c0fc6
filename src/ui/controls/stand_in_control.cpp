/*
 * Registers toolkit controls under program class names the factory cannot yet create, so skins
 * using those names still load.
 */
#include "ui/controls/stand_in_control.h"

#include "toolkit/button.h"
#include "toolkit/horizontal_layout.h"
#include "toolkit/list_container_element.h"
#include "toolkit/option.h"

namespace viremo::ui {

namespace {

template <class Base>
void StandIn(toolkit::CControlFactory& factory, std::string_view className) {
    // A class the factory can already create is left alone; the test builds one instance and drops
    // it.
    if (factory.Create(className)) return;
    // The name is copied into the creator, since the view passed in need not outlive registration.
    factory.Register(className, [name = std::string(className)] { return std::make_unique<CStandInUI<Base>>(name); });
}

}  // namespace

void RegisterControlStandIns(toolkit::CControlFactory& factory) {
    StandIn<toolkit::CHorizontalLayoutUI>(factory, "MpDevicePower");
    StandIn<toolkit::COptionUI>(factory, "DeviceOption");
    for (const char* button : {"HandImgSelectButton", "RedioMacroButton"})
        StandIn<toolkit::CButtonUI>(factory, button);
    StandIn<toolkit::CListContainerElementUI>(factory, "ComboEditContainerElement");
}

}  // namespace viremo::ui
