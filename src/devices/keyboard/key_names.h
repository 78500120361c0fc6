#pragma once
// The name of a keyboard key by its key number: the key table's name of its
// factory code ("Esc", "A", "Page Up"), or the code described where the
// table has no key of that code.
#include <string>

namespace viremo::devices::keyboard {

std::string factoryKeyName(int key);

}  // namespace viremo::devices::keyboard
