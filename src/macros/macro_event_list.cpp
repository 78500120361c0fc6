/*
 * Describes macro events for display and keeps the panel's editable list of event rows together
 * with the index of the selected row, or -1 for none. Each row is built by rowFor, which takes the
 * event and writes its delay as decimal text. load, insert and moveSelectedTo all go through
 * rowFor. The move, delete and insert methods keep selected_ either on a valid row or at -1.
 * eventsForSave is the one step that turns the delay texts back into the events.
 */
#include "macros/macro_event_list.h"

#include <string>

#include "macros/key_table.h"
#include "macros/macro_event.h"
#include "macros/mouse_event_table.h"
#include "macros/text.h"
#include "platform/json_file.h"

namespace viremo::macros {
namespace {

// Style identifiers that describeMacroEvent puts on the name and action labels of a row.
constexpr std::string_view kKeyboardStyle = "macro_label_keyboard_style";
constexpr std::string_view kMouseStyle = "macro_label_mouse_style";
constexpr std::string_view kDownStyle = "macro_label_down_style";
constexpr std::string_view kUpStyle = "macro_label_up_style";
constexpr std::string_view kTextStyle = "macro_label_text_style";

// Mouse event rows 10-13: move left, right, up, down.
constexpr size_t kMoveLeftRow = 10;
// Each move type takes two rows, and the down flag picks between them: horizontal uses 10 when
// down and 11 when up, vertical uses 12 when down and 13 when up.
constexpr size_t kMoveUpRow = 12;
// Button lookups search only rows 0-9, so a button value can never match one of the move rows
// 10-13.
constexpr size_t kButtonRows = 10;

// Returns an empty name for a button outside 0..255 and for a value that has no key table row.
// Modifiers are looked up by their bit and every other key by its usage.
std::string_view keyNameOf(const MacroEventFields& fields) {
    if (fields.button < 0 || fields.button > 0xFF) return {};
    const auto button = static_cast<uint8_t>(fields.button);
    const auto row = fields.type == macro_type::kModifier ? modifierRowByBit(button) : ordinaryKeyRowByUsage(button);
    return row ? keyTable()[*row].nameId : std::string_view{};
}

// A linear search in which the first matching row wins. When no row matches, the name is empty.
std::string_view mouseButtonNameOf(int64_t button) {
    for (size_t row = 0; row < kButtonRows; ++row)
        if (mouseEventTable()[row].button == button) return mouseEventTable()[row].nameId;
    return {};
}

}  // namespace

// The action label first follows the down flag. Moves then replace it with the distance, which is
// kept in the button field. For example, a vertical move with down false takes its name from row
// 13, and its action text is the distance, such as "5".
MacroEventView describeMacroEvent(const Json::Value& event) {
    const MacroEventFields fields = readMacroEvent(event);
    MacroEventView view;
    view.actionStyle = fields.down ? kDownStyle : kUpStyle;
    view.actionText = actionText(fields.down);
    switch (fields.type) {
    case macro_type::kModifier:
    case macro_type::kKey:
        view.nameStyle = kKeyboardStyle;
        view.nameId = keyNameOf(fields);
        return view;
    case macro_type::kHorizontalMove:
    case macro_type::kVerticalMove: {
        const size_t first = fields.type == macro_type::kHorizontalMove ? kMoveLeftRow : kMoveUpRow;
        view.nameStyle = kMouseStyle;
        view.nameId = mouseEventTable()[first + (fields.down ? 0 : 1)].nameId;
        view.actionStyle = kTextStyle;
        view.actionText = std::to_string(fields.button);
        return view;
    }
    case macro_type::kMouseButton:
        view.nameStyle = kMouseStyle;
        view.nameId = mouseButtonNameOf(fields.button);
        return view;
    default:
        view.nameStyle = kMouseStyle;  // types 2 and 3 and the unknown: no name
        return view;
    }
}

// The delay text comes from the event itself, so any text that was typed into the old row is not
// carried over.
MacroEventRow MacroEventList::rowFor(Json::Value event) {
    const int64_t delay = readDelay(event);
    return {std::move(event), std::to_string(delay)};
}

// clear runs first, so a reload always drops the selection. If "Events" is missing or is not an
// array, the list stays empty. Elements past the 4000th are dropped.
void MacroEventList::load(const Json::Value& document) {
    clear();
    const Json::Value* events = json::arrayMember(document, "Events");
    if (!events) return;
    for (const Json::Value& event : *events) {
        if (rows_.size() >= kMaxRows) break;
        rows_.push_back(rowFor(event));
    }
}

void MacroEventList::clear() {
    rows_.clear();
    selected_ = -1;
}

// Needs a valid selected_ and a target in 0..size()-1. The erase shrinks the vector first, so
// inserting at target leaves the row at final index target. It returns true so that the callers
// can chain it after their && guards.
bool MacroEventList::moveSelectedTo(size_t target) {
    const auto from = static_cast<size_t>(selected_);
    Json::Value event = std::move(rows_[from].event);
    rows_.erase(rows_.begin() + static_cast<std::ptrdiff_t>(from));
    rows_.insert(rows_.begin() + static_cast<std::ptrdiff_t>(target), rowFor(std::move(event)));
    selected_ = static_cast<int>(target);
    return true;
}

// Both -1 and 0 fail the selected_ > 0 test, so the index below it is always valid.
bool MacroEventList::moveUp() { return selected_ > 0 && moveSelectedTo(static_cast<size_t>(selected_) - 1); }

// Fails when nothing is selected or the last row is selected.
bool MacroEventList::moveDown() {
    return selected_ >= 0 && static_cast<size_t>(selected_) + 1 < rows_.size() &&
           moveSelectedTo(static_cast<size_t>(selected_) + 1);
}

// Row 0 already at the top counts as unable to move, so it returns false.
bool MacroEventList::moveToTop() { return selected_ > 0 && moveSelectedTo(0); }

bool MacroEventList::moveToBottom() {
    return selected_ >= 0 && static_cast<size_t>(selected_) + 1 < rows_.size() && moveSelectedTo(rows_.size() - 1);
}

// After the erase the selection is cleared, not moved to a neighbouring row.
bool MacroEventList::deleteSelected() {
    if (selected_ < 0) return false;
    rows_.erase(rows_.begin() + selected_);
    selected_ = -1;
    return true;
}

void MacroEventList::deleteAll() { clear(); }

// The low 7 bits of typeAndDown give the event type and the high bit gives the down flag. With
// rows present but nothing selected, the new row goes to index 1. For example, with row 2 selected
// it goes to index 3.
bool MacroEventList::insertMouseAction(int message, int sub, std::string_view distanceText, int64_t fixedDelay) {
    const auto row = mouseEventRow(message, sub);
    if (!row) return false;
    const MouseEventRow& mouse = mouseEventTable()[*row];
    const bool move = message == kMessageMove;
    const int64_t button = move ? clampTo(readDecimal(distanceText), 0, 255) : mouse.button;
    Json::Value event = makeMacroEvent(mouse.typeAndDown & 0x7F, (mouse.typeAndDown & 0x80) != 0,
                                       static_cast<int>(button), fixedDelay);
    const size_t at = rows_.empty() ? 0 : static_cast<size_t>(selected_ < 0 ? 0 : selected_) + 1;
    // insert shifts a selection only when it sits at or after `at`. That cannot happen here, and
    // selected_ is set explicitly anyway.
    if (!insert(at, std::move(event))) return false;
    selected_ = static_cast<int>(at);
    return true;
}

// An index equal to size() appends the row. A selection at or after the index moves up by one so
// that it stays on the same row: selected 3 with an insert at 2 becomes 4.
bool MacroEventList::insert(size_t index, Json::Value event) {
    if (rows_.size() >= kMaxRows || index > rows_.size()) return false;
    rows_.insert(rows_.begin() + static_cast<std::ptrdiff_t>(index), rowFor(std::move(event)));
    if (selected_ >= static_cast<int>(index)) ++selected_;
    return true;
}

// rows_.at throws std::out_of_range for a bad index. The delay is stored as the same decimal
// string in both the edit text and the event.
void MacroEventList::setDelay(size_t index, int64_t delay) {
    MacroEventRow& row = rows_.at(index);
    if (!row.event.isObject()) return;
    row.delayText = std::to_string(delay);
    row.event["Delay"] = row.delayText;
}

// Only "Type" and "Button" are overwritten, so the delay text and every other member of the event
// stay as they were.
void MacroEventList::setTypeAndButton(size_t index, int type, int button) {
    MacroEventRow& row = rows_.at(index);
    if (!row.event.isObject()) return;
    row.event["Type"] = type;
    row.event["Button"] = button;
}

// Changes the rows themselves. A row that is not an object but is not null becomes an empty object
// that carries only "Delay". For example, a delay text of "70000" is saved as "65535".
Json::Value MacroEventList::eventsForSave() {
    Json::Value events(Json::arrayValue);
    for (auto& row : rows_) {
        if (row.event.isNull()) break;
        if (!row.event.isObject()) row.event = Json::Value(Json::objectValue);
        row.delayText = std::to_string(clampTo(readDecimal(row.delayText), 0, kMaxDelay));
        row.event["Delay"] = row.delayText;
        events.append(row.event);
    }
    return events;
}

}  // namespace viremo::macros
