#pragma once
// The mouse page's DPI panel as the window routes it: a value typed into a
// stage's edit, a slider being dragged, and the palette for a stage's
// colour. The page keeps the stages and sends them; these take the user's
// input to it.
#include "toolkit/notify.h"

namespace viremo::ui {

class CMouseDevicePage;

class DpiCommands {
public:
    explicit DpiCommands(CMouseDevicePage& page) : page_(page) {}

    // The edit of stage `stage` lost the focus: its value is taken.
    void OnEditTaken(toolkit::TNotifyUI& msg, int stage);
    void OnSliderMoved(toolkit::TNotifyUI& msg, int stage);
    void OnStageColour(toolkit::TNotifyUI& msg, int stage);

private:
    CMouseDevicePage& page_;
};

}  // namespace viremo::ui
