/*
 * Writes a stage's colour as red from bits 16-23, green from bits 8-15 and blue from bits 0-7; any
 * higher bits are dropped.
 */
#include "ui/panels/dpi_stage_colour.h"

namespace viremo::ui {

bool SetDpiStageColour(std::vector<profiles::DpiStage>& stages, int stage, toolkit::Color colour) {
    if (stage < 0 || stage >= kDpiStageCount) return false;
    if (stages.size() <= size_t(stage)) stages.resize(size_t(stage) + 1);
    profiles::DpiStage& record = stages[size_t(stage)];
    record.red = uint8_t(colour >> 16);
    record.green = uint8_t(colour >> 8);
    record.blue = uint8_t(colour);
    return true;
}

}  // namespace viremo::ui
