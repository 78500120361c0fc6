/*
 * Implements the macro panel: a name list backed by a MacroLibrary folder, an event list
 * (m_events) shown as rows with editable delays, and recording. Each name row carries its macro's
 * guid. Selections are resolved to the macro's current position on disk, since another program may
 * change the folder. m_eventStamp holds the event file's stamp after each load or write, so
 * outside edits can be spotted. An edit flows as follows: TakeDelayEdits copies the delay edits
 * into m_events, an operation changes m_events, WriteMacro saves, and ShowEvents rebuilds the
 * rows. Until SetMacroFolder is called, m_library is empty and most methods do nothing.
 */
#include "ui/panels/macro_control.h"

#include <algorithm>

#include "macros/mouse_event_table.h"
#include "toolkit/edit.h"
#include "toolkit/label.h"
#include "toolkit/list.h"
#include "toolkit/list_container_element.h"
#include "toolkit/list_label_element.h"
#include "toolkit/option.h"
#include "toolkit/paint_manager.h"
#include "toolkit/window_host.h"

namespace viremo::ui {
namespace {

// Skin control names; a method whose control is missing returns early.
constexpr std::string_view kNameList = "macro_name_list";
constexpr std::string_view kActionList = "macro_action_list";
constexpr std::string_view kRowName = "macro_action";
constexpr std::string_view kDelayEdit = "macro_delay";
constexpr std::string_view kNameEdit = "macro_edit_macroname";
constexpr std::string_view kRecordText = "macro_record_text";
constexpr std::string_view kFixedDelayEdit = "macro_fixed_time_edit";
// The row height of both lists.
constexpr int kRowHeight = 30;
// Text colours of the row labels, picked by style through colourOf.
constexpr toolkit::Color kKeyboardColour = 0xFF8AB4F8;
constexpr toolkit::Color kMouseColour = 0xFFF6AE2D;
constexpr toolkit::Color kTextColour = 0xFFE8EAED;
constexpr toolkit::Color kDownColour = 0xFF81C995;
constexpr toolkit::Color kUpColour = 0xFFF28B82;

// Enabled only while a macro is selected.
constexpr std::string_view kMacroControls[] = {"macro_action_layout", "mouse_move_layout", "macro_btn_export",
                                               "macro_btn_name_sub", "macro_btn_name_edit"};

// The mouse events the event menu inserts after the selected row, by the
// button's window message (a click is the press and then the release, whose
// message follows the press's); the extra buttons tell forward (0) from
// back (1) by the sub-code.
struct MouseInsert {
    // A click entry inserts a second event with message + 1 right after the first.
    std::string_view item;
    int message;
    int sub;
    bool click;
};
// For example, "left_click" inserts 513 and then 514. Forward and back share their messages and
// differ only by sub.
constexpr MouseInsert kMouseInserts[] = {
    {"left_down", 513, 0, false},    {"left_up", 514, 0, false},    {"left_click", 513, 0, true},
    {"right_down", 516, 0, false},   {"right_up", 517, 0, false},   {"right_click", 516, 0, true},
    {"middle_down", 519, 0, false},  {"middle_up", 520, 0, false},  {"middle_click", 519, 0, true},
    {"forward_down", 523, 0, false}, {"forward_up", 524, 0, false}, {"forward_click", 523, 0, true},
    {"back_down", 523, 1, false},    {"back_up", 524, 1, false},    {"back_click", 523, 1, true},
};

// The buttons that insert a mouse move, each with the edit of its distance.
struct MoveInsert {
    // sub goes to InsertMouseEvents with kMessageMove, and the edit's text becomes the distance.
    std::string_view button;
    int sub;
    std::string_view distanceEdit;
};
constexpr MoveInsert kMoveInserts[] = {
    {"macro_inset_moveleftkey_btn", 0, "mouse_x_left_edit"},
    {"macro_inset_moverightkey_btn", 1, "mouse_x_right_edit"},
    {"macro_inset_moveupkey_btn", 2, "mouse_y_up_edit"},
    {"macro_inset_movedownkey_btn", 3, "mouse_y_down_edit"},
};

// A label of an event row; the names are text identifiers, so that they
// follow the language.
std::unique_ptr<toolkit::CLabelUI> label(std::string text, bool textId, toolkit::Color colour, int width) {
    auto item = std::make_unique<toolkit::CLabelUI>();
    item->SetText(std::move(text));
    item->SetTextId(textId);
    item->SetTextColor(colour);
    // A width of 0 or less leaves the width to the layout.
    if (width > 0) item->SetFixedWidth(width);
    return item;
}

// Unknown styles get the plain text colour.
toolkit::Color colourOf(std::string_view style) {
    if (style == "macro_label_keyboard_style") return kKeyboardColour;
    if (style == "macro_label_mouse_style") return kMouseColour;
    if (style == "macro_label_down_style") return kDownColour;
    if (style == "macro_label_up_style") return kUpColour;
    return kTextColour;
}

}  // namespace

CMacroControlUI::CMacroControlUI() : CSkinPanelUI(std::string(kLayoutFile)) {}

CMacroControlUI::~CMacroControlUI() = default;

void CMacroControlUI::SetMacroFolder(const std::filesystem::path& folder) {
    // Any earlier library is replaced, and the list is reloaded from the new folder.
    m_library.emplace(folder);
    LoadMacroList();
}

// The names passed in are not used; the list is reread from the library, keeping the selected
// position.
void CMacroControlUI::ShowMacroNames(const std::vector<std::string>&) { LoadMacroList(GetSelectedMacroIndex()); }

int CMacroControlUI::GetSelectedMacroIndex() const {
    const auto* list = dynamic_cast<const toolkit::CListUI*>(FindSubControl(kNameList));
    // An empty list gives -1 whatever GetCurSel says.
    return list && list->GetCount() > 0 ? list->GetCurSel() : -1;
}

void CMacroControlUI::LoadMacroList(int select) {
    auto* list = dynamic_cast<toolkit::CListUI*>(FindSubControl(kNameList));
    if (!list || !m_library) return;
    list->RemoveAll();
    for (const macros::MacroEntry& entry : m_library->entries()) {
        auto row = std::make_unique<toolkit::CListLabelElementUI>();
        row->SetText(entry.name);
        // The guid in the user data is what SelectedGuid reads back.
        row->SetUserData(entry.guid);
        row->SetFixedHeight(kRowHeight);
        list->Add(std::move(row));
    }
    // An index outside the new list selects nothing here, and the macro controls are then
    // disabled.
    if (select >= 0 && select < list->GetCount()) list->SelectItem(select, false, false);
    SetMacroControlsEnabled(GetSelectedMacroIndex() >= 0);
}

void CMacroControlUI::SetMacroControlsEnabled(bool enabled) {
    for (std::string_view name : kMacroControls)
        if (toolkit::CControlUI* control = FindSubControl(name)) control->SetEnabled(enabled);
}

void CMacroControlUI::ShowSelectedMacro() {
    // If the selected macro is no longer on disk, the events are cleared and the controls
    // disabled.
    const int index = SelectedIndexOnDisk();
    SetMacroControlsEnabled(index >= 0);
    if (index < 0 || !m_library) m_events.clear();
    else m_events.load(m_library->readEventFile(index));
    // Taken after loading, so later comparisons are against what is shown.
    m_eventStamp = stampOf(SelectedEventFile());
    ShowEvents();
}

std::string CMacroControlUI::SelectedGuid() const {
    const auto* list = dynamic_cast<const toolkit::CListUI*>(FindSubControl(kNameList));
    const int index = GetSelectedMacroIndex();
    // A missing row gives an empty guid.
    const toolkit::CControlUI* row = list && index >= 0 ? list->GetItemAt(index) : nullptr;
    return row ? row->GetUserData() : std::string();
}

int CMacroControlUI::SelectedIndexOnDisk() const {
    const std::string guid = SelectedGuid();
    if (!m_library || GetSelectedMacroIndex() < 0) return -1;
    // The entries are reread on every call. For example, if the selected guid was shown at row 0
    // but another macro now comes first on disk, this returns 1.
    const std::vector<macros::MacroEntry> entries = m_library->entries();
    const auto found = std::find_if(entries.begin(), entries.end(),
                                    [&](const macros::MacroEntry& entry) { return entry.guid == guid; });
    return found == entries.end() ? -1 : int(found - entries.begin());
}

std::filesystem::path CMacroControlUI::SelectedEventFile() const {
    const std::string guid = SelectedGuid();
    // No library or no guid gives an empty path.
    if (!m_library || guid.empty()) return {};
    return macros::macroEventFile(m_library->folder(), guid).value_or(std::filesystem::path());
}

bool CMacroControlUI::ShowsEntries(const std::vector<macros::MacroEntry>& entries) const {
    const auto* list = dynamic_cast<const toolkit::CListUI*>(FindSubControl(kNameList));
    // Rows must match the entries one for one, in order, by both name and guid.
    if (!list || list->GetCount() != int(entries.size())) return false;
    for (size_t i = 0; i < entries.size(); ++i) {
        const toolkit::CControlUI* row = list->GetItemAt(int(i));
        if (!row || row->GetText() != entries[i].name || row->GetUserData() != entries[i].guid) return false;
    }
    return true;
}

bool CMacroControlUI::IsTypingDelay() const {
    const toolkit::CPaintManagerUI* manager = GetManager();
    const toolkit::CControlUI* focus = manager ? manager->GetFocus() : nullptr;
    // The focus must be a delay edit inside this panel.
    return focus && focus->GetName() == kDelayEdit && IsAncestorOf(focus);
}

bool CMacroControlUI::TakeOutsideChanges() {
    // Outside changes wait while recording or typing a delay, so neither is thrown away.
    if (!m_library || IsRecording() || IsTypingDelay()) return false;
    const std::vector<macros::MacroEntry> entries = m_library->entries();
    if (!ShowsEntries(entries)) {
        const std::string guid = SelectedGuid();
        const auto kept = std::find_if(entries.begin(), entries.end(),
                                       [&](const macros::MacroEntry& entry) { return entry.guid == guid; });
        // The selected macro is kept by guid; if it is gone, the first row is selected.
        LoadMacroList(kept == entries.end() ? 0 : int(kept - entries.begin()));
        ShowSelectedMacro();
        // True only when the list was reloaded. A changed event file alone reloads the events but
        // returns false.
        return true;
    }
    if (stampOf(SelectedEventFile()) != m_eventStamp) ShowSelectedMacro();
    return false;
}

// Rebuilds every row from the event list: name, action and delay edit.
void CMacroControlUI::ShowEvents() {
    auto* list = dynamic_cast<toolkit::CListUI*>(FindSubControl(kActionList));
    if (!list) return;
    list->RemoveAll();
    // The selection is cleared before the rows are rebuilt and set again from m_events below.
    list->SelectItem(-1, false, false);
    for (size_t i = 0; i < m_events.size(); ++i) {
        const macros::MacroEventRow& event = m_events.row(i);
        const macros::MacroEventView view = macros::describeMacroEvent(event.event);
        auto row = std::make_unique<toolkit::CListContainerElementUI>();
        row->SetName(std::string(kRowName));
        row->SetAttribute("menu", "true");
        row->SetFixedHeight(kRowHeight);
        row->SetUserData(event.event.toStyledString());
        // down picks the fallback text when the event has no action text of its own.
        const bool down = view.actionStyle == "macro_label_down_style";
        row->Add(label(std::string(view.nameId), true, colourOf(view.nameStyle), 0));
        if (view.actionText.empty())
            row->Add(label(down ? "macro_action_down_text" : "macro_action_up_text", true, colourOf(view.actionStyle), 80));
        else
            row->Add(label(view.actionText, false, colourOf(view.actionStyle), 80));
        auto delay = std::make_unique<toolkit::CEditUI>();
        // Made here rather than by the skin's builder: the skin's look of an
        // edit is taken over by hand.
        if (const std::string* look = GetManager() ? GetManager()->GetDefaultAttributeList(delay->GetClass()) : nullptr)
            delay->ApplyAttributeList(*look);
        delay->SetName(std::string(kDelayEdit));
        delay->SetText(event.delayText);
        delay->SetFixedWidth(70);
        delay->SetFixedHeight(24);
        // Up to 6 characters of delay.
        delay->SetMaxChar(6);
        row->Add(std::move(delay));
        list->Add(std::move(row));
    }
    if (m_events.selected() >= 0) list->SelectItem(m_events.selected(), false, false);
}

bool CMacroControlUI::SelectEventRow(const toolkit::CControlUI& row) {
    auto* list = dynamic_cast<toolkit::CListUI*>(FindSubControl(kActionList));
    // A control that is not a row of this list gives -1 and false.
    const int index = list ? list->GetItemIndex(&row) : -1;
    if (index < 0) return false;
    list->SelectItem(index, false, false);
    m_events.select(index);
    return true;
}

void CMacroControlUI::TakeDelayEdits() {
    auto* list = dynamic_cast<toolkit::CListUI*>(FindSubControl(kActionList));
    if (!list) return;
    // Stops at the shorter of rows and events, so neither is indexed past its end.
    const size_t rows = std::min(size_t(list->GetCount()), m_events.size());
    for (size_t i = 0; i < rows; ++i) {
        auto* row = dynamic_cast<toolkit::CContainerUI*>(list->GetItemAt(int(i)));
        toolkit::CControlUI* delay = row ? row->FindSubControl(kDelayEdit) : nullptr;
        if (delay) m_events.setDelayText(i, delay->GetText());
    }
    // The on-screen selection goes into m_events, so moves and inserts act on the selected row.
    m_events.select(list->GetCurSel());
}

// The rows as shown, with what the delay edits hold.
void CMacroControlUI::SaveMacro() {
    // Delays are taken first, or the write would keep the old delays.
    TakeDelayEdits();
    WriteMacro();
}

// The event list as it is now: after a move or an insert the rows shown are
// those from before, so their delay edits are not read again.
void CMacroControlUI::WriteMacro() {
    if (!m_library || GetSelectedMacroIndex() < 0) return;
    if (!WriteEvents()) {
        // On a failed write the panel tries to take what is on disk instead of rebuilding from
        // m_events.
        TakeOutsideChanges();
        return;
    }
    ShowEvents();
}

// The macro is found by its identifier: another program may have changed
// the list; a macro it removed is not written again.
bool CMacroControlUI::WriteEvents() {
    // The selected guid's position on disk; a macro removed meanwhile gives -1 and is not written.
    const int index = SelectedIndexOnDisk();
    if (!m_library || index < 0) return false;
    if (m_library->writeEventFile(index, m_events.eventsForSave()) != macros::MacroResult::Done) return false;
    // The new stamp keeps this panel's own write from looking like an outside change.
    m_eventStamp = stampOf(SelectedEventFile());
    return true;
}

CMacroControlUI::Event CMacroControlUI::EventOf(const toolkit::TNotifyUI& msg) {
    // Without a library every notification is None.
    if (!msg.pSender || !m_library) return Event::None;
    const std::string& name = msg.pSender->GetName();
    const std::string_view type = msg.sType;
    if (type == "itemselect" && name == kNameList) {
        ShowSelectedMacro();
        return Event::Shown;
    }
    // The rows already show the delay typed; they stay, for the edit that
    // sends this is one of them.
    if (type == "killfocus" && name == kDelayEdit) {
        // Writes without rebuilding, since rebuilding would remove the edit that sent this.
        TakeDelayEdits();
        WriteEvents();
        return Event::Shown;
    }
    if (type != "click") return Event::None;
    if (name == "macro_btn_name_add") {
        const macros::MacroLibrary::Added added = m_library->add();
        // A failed add changes nothing on the panel.
        if (added.result != macros::MacroResult::Done) return Event::None;
        LoadMacroList(added.index);
        ShowSelectedMacro();
        return Event::NamesChanged;
    }
    if (name == "macro_btn_save") {
        SaveMacro();
        return Event::Shown;
    }
    if (name == "macro_btn_cancel") {
        ShowSelectedMacro();
        return Event::Shown;
    }
    // Other clicks go to the event buttons.
    return OnEventButton(name) ? Event::Shown : Event::None;
}

// The buttons that move, delete or insert events; each saves.
bool CMacroControlUI::OnEventButton(std::string_view name) {
    struct Move {
        std::string_view button;
        // A MacroEventList operation; its result is ignored, and the list is written either way.
        bool (macros::MacroEventList::*move)();
    };
    static constexpr Move kMoves[] = {
        {"macro_btn_up", &macros::MacroEventList::moveUp},
        {"macro_btn_down", &macros::MacroEventList::moveDown},
        {"macro_btn_uptop", &macros::MacroEventList::moveToTop},
        {"macro_btn_downbottom", &macros::MacroEventList::moveToBottom},
        {"macro_btn_delete", &macros::MacroEventList::deleteSelected},
    };
    // Delays are taken before matching, even for names that match no button.
    TakeDelayEdits();
    for (const Move& move : kMoves) {
        if (move.button != name) continue;
        (m_events.*move.move)();
        WriteMacro();
        return true;
    }
    for (const MoveInsert& move : kMoveInserts) {
        if (move.button != name) continue;
        const toolkit::CControlUI* distance = FindSubControl(move.distanceEdit);
        // A missing distance edit gives an empty distance.
        InsertMouseEvents(macros::kMessageMove, move.sub, false, distance ? distance->GetText() : std::string());
        return true;
    }
    // Any other name returns false, which EventOf reports as None.
    if (name != "macro_btn_deleteall") return false;
    m_events.deleteAll();
    WriteMacro();
    return true;
}

bool CMacroControlUI::InsertMouseEvent(std::string_view menuItem) {
    for (const MouseInsert& insert : kMouseInserts)
        if (insert.item == menuItem) return InsertMouseEvents(insert.message, insert.sub, insert.click, {});
    return false;
}

// Inserted after the selected row with the fixed delay of the recordings,
// then saved. Nothing while recording, nor without a macro to save into.
bool CMacroControlUI::InsertMouseEvents(int message, int sub, bool click, std::string_view distance) {
    if (IsRecording() || GetSelectedMacroIndex() < 0) return false;
    TakeDelayEdits();
    const int64_t delay =
        m_recording ? m_recording->Recorder().fixedDelay() : macros::MacroEventList::kDefaultFixedDelay;
    // The release is inserted only if the press was, at message + 1; for example, 513 is followed
    // by 514.
    if (m_events.insertMouseAction(message, sub, distance, delay) && click)
        m_events.insertMouseAction(message + 1, sub, distance, delay);
    WriteMacro();
    return true;
}

bool CMacroControlUI::ImportMacro(const std::filesystem::path& source) {
    // An empty path, such as one from a chooser with nothing chosen, imports nothing.
    if (!m_library || source.empty()) return false;
    const macros::MacroLibrary::Added added = m_library->importFile(source);
    if (added.result != macros::MacroResult::Done) return false;
    LoadMacroList(added.index);
    ShowSelectedMacro();
    return true;
}

bool CMacroControlUI::ExportMacro(const std::filesystem::path& destination) {
    const int index = GetSelectedMacroIndex();
    // Uses the macro's position in the list as shown.
    return m_library && index >= 0 && !destination.empty() &&
           m_library->exportFile(index, destination) == macros::MacroResult::Done;
}

macros::MacroResult CMacroControlUI::RenameMacro() {
    toolkit::CControlUI* edit = FindSubControl(kNameEdit);
    const int index = GetSelectedMacroIndex();
    // A missing edit, no selection or no library are all reported as NoSuchMacro.
    if (!edit || index < 0 || !m_library) return macros::MacroResult::NoSuchMacro;
    const macros::MacroResult result = m_library->rename(index, edit->GetText());
    if (result != macros::MacroResult::Done) return result;
    // The edit is cleared only on success, so a rejected name stays for correcting.
    edit->SetText({});
    LoadMacroList(index);
    return result;
}

bool CMacroControlUI::DeleteMacro(int index) {
    if (!m_library || m_library->remove(index) != macros::MacroResult::Done) return false;
    // After a delete, the first row is selected.
    LoadMacroList(0);
    ShowSelectedMacro();
    return true;
}

// ---- recording --------------------------------------------------------------

macros::RecordingStart CMacroControlUI::StartRecording(std::string_view controlName, CDeviceHook& hook) {
    const auto* fixed = dynamic_cast<const toolkit::COptionUI*>(FindSubControl("macro_check_time"));
    const std::optional<macros::RecordingTrigger> trigger =
        macros::recordingTrigger(controlName, fixed && fixed->IsSelected());
    // No trigger for this control is reported as AlreadyRecording.
    if (!trigger) return macros::RecordingStart::AlreadyRecording;
    if (!m_recording) {
        // Created once and reused. The panel owns it, so its callbacks capturing this cannot
        // outlive the panel.
        m_recording = std::make_unique<macros::MacroRecording>(m_events, hook);
        m_recording->onEventsChanged = [this] { ShowEvents(); };
        m_recording->onEnded = [this] { EndRecording(); };
    }
    TakeDelayEdits();
    // The stop button is made visible so the layout gives it a position, then hidden again until
    // the recording really starts. A failed start therefore leaves the lists usable.
    SetRecordingState(true);  // the stop button takes its place before its area is taken
    SetStopButtonArea();
    SetRecordingState(false);
    const toolkit::CControlUI* delayEdit = FindSubControl(kFixedDelayEdit);
    const macros::RecordingStart start =
        m_recording->Start(*trigger, GetSelectedMacroIndex() >= 0, delayEdit ? delayEdit->GetText() : std::string());
    // Only NoMacroSelected is said on the panel; other failures return silently.
    if (start == macros::RecordingStart::NoMacroSelected) SayOnPanel(macros::MacroRecording::kNoMacroTextId);
    if (start != macros::RecordingStart::Started) return start;
    SayOnPanel(macros::MacroRecording::kFocusTextId);
    // The lists are locked only once the recording has started.
    SetRecordingState(true);
    return start;
}

void CMacroControlUI::StopRecording() {
    if (!IsRecording()) return;
    m_recording->Stop();
    EndRecording();
}

void CMacroControlUI::EndRecording() {
    SetRecordingState(false);
    SaveMacro();
    // Called after saving; MacroCommands sets this to unlock the window.
    if (m_onRecordingEnded) m_onRecordingEnded();
}

// The click that ends a recording is not recorded.
void CMacroControlUI::SetStopButtonArea() {
    toolkit::CControlUI* stop = FindSubControl("macro_btn_stopredio");
    toolkit::CPaintManagerUI* manager = GetManager();
    if (!stop || !manager || !manager->GetHost() || !m_recording) return;
    // The layout is refreshed so the button's position is current. The area is converted to screen
    // coordinates for the recorder.
    manager->Layout();
    const toolkit::Rect pos = stop->GetPos();
    const toolkit::Point topLeft = manager->GetHost()->ClientToScreen({pos.left, pos.top});
    const toolkit::Point bottomRight = manager->GetHost()->ClientToScreen({pos.right, pos.bottom});
    m_recording->Recorder().setStopButtonArea({topLeft.x, topLeft.y, bottomRight.x, bottomRight.y});
}

void CMacroControlUI::SetRecordingState(bool recording) {
    // Both lists ignore the mouse while recording, and the start and stop buttons swap visibility.
    if (toolkit::CControlUI* names = FindSubControl(kNameList)) names->SetMouseEnabled(!recording);
    if (toolkit::CControlUI* events = FindSubControl(kActionList)) events->SetMouseEnabled(!recording);
    if (toolkit::CControlUI* start = FindSubControl("macro_btn_starredio")) start->SetVisible(!recording);
    if (toolkit::CControlUI* stop = FindSubControl("macro_btn_stopredio")) stop->SetVisible(recording);
}

void CMacroControlUI::SayOnPanel(std::string_view textId) {
    if (toolkit::CControlUI* text = FindSubControl(kRecordText)) {
        text->SetText(std::string(textId));
        // Marked as a text identifier, so the message follows the language.
        text->SetTextId(true);
    }
}

}  // namespace viremo::ui
