#include "ui/skin/product_names.h"

#include <array>

#include "devices/device_tables.h"

namespace viremo::ui {
namespace {

// In the order of the kind table.
constexpr std::array<std::string_view, devices::kKindCount> kKindNames = {
    "ms_device_name_text", "kb_device_name_text", "hard_mp_device_name_text", "hd_device_name_text"};

// In the order of the model table: mouse, keyboard, mouse pad, the
// application.
constexpr std::array<std::string_view, devices::kModelRowCount> kProductNames = {
    "ms_device_name_text", "kb_device_name_text", "hard_mp_device_name_text", "application_name_text"};

}  // namespace

std::string_view kindNameTextId(int kind) {
    if (kind < 0 || kind >= devices::kKindCount) return {};
    return kKindNames[static_cast<size_t>(kind)];
}

std::string_view productNameTextId(std::string_view displayCode) {
    for (size_t row = 0; row < devices::kModelTable.size(); ++row)
        if (devices::kModelTable[row].displayCode == displayCode) return kProductNames[row];
    return {};
}

}  // namespace viremo::ui
