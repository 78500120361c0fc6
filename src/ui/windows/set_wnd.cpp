/*
 * Runs the settings window, which covers the language choice, two desktop switches and the update
 * list. When the window initialises, every product is listed and an UpdateCheckRunner starts. The
 * runner's callbacks run on the check thread; they queue CheckReports under m_reportsLock and post
 * kMsgCheckReport, and HandleMessage drains these on the window's thread into the rows and the
 * status line. After the check the user picks rows to update. An outside updater's progress
 * messages then move the row being updated to done or failed, and while those messages keep
 * coming, close requests are refused.
 */
#include "ui/windows/set_wnd.h"

#include <algorithm>
#include <array>

#include "platform/folders.h"
#include "platform/log.h"
#include "platform/session_autostart.h"
#include "toolkit/check_box.h"
#include "toolkit/combo.h"
#include "toolkit/dialog_builder.h"
#include "toolkit/language.h"
#include "toolkit/list.h"
#include "toolkit/list_label_element.h"
#include "toolkit/tab_layout.h"
#include "toolkit/text_util.h"
#include "ui/main_window/program_messages.h"
#include "ui/main_window/window_chrome.h"
#include "ui/skin/localisation_config.h"
#include "ui/skin/skin_window.h"
#include "ui/windows/update_info_list_item.h"
#include "update/update_check_runner.h"
#include "update/update_time.h"

