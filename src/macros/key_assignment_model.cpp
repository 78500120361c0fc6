/*
 * Connects one key's assignment code to the state of the key panel's controls. setAssignment
 * stores the current and factory codes and calls show, which picks a function page and fills only
 * that page's controls. The panel then edits controls_, directly or through choosePage and key
 * capture. read turns the selected page back into a code and stores it in current_. Pages the
 * model lacks are never shown, chosen or read.
 */
#include "macros/key_assignment_model.h"

#include "macros/code_tables.h"
#include "macros/device_functions.h"
#include "macros/key_table.h"

namespace viremo::macros {
namespace {

using namespace category;

// Bit 7 of the second parameter marks right for move and down for wheel.
constexpr uint8_t kSecondDirection = 0x80;
constexpr uint8_t kHighestModifierBit = 0x80;

// Keeps the low 8 bits, so 300 becomes 44.
uint8_t lowByte(int64_t value) { return static_cast<uint8_t>(value & 0xFF); }

// -1 is the combo boxes' no-selection row, used when the code is not in the table.
int rowOf(std::span<const NamedCode> table, const AssignmentCode& code) {
    return findCodeRow(table, code).value_or(-1);
}

// Move and wheel share the first parameter: delay step high, speed step low.
void showSteps(MotionControls& controls, uint8_t first) {
    // First parameter 0x25 shows delay 2 and speed 5. stepsByte masks each back to four bits, so a
    // delay of 17 is stored as 1.
    controls.delay = first >> 4;
    controls.speed = first & 0x0F;
}

uint8_t stepsByte(const MotionControls& controls) {
    return static_cast<uint8_t>((controls.delay & 0x0F) << 4 | (controls.speed & 0x0F));
}

// The code of the selected row of a table page; nullopt when no row is
// selected or the row does not exist.
std::optional<AssignmentCode> selectedRow(std::span<const NamedCode> table, int row) {
    if (row < 0 || static_cast<size_t>(row) >= table.size()) return std::nullopt;
    return table[static_cast<size_t>(row)].code;
}

}  // namespace

// factory_ must be set before show runs, because show compares the code with it to choose the
// Factory page.
void KeyAssignmentModel::setAssignment(const AssignmentCode& current, const AssignmentCode& factory) {
    current_ = current;
    factory_ = factory;
    show(current_);
}

void KeyAssignmentModel::show(const AssignmentCode& code) {
    auto& c = controls_;
    std::optional<FunctionPage> page;
    // A code equal to the factory one shows the Factory page whatever its category. The controls
    // of pages not shown keep their earlier values.
    if (code == factory_) {
        page = FunctionPage::Factory;
    } else {
        switch (code.category) {
        case kMouseButton:
            c.mouseButtonRow = rowOf(mouseButtonCodes(), code);
            page = FunctionPage::MouseButton;
            break;
        case kMouseMove:
            showSteps(c.move, code.first);
            c.move.directionItem = (code.second & kSecondDirection) ? 1 : 0;
            c.move.count = code.second & 0x7F;
            page = FunctionPage::MouseMove;
            break;
        case kWheel:
            showSteps(c.wheel, code.first);
            c.wheel.directionItem = (code.second & kSecondDirection) ? 1 : 0;
            // Second 0xFD shows direction 1 and count 128 - 0x7D = 3.
            c.wheel.count = c.wheel.directionItem ? 128 - (code.second & 0x7F) : code.second;
            page = FunctionPage::Wheel;
            break;
        case kDpi:
            c.dpiRow = rowOf(dpiCodes(), code);
            page = FunctionPage::Dpi;
            break;
        case kRapidFire:
            c.fireInterval = code.first;
            c.fireCount = code.second;
            page = FunctionPage::RapidFire;
            break;
        case kKeyboard:
            page = showKeyboard(code);
            break;
        case kConsumer:
            c.mediaRow = rowOf(mediaCodes(), code);
            page = FunctionPage::Media;
            break;
        case kSystem:
            c.systemRow = rowOf(systemCodes(), code);
            page = FunctionPage::System;
            break;
        case kMacro:
        case kMacroRepeated:
            showMacro(code);
            page = FunctionPage::Macro;
            break;
        case kGunKey:
            c.gunItem = code.first;
            page = FunctionPage::GunKey;
            break;
        case kShortcutPage:
            page = FunctionPage::Shortcut;
            break;
        default:
            break;  // the device's own codes have no page
        }
    }
    // A function the device lacks has no item in the combo box either.
    c.page = page && offers(*page) ? page : std::nullopt;
}

bool KeyAssignmentModel::offers(FunctionPage page) const { return offersPage(modelId_, page); }

FunctionPage KeyAssignmentModel::showKeyboard(const AssignmentCode& code) {
    auto& c = controls_;
    // A first parameter beyond the modifier bits belongs to the shortcut
    // page. The shortcuts themselves are Ctrl plus a key, so one saved from
    // the shortcut page shows on the keyboard page the next time.
    if (code.first > kHighestModifierBit) {
        c.shortcutRow = findCodeRow(shortcutCodes(), code).value_or(-1);
        return FunctionPage::Shortcut;
    }
    // With no modifier, a known usage shows modifier option 0 and that key.
    if (code.first == 0) {
        if (const auto row = ordinaryKeyRowByUsage(code.second)) {
            c.modifierOption = 0;
            c.keyNameId = keyTable()[*row].nameId;
            c.keyUsage = code.second;
        } else {
            // Nothing the panel can show: the key becomes "nothing assigned".
            c.modifierOption = -1;
            c.keyNameId = {};
            c.keyUsage = 0;
            current_.first = 0;
            current_.second = 0;
        }
        return FunctionPage::Keyboard;
    }
    // Left and right modifiers keep their own options, so that reading the
    // page back gives the same bit.
    const auto modifier = modifierRowByBit(code.first);
    // Option 0 means no modifier, so a first parameter for which modifierRowByBit finds no row
    // also shows option 0.
    c.modifierOption = modifier ? static_cast<int>(*modifier) + 1 : 0;
    const auto key = ordinaryKeyRowByUsage(code.second);
    c.keyNameId = key ? keyTable()[*key].nameId : std::string_view{};
    c.keyUsage = key ? code.second : 0;
    return FunctionPage::Keyboard;
}

void KeyAssignmentModel::showMacro(const AssignmentCode& code) {
    auto& c = controls_;
    // A macro number at or past macroCount_ shows no macro and no play item.
    if (code.first >= macroCount_) {
        c.macroRow = -1;
        c.macroPlayItem = -1;
        c.macroRepeatVisible = false;
        return;
    }
    c.macroRow = code.first;
    if (code.category == kMacroRepeated) {
        c.macroRepeatVisible = true;
        c.macroRepeat = code.second;
        c.macroPlayItem = kRepeatItem;
    } else {
        c.macroRepeatVisible = false;
        // Play modes from kRepeatItem upward have no item, so none is shown.
        c.macroPlayItem = code.second < kRepeatItem ? code.second : -1;
    }
}

AssignmentCode KeyAssignmentModel::read() {
    const auto& c = controls_;
    // With no page set, as after show found none, the Factory page is read and the factory code
    // returned.
    const FunctionPage page = c.page.value_or(FunctionPage::Factory);
    // A page the model lacks leaves current_ untouched.
    if (!offers(page)) return current_;
    std::optional<AssignmentCode> code;
    switch (page) {
    case FunctionPage::Factory:
        code = factory_;
        break;
    case FunctionPage::MouseButton:
        code = selectedRow(mouseButtonCodes(), c.mouseButtonRow);
        break;
    case FunctionPage::MouseMove:
        // Right with count 3 gives second 0x83; counts above 127 lose their high bits.
        code = AssignmentCode{kMouseMove, stepsByte(c.move),
                              static_cast<uint8_t>((c.move.count & 0x7F) | (c.move.directionItem == 1 ? kSecondDirection : 0))};
        break;
    // Down with count 3 gives lowByte(253) = 0xFD.
    case FunctionPage::Wheel:
        // The second direction is stored as a negative count in a signed
        // byte: 1-128 round trip, larger counts wrap with the byte.
        code = AssignmentCode{kWheel, stepsByte(c.wheel),
                              c.wheel.directionItem == 1 ? lowByte(128 - c.wheel.count + 128)
                                                         : static_cast<uint8_t>(c.wheel.count & 0x7F)};
        break;
    case FunctionPage::Dpi:
        code = selectedRow(dpiCodes(), c.dpiRow);
        break;
    case FunctionPage::RapidFire:
        // Values above 255 wrap, so an interval of 260 is stored as 4.
        code = AssignmentCode{kRapidFire, lowByte(c.fireInterval), lowByte(c.fireCount)};
        break;
    case FunctionPage::Keyboard:
        // The usage is written only while a key name is set, so a modifier alone gives second 0.
        code = AssignmentCode{kKeyboard, modifierBitOfOption(c.modifierOption),
                              c.keyNameId.empty() ? uint8_t{0} : c.keyUsage};
        break;
    case FunctionPage::Media:
        code = selectedRow(mediaCodes(), c.mediaRow);
        break;
    case FunctionPage::System:
        code = selectedRow(systemCodes(), c.systemRow);
        break;
    case FunctionPage::Macro:
        // The row must lie within the profile's macros and fit in a byte. A play item outside both
        // forms leaves code unset, so the key keeps its assignment.
        if (c.macroRow >= 0 && c.macroRow < macroCount_ && c.macroRow < 256) {
            const auto macro = static_cast<uint8_t>(c.macroRow);
            if (c.macroPlayItem == kRepeatItem) code = AssignmentCode{kMacroRepeated, macro, lowByte(c.macroRepeat)};
            else if (c.macroPlayItem >= 0 && c.macroPlayItem < kRepeatItem)
                code = AssignmentCode{kMacro, macro, static_cast<uint8_t>(c.macroPlayItem)};
        }
        break;
    case FunctionPage::GunKey:
        // A negative item means nothing is selected.
        if (c.gunItem >= 0) code = AssignmentCode{kGunKey, lowByte(c.gunItem), 0};
        break;
    case FunctionPage::Shortcut:
        code = selectedRow(shortcutCodes(), c.shortcutRow);
        break;
    }
    // A page with nothing selected keeps what the key had.
    if (code) current_ = *code;
    return current_;
}

// Returns false and changes nothing for a page the model lacks. Choosing the keyboard page clears
// the key and the modifier, so the next capture starts empty.
bool KeyAssignmentModel::choosePage(FunctionPage page) {
    if (!offers(page)) return false;
    controls_.page = page;
    if (page == FunctionPage::Keyboard) {
        controls_.keyNameId = {};
        controls_.keyUsage = 0;
        controls_.modifierOption = -1;
    }
    return true;
}

// Both capture paths map a platform key to a key table row and share captureRow.
bool KeyAssignmentModel::captureScanCode(uint8_t scanCode, bool extended, bool keyDown) {
    return captureRow(keyRowByScanCode(scanCode, extended), keyDown);
}

bool KeyAssignmentModel::captureLinuxKey(uint16_t linuxKey, bool keyDown) {
    return captureRow(keyRowByLinuxKey(linuxKey), keyDown);
}

bool KeyAssignmentModel::captureRow(std::optional<size_t> row, bool keyDown) {
    // Releasing Shift after A must not turn Shift+A into Shift alone.
    if (!keyDown || !row) return false;
    const KeyTableRow& key = keyTable()[*row];
    // Rows outside the keyboard category, such as the device's own keys, cannot be captured.
    if (key.code.category != kKeyboard) return false;
    auto& c = controls_;
    uint8_t usage = 0;
    // Rows before kModifierRows are modifiers. A modifier press replaces the modifier and drops
    // the key, so pressing Shift after A gives Shift alone.
    if (*row < kModifierRows) {
        c.modifierOption = modifierOptionOfRow(*row);
        c.keyNameId = {};
        c.keyUsage = 0;
    } else {
        // An ordinary key keeps the chosen modifier, or takes option 0 when none was set, so
        // pressing Ctrl and then a key gives Ctrl plus that key.
        if (c.modifierOption < 0) c.modifierOption = 0;
        c.keyNameId = key.nameId;
        c.keyUsage = usage = key.code.second;
    }
    // current_ changes on the capture itself, before any call to read.
    current_ = AssignmentCode{kKeyboard, modifierBitOfOption(c.modifierOption), usage};
    return true;
}

}  // namespace viremo::macros
