/*
 * Puts the number at the first "%d" of a translated text, or appends it after a space when there
 * is none. For example, "Failed %d" with 5 gives "Failed 5".
 */
#include "ui/windows/message_text.h"

namespace viremo::ui {

std::string TextWithNumber(std::string_view text, int number) {
    const std::string value = std::to_string(number);
    const size_t at = text.find("%d");
    if (at == std::string_view::npos) return std::string(text) + " " + value;
    return std::string(text.substr(0, at)) + value + std::string(text.substr(at + 2));
}

}  // namespace viremo::ui