namespace viremo::ui {

using update::WindowStatus;

namespace {

// The check thread's results are waiting in the window.
constexpr unsigned kMsgCheckReport = toolkit::kMsgUser + 0x700;

// SetDpi replaces any value not listed here with 96.
constexpr std::array kAcceptedDpi = {48, 72, 96, 120, 144, 168, 192};
// The unscaled size that the window grows to when "set_in_update_wnd_btn" is clicked; it is scaled
// through m_pm.ScaleValue.
constexpr toolkit::Size kFullSize = {630, 564};

constexpr std::string_view kSessionStartCheck = "session_start_check";
constexpr std::string_view kSdkServerCheck = "sdk_server_check";

// The updater's reports (wParam of the update-progress message).
constexpr std::uintptr_t kUpdaterFinished = 1;
// kUpdaterFailed and kUpdaterFailedToo are handled alike: both mark the row failed.
constexpr std::uintptr_t kUpdaterFailed = 2;
constexpr std::uintptr_t kUpdaterFailedToo = 3;
// With this report, lParam carries the percent, which is clamped to 0 to 100.
constexpr std::uintptr_t kUpdaterProgress = 4;

// The status line's text by window status; "up to date" adds the date.
constexpr std::array<std::string_view, 5> kStatusTexts = {
    "GetUpdateInfoText", "HaveUpdateInfoText", "NoUpdateInfoText", "ISUpdateINGText", "UpdateIsLastText",
};

// States in which an item is not being worked on.
bool IsSettled(int status) {
    using namespace item_status;
    // Any other status, kUnchecked included, counts as unsettled and can make IsUpdaterAtWork hold
    // the window open.
    return status == kUpToDate || status == kNewerVersion || status == kNewerVersionToo || status == kFailed;
}

bool IsBeingUpdated(int status) {
    // This range test relies on the statuses from kWaitingForDownload to kInstalling being
    // consecutive values.
    return status >= item_status::kWaitingForDownload && status <= item_status::kInstalling;
}

}  // namespace

CSetWnd::Files CSetWnd::DefaultFiles() {
    // The language list comes from the default data folder, and the update time file comes from
    // the update module.
    return {folders::defaultData() / "Language.config", update::updateTimeFile()};
}

// The session-start switch is the only one given functions here. Its clock and queue are passed on
// to the base window.
CSetWnd::CSetWnd(update::ServiceSettings service, Files files, const Clock& clock)
    : CWindowWnd(toolkit::UiQueue(), clock),
      m_service(std::move(service)),
      m_files(std::move(files)),
      m_clock(clock),
      m_sessionStart{[] { return autostart::isOn(); },
                     [](bool on) {
                         // turn reads the state back after applying it, so the checkbox can show
                         // what actually took effect rather than what was asked for.
                         autostart::turn(on);
                         return autostart::isOn();
                     },
                     {}} {}

// The runner's callbacks capture this, so the runner is stopped before the members they touch are
// destroyed.
CSetWnd::~CSetWnd() { StopWorkers(); }

bool CSetWnd::Build(toolkit::CWindowWnd* owner) {
    if (!BuildSkinWindow(*this, kSkin, owner, toolkit::Language().Translate(kTitleText), *this)) return false;
    // The stored DPI is reapplied now that the controls exist; a value not in kAcceptedDpi becomes
    // 96 here.
    SetDpi(m_dpi);
    return true;
}

void CSetWnd::SetDpi(int dpi) {
    // For example, 110 is not listed, so it is logged and 96 is used instead.
    if (std::find(kAcceptedDpi.begin(), kAcceptedDpi.end(), dpi) == kAcceptedDpi.end()) {
        log::line("SET_WND DPI SET ERROR");
        dpi = 96;
    }
    m_dpi = dpi;
    ApplyDpi(dpi);
}

// The main window receives the language-change and up-to-date messages. With kNoWindow, neither is
// posted.
void CSetWnd::SetOwnerInfo(toolkit::WindowHandle mainWindow, int languageId) {
    m_mainWindow = mainWindow;
    m_languageId = languageId;
}

void CSetWnd::SetProducts(std::vector<update::ProductEntry> products) { m_products = std::move(products); }

// Returns 0 when the list is missing or is not a container.
int CSetWnd::ItemCount() const {
    auto* list = m_pm.FindControl("device_update_list_info");
    auto* container = dynamic_cast<toolkit::CContainerUI*>(list);
    return container ? container->GetCount() : 0;
}

// Returns null when the list is missing or the entry at index is not an update row.
CUpdateInfoListItemUI* CSetWnd::Item(int index) const {
    auto* list = dynamic_cast<toolkit::CContainerUI*>(m_pm.FindControl("device_update_list_info"));
    return list ? dynamic_cast<CUpdateInfoListItemUI*>(list->GetItemAt(index)) : nullptr;
}

// ---- start-up and the check -----------------------------------------------

void CSetWnd::WindowInit() {
    FillLanguages();
    ShowDesktopSwitches();
    // The date is read before the check rewrites the file; FinishCheck reads it again afterwards.
    m_lastCheckDate = update::lastCheckDate(m_files.updateTime, m_clock);
    StartCheck();
}

void CSetWnd::FillLanguages() {
    auto* combo = dynamic_cast<toolkit::CComboUI*>(m_pm.FindControl("Language_combox_info"));
    const auto languages = ReadLanguageConfig(m_files.languageConfig);
    // Nothing is listed when either the combo or the language config is missing.
    if (!combo || !languages) return;
    for (const LanguageEntry& language : *languages) {
        auto label = std::make_unique<toolkit::CListLabelElementUI>();
        label->SetTextId(true);
        label->SetText(language.textId);
        combo->Add(std::move(label));
    }
    // m_languageId, given through SetOwnerInfo, is used as an index into the entries just added.
    combo->SelectItem(m_languageId, false, false);
}

void CSetWnd::ShowDesktopSwitches() {
    ShowDesktopSwitch(kSessionStartCheck, {}, m_sessionStart);
    ShowDesktopSwitch(kSdkServerCheck, "sdk_server_address", m_sdkServer);
}

void CSetWnd::ShowDesktopSwitch(std::string_view name, std::string_view noteName, const DesktopSwitch& desktopSwitch) {
    // A switch missing either function is hidden, and its check is left alone.
    const bool shown = desktopSwitch.isOn && desktopSwitch.turn;
    if (auto* check = dynamic_cast<toolkit::CCheckBoxUI*>(m_pm.FindControl(name))) {
        check->SetVisible(shown);
        if (shown) check->SetCheck(desktopSwitch.isOn(), false);
    }
    // An empty noteName means the switch has no note control, as with session start.
    if (auto* note = noteName.empty() ? nullptr : m_pm.FindControl(noteName)) {
        note->SetText(desktopSwitch.note);
        note->SetVisible(shown);
    }
}

void CSetWnd::OnDesktopSwitch(const std::string& name) {
    // Any name other than session start is taken as the SDK server switch; Notify only passes
    // these two names.
    DesktopSwitch& desktopSwitch = name == kSessionStartCheck ? m_sessionStart : m_sdkServer;
    auto* check = dynamic_cast<toolkit::CCheckBoxUI*>(m_pm.FindControl(name));
    if (!check || !desktopSwitch.turn) return;
    const bool wanted = check->GetCheck();
    // If the real state differs from the one asked for, the checkbox is put back. For example, a
    // check that turn answers with false is unchecked again.
    const bool state = desktopSwitch.turn(wanted);
    if (state != wanted) check->SetCheck(state, false);
}

// Every product is listed at once as it stands; the check then fills in the
// answers one by one.
void CSetWnd::StartCheck() {
    ShowStatus(WindowStatus::Checking);
    auto* list = dynamic_cast<toolkit::CContainerUI*>(m_pm.FindControl("device_update_list_info"));
    if (!list) return;
    for (const update::ProductEntry& product : m_products) {
        toolkit::CDialogBuilder builder;
        // If a row cannot be built, listing stops and no runner is started. The status then stays
        // at Checking.
        auto built = builder.Create(CUpdateInfoListItemUI::kSkin, nullptr, &m_pm);
        if (!dynamic_cast<CUpdateInfoListItemUI*>(built.get())) {
            log::line("setwnd: the update list item cannot be built");
            return;
        }
        list->Add(std::move(built));
        // Row i, m_results[i] and m_products[i] describe the same product. Reports from the runner
        // and ShowProduct rely on this, since they address rows by that index.
        m_results.push_back(update::unansweredInfo(product));
        m_results.back().outcome = update::CheckOutcome::NoAnswer;  // not yet
        m_results.back().localFile = update::localFileName(m_results.back().name).string();
        ShowProduct(m_results.size() - 1, m_results.back());
    }
    // The thread reaches the window only through its queue and handle, and
    // is joined before the window goes.
    const toolkit::WindowHandle self = GetHWND();
    // The callbacks run on the check thread and only queue reports. A product report carries its
    // index, and a status report carries none; TakeReports tells them apart by that.
    m_runner = std::make_unique<update::UpdateCheckRunner>(
        m_service, m_products,
        update::UpdateCheckRunner::Callbacks{
            [this, self](size_t index, const update::UpdateInfo& info) { Report(self, {index, info}); },
            [this, self](WindowStatus status) { Report(self, {std::nullopt, {}, status}); }},
        m_files.updateTime, m_clock);
}

// On the check thread.
void CSetWnd::Report(toolkit::WindowHandle self, CheckReport report) {
    {
        const std::lock_guard lock(m_reportsLock);
        m_reports.push_back(std::move(report));
    }
    // One message is posted for each report. Since TakeReports drains the whole queue, a later
    // message may find the queue empty, which does nothing.
    GetQueue().Post(self, {kMsgCheckReport, 0, 0});
}

void CSetWnd::TakeReports() {
    std::vector<CheckReport> reports;
    {
        const std::lock_guard lock(m_reportsLock);
        // Swapping under the lock lets the rows be updated without holding it, so the check thread
        // can keep queueing meanwhile.
        reports.swap(m_reports);
    }
    for (const CheckReport& report : reports) {
        if (report.index) ShowProduct(*report.index, report.info);
        else FinishCheck(report.status);
    }
}

void CSetWnd::ShowProduct(size_t index, const update::UpdateInfo& info) {
    CUpdateInfoListItemUI* item = Item(static_cast<int>(index));
    // An index beyond the rows or beyond m_results is ignored.
    if (!item || index >= m_results.size()) return;
    m_results[index] = info;
    item->SetProductName(info.name);
    item->SetInstalledVersion(info.currentVersionText);
    // No new version is shown when the answer is that there is no newer version.
    item->SetNewVersion(info.status == update::kStatusNoNewerVersion ? std::string() : info.newVersionText);
    item->SetStatus(info.status);
    if (update::failed(info)) item->ShowUnanswered();
    item->SetUserData(info.path);
    // Every row stays unchecked until FinishCheck decides which rows to offer.
    item->SetChecked(false);
}

void CSetWnd::FinishCheck(WindowStatus status) {
    // The runner is stopped as soon as the final status arrives.
    StopWorkers();
    for (int i = 0; i < ItemCount(); ++i) {
        CUpdateInfoListItemUI* item = Item(i);
        // A row is offered when its status is neither up to date nor unchecked, so a failed row is
        // offered too.
        const bool newer = item->GetStatus() != item_status::kUpToDate && item->GetStatus() != item_status::kUnchecked;
        item->SetChecked(newer);
        item->SetCheckEnabled(newer);
        // The update button is shown when at least one row is offered; it is never hidden here.
        if (newer) ShowUpdateButton(true);
    }
    // The check has just stored today's date when it reached the service.
    m_lastCheckDate = update::lastCheckDate(m_files.updateTime, m_clock);
    ShowStatus(status);
}

// ---- the status line --------------------------------------------------------

void CSetWnd::ShowStatus(WindowStatus status) {
    m_status = status;
    const bool checking = status == WindowStatus::Checking;
    if (auto* ring = m_pm.FindControl("update_status_ring")) ring->SetVisible(checking);
    if (auto* image = m_pm.FindControl("update_status_image")) image->SetVisible(!checking);
    // The status indexes kStatusTexts directly, so WindowStatus values must run from 0 to 4 in the
    // order of these ids.
    const std::string_view textId = kStatusTexts[static_cast<size_t>(status)];
    if (auto* text = m_pm.FindControl("Update_Status_text")) {
        const bool upToDate = status == WindowStatus::UpToDate;
        text->SetTextId(!upToDate);
        // The up-to-date text is translated here, with the date appended, and shown as it is.
        // Every other status passes its id for the control to translate. This is why a language
        // change shows only UpToDate again.
        text->SetText(upToDate ? toolkit::Language().Translate(textId) + m_lastCheckDate : std::string(textId));
    }
    if (status == WindowStatus::UpToDate && m_mainWindow != toolkit::kNoWindow)
        GetQueue().Post(m_mainWindow, {kMsgSettingsUpToDate, 0, 0});
}

// ---- closing ------------------------------------------------------------------

bool CSetWnd::RequestClose() {
    // A close is refused while an updater is still reporting. The refusal is logged, and the
    // caller gets false.
    if (IsUpdaterAtWork()) {
        log::line("setwnd: an update is in progress; the window stays open");
        return false;
    }
    ForceClose();
    return true;
}

// Closes without the updater check and stops the runner first.
void CSetWnd::ForceClose() {
    StopWorkers();
    Close(0);
}

// An item in the middle of an update holds the window only while its
// updater keeps reporting; nothing in this program updates by itself.
bool CSetWnd::IsUpdaterAtWork() const {
    // No report ever, or a last report older than kUpdaterSilence, means nothing is at work, so a
    // silent updater cannot hold the window forever.
    if (!m_lastUpdaterReport || m_clock.now() - *m_lastUpdaterReport >= kUpdaterSilence) return false;
    for (int i = 0; i < ItemCount(); ++i)
        if (!IsSettled(Item(i)->GetStatus())) return true;
    return false;
}

void CSetWnd::StopWorkers() {
    if (!m_runner) return;
    m_runner.reset();  // the exchange in progress ends within 100 ms
    log::line("所有对象处于激发状态");
}

// ---- notifications ------------------------------------------------------------

void CSetWnd::Notify(toolkit::TNotifyUI& msg) {
    // Window init is handled before the sender's name is read.
    if (msg.sType == toolkit::notify::kWindowInit) {
        WindowInit();
        return;
    }
    // A notification without a sender gets an empty name, which matches no branch.
    const std::string name = msg.pSender ? msg.pSender->GetName() : std::string();
    if (msg.sType == toolkit::notify::kClick) OnClick(name);
    else if (msg.sType == toolkit::notify::kSelectChanged && name == "check_name_select") OnCheckChanged();
    else if (msg.sType == toolkit::notify::kSelectChanged && (name == kSessionStartCheck || name == kSdkServerCheck))
        OnDesktopSwitch(name);
    else if (msg.sType == toolkit::notify::kItemSelect && name == "Language_combox_info") OnLanguageSelected();
}

void CSetWnd::OnClick(const std::string& name) {
    using toolkit::EqualsNoCase;
    // Both buttons go through RequestClose, so they too are refused during an update.
    if (name == "closebtn" || name == "laterbtn") {
        RequestClose();
    } else if (name == "minbtn") {
        WindowChrome().Minimize(*this);
    } else if (name == "restorebtn") {
        WindowChrome().Restore(*this);
    } else if (EqualsNoCase(name, "set_in_update_wnd_btn")) {
        if (auto* tip = m_pm.FindControl("update_tishi_layout")) tip->SetVisible(false);
        if (GetHost()) {
            const toolkit::Rect bounds = GetHost()->GetBounds();
            // The window keeps its top-left corner and grows to kFullSize at the window's scale.
            SetBounds({bounds.left, bounds.top, bounds.left + m_pm.ScaleValue(kFullSize.cx),
                       bounds.top + m_pm.ScaleValue(kFullSize.cy)});
        }
    } else if (EqualsNoCase(name, "update_fw_and_ap")) {
        // Page 1 of the tab layout is where updates are chosen.
        if (auto* pages = dynamic_cast<toolkit::CTabLayoutUI*>(m_pm.FindControl("get_update_tab_layout")))
            pages->SelectItem(1);
    } else if (EqualsNoCase(name, "update_OK_btn")) {
        OnChooseUpdates();
    }
}

// The products checked go to "waiting for download"; the others can no
// longer be chosen.
void CSetWnd::OnChooseUpdates() {
    for (int i = 0; i < ItemCount(); ++i) {
        CUpdateInfoListItemUI* item = Item(i);
        const int status = item->GetStatus();
        // Only rows that have a newer version are touched.
        if (status != item_status::kNewerVersion && status != item_status::kNewerVersionToo) continue;
        if (item->IsChecked()) item->SetStatus(item_status::kWaitingForDownload);
        else item->SetCheckEnabled(false);
    }
    // The button is disabled so the choice is made only once, and the view goes back to page 0.
    if (auto* button = m_pm.FindControl("update_fw_and_ap")) button->SetEnabled(false);
    if (auto* pages = dynamic_cast<toolkit::CTabLayoutUI*>(m_pm.FindControl("get_update_tab_layout")))
        pages->SelectItem(0);
}

void CSetWnd::OnCheckChanged() {
    bool anyChecked = false;
    // The result is recomputed from every row rather than from the row that changed.
    for (int i = 0; i < ItemCount(); ++i) anyChecked = anyChecked || Item(i)->IsChecked();
    ShowUpdateButton(anyChecked);
}

void CSetWnd::ShowUpdateButton(bool shown) {
    if (auto* button = m_pm.FindControl("update_fw_and_ap")) {
        button->SetEnabled(shown);
        button->SetVisible(shown);
    }
}

void CSetWnd::OnLanguageSelected() {
    auto* combo = dynamic_cast<toolkit::CComboUI*>(m_pm.FindControl("Language_combox_info"));
    // Without a main window nothing happens, and m_languageId is not changed either.
    if (!combo || m_mainWindow == toolkit::kNoWindow) return;
    m_languageId = combo->GetCurSel();
    // The new combo index travels in wParam.
    GetQueue().Post(m_mainWindow, {kMsgLanguageChanged, static_cast<std::uintptr_t>(m_languageId), 0});
}

// ---- messages -------------------------------------------------------------------

std::intptr_t CSetWnd::HandleMessage(toolkit::Message& msg) {
    if (msg.id == toolkit::kMsgClose) {
        // Returning 0 without calling the base keeps the window open when RequestClose refuses.
        RequestClose();
        return 0;
    }
    if (msg.id == kMsgCheckReport) {
        TakeReports();
        return 0;
    }
    if (msg.id == kMsgLanguageChanged) {
        SetTitle(toolkit::Language().Translate(kTitleText));
        // Only the up-to-date text was translated by this window itself, so only that status is
        // shown again.
        if (m_status == WindowStatus::UpToDate) ShowStatus(m_status);
        m_pm.NeedUpdate();
        m_pm.Invalidate();
        return 0;
    }
    // Reports from the outside updater come as this registered message, with what it reports in
    // wParam and the percent in lParam.
    if (msg.id == Registered().updateProgress) {
        OnUpdaterReport(msg.wParam, msg.lParam);
        return 0;
    }
    return CWindowWnd::HandleMessage(msg);
}

// An outside updater's report about the item it is updating: the first
// item in the middle of an update.
void CSetWnd::OnUpdaterReport(std::uintptr_t what, std::intptr_t percent) {
    // The time is recorded even when no row matches; IsUpdaterAtWork also needs an unsettled row
    // before it holds the window.
    m_lastUpdaterReport = m_clock.now();
    CUpdateInfoListItemUI* item = ItemBeingUpdated();
    if (!item) return;
    if (what == kUpdaterFinished) {
        // The new version becomes the installed one, and the row is unchecked before the remaining
        // rows are looked at.
        item->SetInstalledVersion(item->GetNewVersion());
        item->SetNewVersion({});
        item->SetStatus(item_status::kUpToDate);
        item->SetChecked(false);
        AfterUpdateFinished();
    } else if (what == kUpdaterFailed || what == kUpdaterFailedToo) {
        item->SetStatus(item_status::kFailed);
    } else if (what == kUpdaterProgress) {
        item->SetStatus(item_status::kDownloading);
        // For example, 150 is shown as 100 and -5 as 0.
        item->SetProgress(static_cast<int>(std::clamp<std::intptr_t>(percent, 0, 100)));
    }
}

CUpdateInfoListItemUI* CSetWnd::ItemBeingUpdated() const {
    for (int i = 0; i < ItemCount(); ++i)
        if (IsBeingUpdated(Item(i)->GetStatus())) return Item(i);
    return nullptr;
}

// When nothing chosen is left to update, what still has a newer version can
// be chosen again.
void CSetWnd::AfterUpdateFinished() {
    for (int i = 0; i < ItemCount(); ++i)
        if (Item(i)->IsChecked() && Item(i)->GetStatus() != item_status::kUpToDate) return;
    bool newerLeft = false;
    for (int i = 0; i < ItemCount(); ++i) {
        if (Item(i)->GetStatus() == item_status::kUpToDate) continue;
        // Every row that is not up to date can be chosen again, failed rows included.
        Item(i)->SetCheckEnabled(true);
        newerLeft = true;
    }
    // Showing UpToDate also tells the main window, through ShowStatus.
    ShowStatus(newerLeft ? WindowStatus::UpdatesAvailable : WindowStatus::UpToDate);
}

}  // namespace viremo::ui
