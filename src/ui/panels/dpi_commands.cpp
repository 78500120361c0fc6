#include "ui/panels/dpi_commands.h"

#include <string>

#include "ui/pages/mouse_page.h"
#include "ui/pages/window_services.h"
#include "ui/panels/edit_value.h"

namespace viremo::ui {

// A DPI value typed into a stage's edit is kept within what the sensors
// take and given to the mouse, which takes the level nearest below it: the
// stage then shows that level on its slider and its DPI in the edit.
void DpiCommands::OnEditTaken(toolkit::TNotifyUI& msg, int stage) {
    const int value = EditValue(msg.pSender->GetText(), kDpiLow, kDpiHigh);
    msg.pSender->SetText(std::to_string(value));
    page_.TakeDpiValue(stage, value);
}

// While the slider is dragged the edit shows the DPI of its level.
void DpiCommands::OnSliderMoved(toolkit::TNotifyUI&, int stage) { page_.ShowDpiOfSlider(stage); }

// The colour chosen in the palette is the stage's once the palette says OK.
void DpiCommands::OnStageColour(toolkit::TNotifyUI&, int stage) {
    if (const auto colour = page_.Window().ChooseColour(page_.DpiStageColour(stage)))
        page_.ChooseDpiStageColour(stage, *colour);
}

}  // namespace viremo::ui
