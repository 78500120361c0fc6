/*
 * Shows and edits the recoil pattern of one gun and one bullet at a time, reading and writing each
 * through a RecoilStore built afresh from the two folders on every call. The selection state is
 * just m_gun and m_bullet. SelectGun and SelectBullet set the option groups, and ShowBullet copies
 * the stored bullet into the checks and editors, which SaveBullet later reads back. Notify sends
 * the panel's own notifications to these methods, and each store operation reports through the
 * status line, which holds a text identifier.
 */
#include "ui/panels/shoot_control.h"

#include <string>

#include "macros/text.h"
#include "platform/json_file.h"
#include "toolkit/dialog_builder.h"
#include "toolkit/edit.h"
#include "toolkit/option.h"
#include "toolkit/paint_manager.h"
#include "toolkit/tab_layout.h"
#include "ui/panels/control_family.h"

namespace viremo::ui {
namespace {

constexpr std::string_view kGunPrefix = "shoot_gun_op_";
constexpr std::string_view kBulletPrefix = "bullet_op_";
constexpr std::string_view kGunPages = "shoot_image_display_switch";
constexpr std::string_view kBulletIndex = "bullet_select_index";
constexpr std::string_view kPrevious = "bullet_selected_prev";
constexpr std::string_view kNext = "bullet_selected_next";
constexpr std::string_view kHorizontalCheck = "bullet_x_check";
constexpr std::string_view kVerticalCheck = "bullet_y_check";
constexpr std::string_view kHorizontalEdit = "bullet_x_eidt";
constexpr std::string_view kVerticalEdit = "bullet_y_eidt";
constexpr std::string_view kDelayEdit = "bullet_delay_eidt";
constexpr std::string_view kStatus = "shoot_status_text";

// Each direction switch has a partner in its group for the other
// direction, so that both directions are named and neither label changes.
constexpr std::string_view kRightwardOption = "bullet_x_right";
constexpr std::string_view kDownwardOption = "bullet_y_down";

constexpr std::string_view kImportBad = "shoot_import_bad_text";
constexpr std::string_view kImportFailed = "shoot_import_failed_text";
constexpr std::string_view kExportFailed = "shoot_export_failed_text";
constexpr std::string_view kResetFailed = "shoot_reset_failed_text";
constexpr std::string_view kSaveFailed = "shoot_save_failed_text";
constexpr std::string_view kWritten = "shoot_written_text";

// Builds a control name from a family prefix; for example, numbered(kGunPrefix, 2) gives
// "shoot_gun_op_2".
std::string numbered(std::string_view prefix, int n) { return std::string(prefix) + std::to_string(n); }

// A file the panel can show: a JSON object whose "Events" is an array of
// events the mouse can play.
bool isRecoilDocument(const json::Document& document) {
    // The file is rejected if it is missing or unreadable, if its root has no "Events" array, or
    // if macros::recoilFileProblem finds a problem.
    return document.state == json::FileState::Read && json::arrayMember(document.root, "Events") != nullptr &&
           !macros::recoilFileProblem(document.root);
}

}  // namespace

CShootControlUI::CShootControlUI() = default;

bool CShootControlUI::BuildLayout(toolkit::CPaintManagerUI* manager) {
    toolkit::CDialogBuilder builder;
    auto content = builder.Create(kLayout, nullptr, manager);
    // Returns false both when the builder returns nothing and when Add refuses the content.
    return content && Add(std::move(content));
}

void CShootControlUI::SetShootFolder(std::filesystem::path folder) { m_folder = std::move(folder); }

void CShootControlUI::SetFactoryShootFolder(std::filesystem::path folder) { m_factoryFolder = std::move(folder); }

bool CShootControlUI::InitShootFiles() {
    // The status is set only on failure, so a success leaves whatever the line already showed.
    const bool complete = Store().initialise();
    if (!complete) SetStatus(kResetFailed);
    return complete;
}

std::string CShootControlUI::CurrentGunName() const {
    const toolkit::COptionUI* option = Option(numbered(kGunPrefix, m_gun));
    // Returns empty when the option is missing; RecoilCommands::OnExport passes this name on to
    // the file chooser.
    return option ? option->GetDisplayText() : std::string();
}

void CShootControlUI::SelectGun(int gun) {
    // Every option is cleared first, quietly, as ShowSettings does with its false argument, so
    // that only the chosen one stays selected.
    for (int n = 0; n < macros::RecoilStore::kGuns; ++n)
        if (auto* option = Option(numbered(kGunPrefix, n))) option->Selected(false, false);
    // The number is clamped into 0 to kGuns-1, so SelectGun(-3) picks gun 0; the tab layout then
    // shows that gun's page.
    m_gun = static_cast<int>(macros::clampTo(gun, 0, macros::RecoilStore::kGuns - 1));
    if (auto* option = Option(numbered(kGunPrefix, m_gun))) option->Selected(true, false);
    if (auto* pages = dynamic_cast<toolkit::CTabLayoutUI*>(Find(kGunPages))) pages->SelectItem(m_gun, false);
}

void CShootControlUI::SelectBullet(int bullet) {
    for (int n = 0; n < macros::RecoilStore::kBullets; ++n)
        if (auto* option = Option(numbered(kBulletPrefix, n))) option->Selected(false, false);
    // Clamping keeps Previous at bullet 0 and Next at the last bullet where they are, and turns
    // the initial m_bullet of -1 into 0.
    m_bullet = static_cast<int>(macros::clampTo(bullet, 0, macros::RecoilStore::kBullets - 1));
    if (auto* option = Option(numbered(kBulletPrefix, m_bullet))) option->Selected(true, false);
    // The index label counts from 1, so bullet 0 shows "1".
    if (auto* index = Find(kBulletIndex)) index->SetText(std::to_string(m_bullet + 1));
    ShowCurrentBullet();
}

void CShootControlUI::ShowBullet(int gun, int bullet) {
    // The direction checks are set from the stored values before their partner options are synced
    // from them.
    const macros::Bullet values = Store().showBullet(gun, bullet);
    if (auto* check = Option(kHorizontalCheck)) check->Selected(values.leftward, false);
    if (auto* check = Option(kVerticalCheck)) check->Selected(values.upward, false);
    ShowHorizontalDirection();
    ShowVerticalDirection();
    if (auto* edit = Edit(kHorizontalEdit)) edit->SetText(std::to_string(values.horizontal));
    if (auto* edit = Edit(kVerticalEdit)) edit->SetText(std::to_string(values.vertical));
    if (auto* edit = Edit(kDelayEdit)) edit->SetText(std::to_string(values.delay));
}

bool CShootControlUI::SaveBullet(int gun, int bullet) {
    auto* horizontal = Edit(kHorizontalEdit);
    auto* vertical = Edit(kVerticalEdit);
    auto* delay = Edit(kDelayEdit);
    auto* leftward = Option(kHorizontalCheck);
    auto* upward = Option(kVerticalCheck);
    // If any control is missing, the method returns without touching the store or the status line.
    if (!horizontal || !vertical || !delay || !leftward || !upward) return false;
    // Editor text is parsed with macros::readDecimal, in the same field order ShowBullet fills:
    // leftward, horizontal, upward, vertical, delay.
    const macros::Bullet values{leftward->IsSelected(), macros::readDecimal(horizontal->GetText()),
                                upward->IsSelected(), macros::readDecimal(vertical->GetText()),
                                macros::readDecimal(delay->GetText())};
    const bool saved = Store().saveBullet(gun, bullet, values);
    // An empty identifier clears the status line after a successful save.
    SetStatus(saved ? std::string_view{} : kSaveFailed);
    return saved;
}

void CShootControlUI::ShowDirection(toolkit::COptionUI* check, std::string_view partnerName) {
    auto* partner = Option(partnerName);
    // The partner always shows the opposite of the check; for example, a cleared leftward check
    // selects the rightward option.
    if (check && partner) partner->Selected(!check->IsSelected(), false);
}

void CShootControlUI::ShowHorizontalDirection() { ShowDirection(Option(kHorizontalCheck), kRightwardOption); }

void CShootControlUI::ShowVerticalDirection() { ShowDirection(Option(kVerticalCheck), kDownwardOption); }

bool CShootControlUI::ResetGun(int gun) {
    const bool reset = Store().resetGun(gun);
    SetStatus(reset ? std::string_view{} : kResetFailed);
    // The current bullet is redisplayed whether or not the reset worked, so the editors match the
    // store.
    SelectBullet(m_bullet);
    return reset;
}

bool CShootControlUI::ImportGun(const std::filesystem::path& source) {
    if (source.empty()) return false;
    const json::Document document = json::readDocument(source);
    // The file is checked before the store sees it, so a rejected file leaves the gun unchanged.
    // An absent file is reported as a failure, and any other rejected file as bad.
    if (!isRecoilDocument(document)) {
        SetStatus(document.state == json::FileState::Absent ? kImportFailed : kImportBad);
        return false;
    }
    const bool imported = Store().importGun(m_gun, source);
    SetStatus(imported ? std::string_view{} : kImportFailed);
    // Reloads the shown bullet from the imported data.
    SelectBullet(m_bullet);
    return imported;
}

bool CShootControlUI::ExportGun(const std::filesystem::path& destination) {
    if (destination.empty()) return false;
    const bool exported = Store().exportGun(m_gun, destination);
    SetStatus(exported ? std::string_view{} : kExportFailed);
    return exported;
}

void CShootControlUI::ShowWriteResult(bool written) { SetStatus(written ? kWritten : std::string_view{}); }

bool CShootControlUI::Notify(toolkit::TNotifyUI& msg) {
    if (!msg.pSender) return false;
    const std::string& name = msg.pSender->GetName();
    const bool selected = msg.sType == toolkit::notify::kSelectChanged;
    // A direction is kept with the bullet's next edit or save.
    if (selected && (name == kHorizontalCheck || name == kVerticalCheck || name == kRightwardOption ||
                     name == kDownwardOption))
        return true;
    // Leaving any of the three editors saves the whole bullet, directions included.
    if (msg.sType == toolkit::notify::kKillFocus && (name == kHorizontalEdit || name == kVerticalEdit || name == kDelayEdit)) {
        SaveCurrentBullet();
        return true;
    }
    if (msg.sType == toolkit::notify::kClick && (name == kPrevious || name == kNext)) {
        if (name == kPrevious) SelectPreviousBullet();
        else SelectNextBullet();
        return true;
    }
    auto* option = dynamic_cast<toolkit::COptionUI*>(msg.pSender);
    // Only the option that became selected is handled; the deselection of the previous option in
    // its group is ignored.
    if (!selected || !option || !option->IsSelected()) return false;
    if (const auto gun = familyNumber(name, kGunPrefix)) {
        SelectGun(*gun);
        // SelectGun does not redisplay the bullet itself, so the current bullet number is shown
        // for the new gun here.
        ShowCurrentBullet();
        return true;
    }
    if (const auto bullet = familyNumber(name, kBulletPrefix)) {
        SelectBullet(*bullet);
        return true;
    }
    return false;
}

std::string_view CShootControlUI::Status() const {
    const auto* status = Find(kStatus);
    return status ? std::string_view(status->GetText()) : std::string_view{};
}

void CShootControlUI::SetStatus(std::string_view textId) {
    auto* status = Find(kStatus);
    if (!status) return;
    status->SetText(std::string(textId));
    // The text is marked as an identifier, so the status line shows its translation.
    status->SetTextId(true);
}

toolkit::COptionUI* CShootControlUI::Option(std::string_view name) const {
    return dynamic_cast<toolkit::COptionUI*>(Find(name));
}

toolkit::CEditUI* CShootControlUI::Edit(std::string_view name) const {
    return dynamic_cast<toolkit::CEditUI*>(Find(name));
}

toolkit::CControlUI* CShootControlUI::Find(std::string_view name) const { return FindSubControl(name); }

}  // namespace viremo::ui
