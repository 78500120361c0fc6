/*
 * Drives a mouse over its command channel. It reads the button table and the active profile's
 * settings block, writes the settings block, key table, macro memory and recoil data, and runs the
 * mouse's lighting engine as a lighting client. Keys, DPI stages and system words are kept in
 * members and mirrored into profile_; every write reads from these members. WriteKeyAssignments
 * needs the button table that ReadButtonLayout (through ReadAllFromDevice) stores first. Input
 * reports update the active profile and stage and start the flash.
 */
#include "devices/mouse/mouse_device.h"

#include <algorithm>

#include "devices/device_tables.h"
#include "devices/key_table_writer.h"
#include "devices/lighting/light_frame.h"
#include "devices/protocol/result_code.h"
#include "devices/protocol/session.h"
#include "macros/macro_config.h"
#include "macros/macro_image.h"
#include "macros/recoil_store.h"
#include "platform/folders.h"
#include "platform/json_file.h"

namespace viremo::devices {

using namespace mouse;

namespace {

// System word 2: the wheel's lines in its low half, the report rate in the
// high one.
constexpr uint32_t kLowHalf = 0xFFFF;

}  // namespace

// The engine draws on random_ and the clock for its effects.
CVendrakeMouseDevice::CVendrakeMouseDevice(hid::Backend& backend, const Clock& clock)
    : CVendrakeUSBDevice(backend, clock),
      engine_(LitDevice::Mouse, clock, random_) {
    UseProfileBinding(binding_);
    // Lighting stays stopped until ReadAllFromDevice has read the mouse.
    SetLightingStarted(false);
    SetLightingEndLine("MS灯光线程设定退出");
    // Until the layout is read, no button maps to a key-table position.
    buttons_.fill(kNoButton);
}

CVendrakeMouseDevice::~CVendrakeMouseDevice() {
    // Input interfaces are closed before the lighting thread ends.
    inputs_.CloseAll();
    EndLighting();
}

// ---- Mode list and shown state -------------------------------------------

void CVendrakeMouseDevice::RefreshState() {
    // Drops the binding's held modes before the page is shown the current state.
    binding_.ForgetModes();
    ShowStateOnPage();
}

// ---- Profile -------------------------------------------------------------

void CVendrakeMouseDevice::LoadDefaultProfile() {
    // Loads the default profile, copies it into the members, saves it, then shows it.
    binding_.LoadDefault();
    TakeProfileState();
    profile_.Save();
    RefreshState();
}

// Copies the profile's keys, lighting, DPI stages, active stage and system words into the members
// the writes read from.
void CVendrakeMouseDevice::TakeProfileState() {
    keys_ = profile_.GetKeyList();
    ApplyLightingState();
    stages_ = profile_.GetDpiStages();
    activeStage_ = profile_.GetActiveDpiStage();
    systemWords_ = profile_.GetSystemStages();
}

// The second record is unused. The per-light and effect-step lists are copied under their locks,
// so the engine gets its own copies.
void CVendrakeMouseDevice::TakeLighting(const profiles::LightRecord& lighting, const profiles::LightRecord&) {
    std::vector<profiles::LightRecord> lightList;
    {
        std::lock_guard lock(PerLightListLock());
        lightList = profile_.GetLightList();
    }
    // The light config file is loaded outside either lock.
    profile_.LoadLightConfig(profile_.GetLightConfigPath());
    std::vector<profiles::LightEffectStep> steps;
    {
        std::lock_guard lock(StepListLock());
        steps = profile_.GetLightEffect();
    }
    engine_.ApplyLightingState(lighting, std::move(lightList), std::move(steps));
}

void CVendrakeMouseDevice::SetLightInfo(const profiles::LightRecord& lighting) {
    // The base class keeps the record first; the engine then draws from the same record.
    CVendrakeUSBDevice::SetLightInfo(lighting);
    engine_.SetLighting(lighting);
}

void CVendrakeMouseDevice::SetDpiStages(const std::vector<profiles::DpiStage>& stages) {
    stages_ = stages;
    profile_.SetDpiStages(stages);
}

void CVendrakeMouseDevice::SetActiveDpiStage(int stage) {
    // A stage outside 0 to kDpiStageCount minus 1 is ignored, leaving both the member and the
    // profile as they were.
    if (stage < 0 || stage >= kDpiStageCount) return;
    activeStage_ = stage;
    profile_.SetActiveDpiStage(stage);
}

void CVendrakeMouseDevice::SetReportRate(int index) {
    if (index < 0 || index > kHighestReportRate) return;
    // Keeps the wheel lines in the low 16 bits. For example, word 0x00000003 with index 2 becomes
    // 0x00020003.
    systemWords_[2] = (systemWords_[2] & kLowHalf) | uint32_t(index) << 16;
    profile_.SetSystemStages(systemWords_[0], systemWords_[1], systemWords_[2]);
}

void CVendrakeMouseDevice::SetPointerSettings(const mouse::PointerSettings& pointer) {
    systemWords_ = pointer.intoWords(systemWords_);
    profile_.SetSystemStages(systemWords_[0], systemWords_[1], systemWords_[2]);
}

void CVendrakeMouseDevice::SetKeyAssignment(int key, const profiles::KeyListEntry& assignment) {
    if (key < 0 || size_t(key) >= keys_.size()) return;
    keys_[size_t(key)] = assignment;
    profile_.SetKeyList(keys_);
}

// ---- Reading the mouse -----------------------------------------------------

int CVendrakeMouseDevice::IsReachableThroughReceiver() {
    // Returns 1 only when the channel is open, the mouse is on a receiver, and it answers online.
    return Channel().IsOpen() && IsOnReceiver() && Channel().QueryOnline() ? 1 : 0;
}

// The button layout must be read first, because later key writes place buttons into that table.
DeviceResult CVendrakeMouseDevice::ReadAllFromDevice() {
    if (!Channel().IsOpen()) return DeviceResult(kNotDone);
    if (!ReadButtonLayout()) return DeviceResult(kNotDone);
    // Without a bound profile the mouse keeps the state it holds.
    static_cast<void>(LoadProfile());
    RefreshState();
    SetLightingStarted(true);
    return DeviceResult(kSuccess);
}

// Everything is read inside one session, and the members change only once every read has
// succeeded. A failure keeps the previous table and map.
bool CVendrakeMouseDevice::ReadButtonLayout() {
    CommandChannel& channel = Channel();
    if (!channel.IsOpen() || !channel.QueryOnline()) return false;
    DeviceInfoBlock block{};
    std::vector<uint8_t> table;
    {
        Session session(channel);
        if (session.Begun() != kSuccess) return false;
        if (channel.ReadDeviceInfo(block) != kSuccess) return false;
        const DeviceInfo info = decodeDeviceInfo(block);
        if (!useKeyTableBlockSize(channel, info)) return false;
        // The key table's length is whatever the device info reports, after the block size has
        // been set from the same info.
        table.resize(info.KeyTableSize());
        if (!channel.QueryOnline() || channel.ReadKeyTable(table) != kSuccess) return false;
    }
    KeepDeviceInfo(block);
    buttonTable_ = std::move(table);
    buttons_ = buildButtonMap(buttonTable_);
    return true;
}

void CVendrakeMouseDevice::ReadSettingsFromDevice() {
    logFailure(ReadDeviceState(), "reading the mouse's state");
    RefreshState();
}

DeviceResult CVendrakeMouseDevice::ReadDeviceState() {
    CommandChannel& channel = Channel();
    // The sync flag is cleared before any read, even one that fails.
    channel.SetSyncFlag(0);
    if (!channel.IsOpen()) return DeviceResult(kNotDone);
    std::array<uint8_t, 1> active{};
    // First reads the active profile's number, then that profile's settings block.
    if (!channel.QueryOnline() || channel.ReadSettings(kActiveProfileAddress, active) != kSuccess)
        return DeviceResult(kNotDone);
    SettingsRead block{};
    if (!channel.QueryOnline() || channel.ReadSettings(settingsAddress(active[0]), block) != kSuccess)
        return DeviceResult(kNotDone);
    // The kept copy records which slot it came from, and its spare byte is cleared.
    block[block_at::kFirstArgument] = active[0];
    block[block_at::kSpare] = 0;
    lastBlock_ = block;
    activeProfile_ = active[0];

    // The lighting is decoded from the block using the kind's mode list and the current lighting
    // state. It then updates the held record, the engine and the saved profile.
    const profiles::LightRecord lighting = lightingOfBlock(block, Modes(), GetLightingState());
    KeepLightingRecord(lighting);
    engine_.SetLighting(lighting);
    // A stage byte out of range leaves the active stage unchanged.
    SetActiveDpiStage(block[block_at::kActiveStage]);
    profile_.SetLightInfo(lighting);
    profile_.Save();
    return DeviceResult(kSuccess);
}

size_t CVendrakeMouseDevice::MacroCapacity() const { return macros::macroCapacity(Info().macroUnits); }

// ---- Writing the mouse -----------------------------------------------------

DeviceResult CVendrakeMouseDevice::WriteSettingsRecord(int profile, int value) {
    // The slot must fit a byte. The value is cut to its low byte and sent with a third byte of 1.
    if (profile < 0 || profile > 255) return DeviceResult(kNotDone);
    return WriteSettingsBlock(uint8_t(profile), uint8_t(value), 1);
}

// Builds a whole settings block from the members rather than from the mouse.
DeviceResult CVendrakeMouseDevice::WriteSettingsBlock(uint8_t slot, uint8_t first, uint8_t third) {
    SettingsSource source;
    source.lighting = GetLightingState();
    source.stages = stages_;
    source.activeStage = activeStage_;
    source.reportRate = GetReportRate();
    source.corrections = profile_.GetCorrectList();
    // The highest DPI level is sent as 0 when the DPI scale is unknown.
    source.highestLevel = Scale().IsKnown() ? Info().highestDpiLevel : 0;
    source.first = first;
    source.third = third;

    CommandChannel& channel = Channel();
    if (!channel.IsOpen() || !channel.QueryOnline()) return DeviceResult(kNotDone);
    // The screen size has to be known before anything is written; without it nothing is sent.
    const std::optional<ScreenSize> screen = ScreenSizeFor(slot);
    if (!screen) return DeviceResult(kNotDone);
    source.screen = *screen;
    const SettingsBlock block = buildSettingsBlock(source, Modes());
    Session session(channel);
    if (session.Begun() != kSuccess) return DeviceResult(session.Begun());
    return DeviceResult(channel.WriteSettings(settingsAddress(slot), block));
}

void CVendrakeMouseDevice::SetScreenSize(std::optional<ScreenSize> size) {
    // Set from another thread, hence the lock.
    const std::lock_guard lock(screenLock_);
    screen_ = size;
}

// A set size takes priority. Otherwise the size held in the slot's block is read back, with the
// lock already released before that device read.
std::optional<ScreenSize> CVendrakeMouseDevice::ScreenSizeFor(uint8_t slot) {
    {
        const std::lock_guard lock(screenLock_);
        if (screen_) return screen_;
    }
    std::array<uint8_t, kScreenSizeLength> held{};
    if (Channel().ReadSettings(uint16_t(settingsAddress(slot) + block_at::kScreenWidth), held) != kSuccess)
        return std::nullopt;
    return screenSizeOf(held);
}

void CVendrakeMouseDevice::CheckMacroBindings() {
    // Only a macro list that was read successfully can prove a binding unknown. When bindings are
    // reset, the key list is saved.
    if (macros::readMacroConfig(DeviceDataFolder()).state != json::FileState::Read) return;
    if (resetUnknownMacros(keys_, MacroCount())) profile_.SetKeyList(keys_);
}

std::vector<int> CVendrakeMouseDevice::GetUsedMacros() {
    return usedMacrosOfKeys(keys_, buttons_, kNoButton, MacroCount());
}

DeviceResult CVendrakeMouseDevice::WriteKeyAssignments(int page, const std::vector<profiles::KeyListEntry>& keys) {
    CommandChannel& channel = Channel();
    // The mouse has only key table page 0.
    if (page != 0) return DeviceResult(kBadKeyTablePage);
    if (!channel.IsOpen() || !channel.QueryOnline()) return DeviceResult(kNotDone);
    DeviceInfoBlock block{};
    // The device info is read again so that a changed table size is caught.
    if (const int result = channel.ReadDeviceInfo(block); result != kSuccess) return DeviceResult(result);
    const DeviceInfo info = decodeDeviceInfo(block);
    if (!useKeyTableBlockSize(channel, info)) return DeviceResult(kNotDone);
    // Buttons are placed into the table as last read; without it (or when
    // the mouse now reports another size) the rest of the table is unknown.
    if (buttonTable_.empty() || info.KeyTableSize() != buttonTable_.size()) return DeviceResult(kNotDone);
    // Works on a copy, so buttonTable_ stays as it was read from the mouse.
    std::vector<uint8_t> table = buttonTable_;
    placeKeyAssignments(table, keys, buttons_, kNoButton, MacroCount());
    if (!channel.QueryOnline()) return DeviceResult(kNotDone);
    Session session(channel);
    if (session.Begun() != kSuccess) return DeviceResult(session.Begun());
    return DeviceResult(channel.WriteKeyTable(page, table));
}

// A binding to a macro the list does not hold goes to the mouse as the
// button's factory code; the key list keeps it as the user made it.
DeviceResult CVendrakeMouseDevice::WriteKeyAssignmentsOf(int page) { return WriteKeyAssignments(page, keys_); }

DeviceResult CVendrakeMouseDevice::WriteMacros(const std::vector<int>& macroNumbers) {
    // Wraps UploadMacros' integer result.
    return DeviceResult::MacroUpload(UploadMacros(macroNumbers));
}

// 0 written or nothing to write, -1 failed once started, positive: the
// overflow of a macro image that does not fit.
int CVendrakeMouseDevice::UploadMacros(const std::vector<int>& macroNumbers) {
    CommandChannel& channel = Channel();
    if (macroNumbers.empty() || !channel.IsOpen() || !channel.QueryOnline()) return 0;
    const json::FileState list = macros::readMacroConfig(DeviceDataFolder()).state;
    // With no macro list there is nothing to upload, and the result counts as success.
    if (list == json::FileState::Absent) return 0;
    const auto blocks = macros::loadMacroBlocks(DeviceDataFolder(), macroNumbers);
    // A list or event file that cannot be read leaves the memory alone.
    if (list != json::FileState::Read || !blocks) return -1;
    const macros::MacroImage image = macros::buildMacroImage(*blocks, MacroCapacity());
    // A nonzero image result is the overflow size, and nothing is written.
    if (image.result != 0) return image.result;
    if (!channel.QueryOnline()) return -1;
    Session session(channel);
    if (session.Begun() != kSuccess) return -1;
    return channel.WriteMacroMemory(image.bytes) == kSuccess ? 0 : -1;
}

DeviceResult CVendrakeMouseDevice::WriteRecoilData() {
    // Gun data is looked up in the device folder, with the default data folder as the other
    // source.
    const macros::RecoilStore store(DeviceDataFolder(), folders::defaultData());
    // A gun file that cannot be read leaves the recoil memory alone.
    const auto guns = store.loadBlocks();
    if (!guns) return DeviceResult(kNotDone);
    const auto image = macros::buildRecoilImage(*guns);
    // A recoil image that cannot be built, or one larger than kRecoilCapacity, is reported as too
    // large without touching the channel.
    if (!image || image->size() > kRecoilCapacity) return DeviceResult(kRecoilTooLarge);
    CommandChannel& channel = Channel();
    if (!channel.IsOpen() || !channel.QueryOnline()) return DeviceResult(kNotDone);
    Session session(channel);
    if (session.Begun() != kSuccess) return DeviceResult(session.Begun());
    return DeviceResult(channel.WriteBulk(*image));
}

// ---- Lights ------------------------------------------------------------------

void CVendrakeMouseDevice::LightingPass() {
    // The engine advances even in direct mode, but its colours are copied to the lights only when
    // direct colours are not in use.
    engine_.Pass();
    if (IsDirect()) return;
    for (int light = 0; light < engine_.Colours().Count(); ++light) SetLightColour(light, engine_.Colours().Get(light));
}

LitClient::Activity CVendrakeMouseDevice::EffectActivity() const {
    // A still engine runs passes only after a change; otherwise it passes on every period.
    return engine_.IsStill() ? Activity::Still : Activity::Moving;
}

// ---- Input reports -----------------------------------------------------------

void CVendrakeMouseDevice::OnInputReport(uint16_t code, int interfaceKind) {
    // Codes that are neither synchronise, flash nor profile codes are ignored, as are profile
    // codes while the channel is closed.
    if (code == kSynchroniseCode) {
        TellPageResynchronise();
        return;
    }
    if (code == kFlashCode) {
        // Only the cable input starts the flash, but the lighting is nudged whichever input
        // reported.
        if (interfaceKind == kCableInputKind) StartFlash();
        NudgeLighting();
        return;
    }
    const uint16_t high = code >> 8;
    if ((high != kProfileCodeHigh && high != kProfileAndStageCodeHigh) || !Channel().IsOpen()) return;
    // The low nibble is the profile and the low byte divided by 16 is the stage. For example, a
    // low byte of 0x23 gives profile 3 and stage 2.
    activeProfile_ = uint8_t(code & 0x0F);
    const int stage = (code & 0xFF) / 16;
    if (high == kProfileAndStageCodeHigh && stage < kDpiStageCount) activeStage_ = stage;
    TellPageDeviceChanged();
    // The profile button: the DPI button reports the profile too, unchanged.
    if (high == kProfileCodeHigh) TellPageOnboardProfile(activeProfile_);
}

// ---- Set-up --------------------------------------------------------------------

void configureMouse(CVendrakeMouseDevice& device, const InterfaceRecord& row) {
    // Applies the shared device set-up with the mouse's kind index.
    configureDevice(device, kKindMouse, row);
}

}  // namespace viremo::devices
