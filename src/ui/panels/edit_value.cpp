/*
 * Parses with toolkit::ParseInt, then clamps: "9000" in the DPI range gives 6500.
 */
#include "ui/panels/edit_value.h"

#include <algorithm>

#include "toolkit/image_description.h"

namespace viremo::ui {

int EditValue(std::string_view text, int low, int high) { return std::clamp(toolkit::ParseInt(text), low, high); }

}  // namespace viremo::ui
