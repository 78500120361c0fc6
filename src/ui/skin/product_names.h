#pragma once
// What the window calls each product: text identifiers of the language
// files, so that a device tab or an update row reads "Mouse pad" or
// "鼠标垫" rather than the short codes the data folders and the update
// service know the products by.
#include <string_view>

namespace viremo::ui {

// The name of a device kind (devices::kKindMouse ...); empty for an unknown
// kind.
std::string_view kindNameTextId(int kind);

// The name of a product of the update list by its display code ("MS",
// "KB", "MP", "VR"); empty for a code the window does not know.
std::string_view productNameTextId(std::string_view displayCode);

}  // namespace viremo::ui
