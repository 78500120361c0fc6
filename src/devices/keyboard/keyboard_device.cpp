/*
 * Drives the keyboard over its command channel. ReadKeyLayout reads the device information, key
 * table and key attributes and builds the key and light position maps. ReadSettingsMirror copies
 * the active settings block into the mirror and the profile. Key tables, macro memory, settings
 * records and colour pages are written back, each inside a Session. Profile changes reach the
 * effects engine and the mirror through TakeProfileState and TakeLighting, while the lighting
 * thread calls LightingPass and LightFrameBytes. Key-table writes and colour pages wait for a
 * layout read, because they place keys and lights through its maps.
 */
#include "devices/keyboard/keyboard_device.h"

#include <algorithm>
#include <chrono>

#include "devices/device_info.h"
#include "devices/device_tables.h"
#include "devices/key_table_writer.h"
#include "devices/lighting/effect_tables.h"
#include "devices/lighting/lighting_engine.h"
#include "devices/lighting/mode_descriptor.h"
#include "devices/keyboard/keyboard_light_image.h"
#include "devices/keyboard/keyboard_position_memory.h"
#include "devices/protocol/result_code.h"
#include "devices/protocol/session.h"
#include "macros/macro_config.h"
#include "macros/macro_image.h"
#include "platform/log.h"
#include "platform/json_file.h"

namespace viremo::devices {

using namespace keyboard;

namespace {

// Re-entering this mode also reruns the mode change, which reloads the chosen group's colours from
// the profile and writes the page.
constexpr uint8_t kCustomColourMode = 20;
// Static: the program computes it and streams it.
constexpr uint8_t kStreamedMode = 6;
// Counted as still, together with modes 6 and 20, in EffectActivity.
constexpr uint8_t kOffMode = 28;
// High bytes of profile notifications: the low nibble gives the active profile, and the pair form
// adds a second index in bits 4 to 7, so 0x1123 gives profile 3 and index 2.
constexpr uint16_t kProfileCodeHigh = 0x10;
constexpr uint16_t kProfilePairCodeHigh = 0x11;

// Modes the keyboard renders itself (and 20, which shows the stored colour
// pages): no light frames are streamed for them.
bool keyboardRendersMode(uint8_t mode) { return modeDescriptorOf(kKindKeyboard)->rendersItself(mode); }

// The low byte of these codes is a key position: 0x0512 is a press at position 0x12, and 0x0612 is
// its release.
constexpr uint16_t kKeyPressCodeHigh = 0x05;
constexpr uint16_t kKeyReleaseCodeHigh = 0x06;

// The profile colour's alpha becomes the light's level, and the level goes back into alpha.
LightColour colourOf(const profiles::KeyColor& colour) { return {colour.red, colour.green, colour.blue, colour.alpha}; }
profiles::KeyColor keyColourOf(const LightColour& colour) {
    return {colour.red, colour.green, colour.blue, colour.level};
}

}  // namespace

// Shared by every keyboard instance; only cable notifications set it, and ReadSettingsFromDevice
// checks it for a settings reset.
std::atomic<uint16_t> CVendrakeKeyboardDevice::lastNotificationCode_{0};

CVendrakeKeyboardDevice::CVendrakeKeyboardDevice(hid::Backend& backend, const Clock& clock)
    : CVendrakeKeyboardDevice(backend, clock, nullptr) {}

CVendrakeKeyboardDevice::CVendrakeKeyboardDevice(hid::Backend& backend, const Clock& clock, RandomSource& random)
    : CVendrakeKeyboardDevice(backend, clock, &random) {}

// The effects engine uses the given random source, or systemRandom_ when null is passed.
CVendrakeKeyboardDevice::CVendrakeKeyboardDevice(hid::Backend& backend, const Clock& clock, RandomSource* random)
    : CVendrakeUSBDevice(backend, clock),
      effects_(Lights(), clock, random ? *random : systemRandom_) {
    UseProfileBinding(binding_);
    // The lighting stays stopped until ReadAllFromDevice has read the keyboard.
    SetLightingStarted(false);
    SetLightingEndLine("KB灯光线程设定退出");
}

CVendrakeKeyboardDevice::~CVendrakeKeyboardDevice() {
    notifications_.CloseAll();
    EndLighting();
}

// ---- Mode list and shown state -------------------------------------------

void CVendrakeKeyboardDevice::ReloadModes() { binding_.ReloadModes(); }

// The mode list is reloaded before the current mode is rerun, so the effects engine works from the
// modes now known. Audio lighting is then reapplied and the page shown.
void CVendrakeKeyboardDevice::RefreshState() {
    ReloadModes();
    RunModeChange(GetLightingState().mode);
    KeepAudioLighting(AudioLighting());
    ShowStateOnPage();
}

// ---- Profile -----------------------------------------------------------------

void CVendrakeKeyboardDevice::LoadDefaultProfile() {
    binding_.LoadDefault();
    TakeProfileState();
}

void CVendrakeKeyboardDevice::TakeProfileState() {
    // The key list, system stages and audio lighting are taken from the profile before the
    // lighting state is applied.
    keys_ = profile_.GetKeyList();
    system_ = SystemSettings::fromWords(profile_.GetSystemStages());
    KeepAudioLighting(profile_.GetAudioLightInfo());
    ApplyLightingState();
}

// The lighting bytes of the settings mirror follow the record; a new mode
// (and mode 20, whose colour page may have changed) starts its effect from
// the first phase.
void CVendrakeKeyboardDevice::TakeLighting(const profiles::LightRecord& lighting, const profiles::LightRecord& before) {
    // The record is built from the new lighting, but only the bytes listed in kLightingRecordBytes
    // enter the mirror. The other mirror bytes keep what the keyboard last reported.
    const SettingsRecord record = buildSettingsRecord(lighting, system_, Modes());
    for (const size_t at : kLightingRecordBytes) mirror_[kRecordInBlock + at] = record[at];
    if (lighting.mode != before.mode || lighting.mode == kCustomColourMode) RunModeChange(lighting.mode);
    // The per-light list is replaced under the lock that LightingPass also takes on the lighting
    // thread, so a pass never sees it half-copied.
    std::lock_guard lock(PerLightListLock());
    perLightList_ = profile_.GetLightList();
    perLightListMoves_ = listEffectsMove(perLightList_);
    effects_.LayOver(perLightList_, true);
    NudgeLighting();
}

profiles::LightRecord CVendrakeKeyboardDevice::GetLightInfo() const { return GetLightingState(); }

void CVendrakeKeyboardDevice::SetAudioLightInfo(const profiles::AudioLightRecord& audio) {
    KeepAudioLighting(audio);
    profile_.SetAudioLightInfo(audio);
}

// Updates the base device and the effects engine but not the profile; SetAudioLightInfo adds the
// profile write.
void CVendrakeKeyboardDevice::KeepAudioLighting(const profiles::AudioLightRecord& audio) {
    CVendrakeUSBDevice::SetAudioLightInfo(audio);
    effects_.SetAudioLighting(audio);
}

// Keeps the settings locally and as three words in the profile; nothing is written to the keyboard
// here.
void CVendrakeKeyboardDevice::SetSystemStages(const SystemSettings& system) {
    system_ = system;
    const auto words = system.toWords();
    profile_.SetSystemStages(words[0], words[1], words[2]);
}

void CVendrakeKeyboardDevice::SetKeyAssignment(int key, const profiles::KeyListEntry& assignment) {
    // Out-of-range keys are ignored, and each change writes the whole list back to the profile.
    if (key < 0 || size_t(key) >= keys_.size()) return;
    keys_[size_t(key)] = assignment;
    profile_.SetKeyList(keys_);
}

void CVendrakeKeyboardDevice::OnAudioLevels(std::span<const int32_t, kAudioLevelCount> levels) {
    effects_.OnAudioLevels(levels, GetLightingState().mode);
}

void CVendrakeKeyboardDevice::OnAudioBands(std::span<const int32_t, kAudioBandCount> bands) {
    effects_.OnAudioBands(bands);
}

// ---- Reading the keyboard ----------------------------------------------------

DeviceResult CVendrakeKeyboardDevice::ReadAllFromDevice() {
    // A closed channel or a failed layout read ends here, before the profile or the lighting is
    // touched.
    if (!Channel().IsOpen()) return DeviceResult(kNotDone);
    if (!ReadKeyLayout()) return DeviceResult(kNotDone);
    // Without a bound profile the keyboard keeps the state it holds.
    static_cast<void>(LoadProfile());
    // A settings read that fails leaves the profile's state, which the
    // panels and the lighting thread then take.
    const bool settingsRead = ReadSettingsMirror();
    // The state is refreshed and the lighting started even when the settings read failed; only the
    // result then says kNotDone.
    RefreshState();
    SetLightingStarted(true);
    return DeviceResult(settingsRead ? kSuccess : kNotDone);
}

// All three reads happen in one session. The kept info, table and attributes are replaced only
// after every read succeeds, so a failed read leaves the previous layout and layoutRead_ as they
// were.
bool CVendrakeKeyboardDevice::ReadKeyLayout() {
    CommandChannel& channel = Channel();
    DeviceInfoBlock block{};
    std::vector<uint8_t> table;
    std::vector<uint8_t> attributes;
    {
        Session session(channel);
        if (channel.ReadDeviceInfo(block) != kSuccess) return false;
        const DeviceInfo info = decodeDeviceInfo(block);
        if (!useKeyTableBlockSize(channel, info)) return false;
        // The table buffer is sized by KeyTableSize and the attribute buffer gets one byte per
        // key, both taken from the freshly decoded info.
        table.resize(info.KeyTableSize());
        attributes.resize(info.keyCount);
        if (channel.ReadKeyTable(table) != kSuccess) return false;
        if (channel.ReadKeyAttributes(attributes) != kSuccess) return false;
    }
    KeepDeviceInfo(block);
    keyTable_ = std::move(table);
    keyAttributes_ = std::move(attributes);
    const int positions = Info().keyCount;
    const std::filesystem::path folder = DeviceDataFolder();
    layoutFileProblem_.clear();
    // Positions remembered in the device data folder feed the maps; a file problem is logged, and
    // with nothing remembered, null is passed.
    const auto remembered = readRememberedPositions(folder, positions, &layoutFileProblem_);
    if (!layoutFileProblem_.empty()) log::linef("key positions: %s", layoutFileProblem_.c_str());
    maps_ = buildKeyMaps(keyTable_, keyAttributes_, positions, remembered ? &*remembered : nullptr);
    layoutRead_ = true;
    // The positions just built are written back, so the next read starts from them.
    writeRememberedPositions(folder, positions, maps_.keyPosition);
    return true;
}

// Whatever the read gave, the panels end up showing the state the program
// holds, so that they never keep showing one the keyboard does not have.
void CVendrakeKeyboardDevice::ReadSettingsFromDevice() {
    ReadSettingsMirror();
    // Without a bound profile the keyboard keeps the state it holds.
    if (lastNotificationCode_ == kSettingsResetCode) static_cast<void>(LoadProfile());
    RefreshState();
}

bool CVendrakeKeyboardDevice::ReadSettingsMirror() {
    CommandChannel& channel = Channel();
    channel.SetSyncFlag(0);
    if (!channel.IsOpen()) return false;
    std::array<uint8_t, 1> active{};
    // The byte at address 0 names the active profile, whose block is then read from
    // settingsAddress of that profile.
    if (channel.ReadSettings(0, active) != kSuccess) return false;
    SettingsBlock block{};
    if (channel.ReadSettings(settingsAddress(active[0]), block) != kSuccess) return false;
    // The mirror keeps the active profile in byte 0, and record byte 15 is cleared before the
    // block is kept.
    block[0] = active[0];
    block[kRecordInBlock + 15] = 0;
    mirror_ = block;
    activeProfile_ = active[0];

    SettingsRecord record;
    // The record is the block minus its first byte.
    std::copy(block.begin() + 1, block.end(), record.begin());
    const profiles::LightRecord before = GetLightingState();
    // The current state is passed in as the fallback. The mode change reruns only when the mode
    // differs or is 20.
    const profiles::LightRecord lighting = lightingOfRecord(record, Modes(), before);
    KeepLightingRecord(lighting);
    if (lighting.mode != before.mode || lighting.mode == kCustomColourMode) RunModeChange(lighting.mode);
    SetSystemStages(systemOfRecord(record, system_));
    profile_.SetLightInfo(lighting);
    // The profile is saved on every successful read, carrying the keyboard's lighting and system
    // stages.
    profile_.Save();
    return true;
}

size_t CVendrakeKeyboardDevice::MacroCapacity() const { return macros::macroCapacity(Info().macroUnits); }

// ---- Writing the keyboard ----------------------------------------------------

void CVendrakeKeyboardDevice::CheckMacroBindings() {
    // Bindings are cleaned up only against a list that was read.
    if (macros::readMacroConfig(DeviceDataFolder()).state != json::FileState::Read) return;
    // The list is written to the profile only when some key was actually reset.
    if (resetUnknownMacros(keys_, MacroCount())) profile_.SetKeyList(keys_);
}

std::vector<int> CVendrakeKeyboardDevice::GetUsedMacros() {
    // Only keys that have a place in the key position map count.
    return usedMacrosOfKeys(keys_, maps_.keyPosition, kAbsent, MacroCount());
}

DeviceResult CVendrakeKeyboardDevice::WriteKeyAssignments(int page, const std::vector<profiles::KeyListEntry>& keys) {
    CommandChannel& channel = Channel();
    // Only page 0 is accepted.
    if (page != 0) return DeviceResult(kBadKeyTablePage);
    if (!channel.IsOpen()) return DeviceResult(kNotDone);
    DeviceInfoBlock block{};
    // The device info is read again, so the key-table block size follows what the keyboard reports
    // now.
    if (const int result = channel.ReadDeviceInfo(block); result != kSuccess) return DeviceResult(result);
    const DeviceInfo info = decodeDeviceInfo(block);
    if (!useKeyTableBlockSize(channel, info)) return DeviceResult(kNotDone);
    // Keys are placed into the table as last read; without it (or when the
    // keyboard now reports another size) the rest of the table is unknown.
    if (!layoutRead_ || info.KeyTableSize() != keyTable_.size()) return DeviceResult(kNotDone);
    // Works on a copy of the last table read, so keys without a place keep the bytes the keyboard
    // reported.
    std::vector<uint8_t> table = keyTable_;
    placeKeyAssignments(table, keys, maps_.keyPosition, kAbsent, MacroCount());
    Session session(channel);
    // The session begins only after the table is built; a failed begin returns its code and
    // nothing is written.
    if (session.Begun() != kSuccess) return DeviceResult(session.Begun());
    return DeviceResult(channel.WriteKeyTable(page, table));
}

DeviceResult CVendrakeKeyboardDevice::WriteKeyAssignmentsOf(int page) {
    // Keys bound to macros beyond macro.config are first reset, so the written table refers only
    // to known macros.
    CheckMacroBindings();
    return WriteKeyAssignments(page, keys_);
}

DeviceResult CVendrakeKeyboardDevice::WriteMacros(const std::vector<int>& macroNumbers) {
    return DeviceResult::MacroUpload(UploadMacros(macroNumbers));
}

// Returns 0 on success or when there is nothing to send, -1 when a file or the write fails, or
// image.result when the image cannot be built. The capacity comes from a fresh info read when
// possible, otherwise from the kept Info.
int CVendrakeKeyboardDevice::UploadMacros(const std::vector<int>& macroNumbers) {
    CommandChannel& channel = Channel();
    DeviceInfo info = Info();
    if (DeviceInfoBlock block{}; channel.IsOpen() && channel.ReadDeviceInfo(block) == kSuccess)
        info = decodeDeviceInfo(block);
    auto blocks = macros::loadMacroBlocks(DeviceDataFolder(), macroNumbers);
    // No "macro.config" yet is a library without macros: the keyboard gets
    // an empty image. A list or event file that cannot be read leaves its
    // memory alone, and the write fails.
    if (!blocks) {
        // Any config state other than Absent returns -1. With no config, a request naming macros
        // returns 0 without writing, and an empty request writes an empty image.
        if (macros::readMacroConfig(DeviceDataFolder()).state != json::FileState::Absent) return -1;
        if (!macroNumbers.empty()) return 0;
        blocks.emplace();
    }
    const macros::MacroImage image = macros::buildMacroImage(*blocks, macros::macroCapacity(info.macroUnits));
    if (image.result != 0) return image.result;
    // A channel closed after the image is built counts as 0, and nothing is written.
    if (!channel.IsOpen()) return 0;
    Session session(channel);
    if (session.Begun() != kSuccess) return -1;
    return channel.WriteMacroMemory(image.bytes) == kSuccess ? 0 : -1;
}

DeviceResult CVendrakeKeyboardDevice::WriteSettingsRecord(int profile, int value) {
    return WriteSettingsRecordWith(profile, value, GetLightingState());
}

DeviceResult CVendrakeKeyboardDevice::WriteSettingsRecordWith(int profile, int value,
                                                              const profiles::LightRecord& lighting) {
    CommandChannel& channel = Channel();
    // The system stages come from the profile here, not from system_.
    const SystemSettings system = SystemSettings::fromWords(profile_.GetSystemStages());
    const SettingsBlock block = buildSettingsBlock(uint8_t(value), lighting, system, Modes());
    if (!channel.IsOpen()) return DeviceResult(kNotDone);
    // The profile must fit the single address byte that settingsAddress takes.
    if (profile < 0 || profile > 255) return DeviceResult(kNotDone);
    Session session(channel);
    if (session.Begun() != kSuccess) return DeviceResult(session.Begun());
    return DeviceResult(channel.WriteSettings(settingsAddress(uint8_t(profile)), block));
}

// ---- Lights --------------------------------------------------------------------

std::vector<uint8_t> CVendrakeKeyboardDevice::LightFrameBytes() {
    if (!HasLightingControl() || !StreamsLightFrames()) return {};
    const LightFrame frame = buildKeyLightImage(Lights(), maps_.lightPosition);
    // Only the first kStreamedFrameSize bytes of the image are sent.
    return {frame.begin(), frame.begin() + kStreamedFrameSize};
}

LitClient::Activity CVendrakeKeyboardDevice::EffectActivity() const {
    const uint8_t mode = GetLightingState().mode;
    const bool stillMode = mode == kStreamedMode || mode == kOffMode || mode == kCustomColourMode;
    // Modes 6, 28 and 20 count as still unless the per-light list moves, which keeps the activity
    // at Moving.
    return stillMode && !perLightListMoves_ ? Activity::Still : Activity::Moving;
}

bool CVendrakeKeyboardDevice::StreamsLightFrames() const {
    // Never streams on the receiver. On the cable it streams while direct colours are shown, or
    // for modes the keyboard does not render itself.
    return !IsOnReceiver() && (IsDirect() || !keyboardRendersMode(GetLightingState().mode));
}

// A keyboard that renders its stored mode itself shows no streamed frames:
// while direct colours last, its settings record names a mode it streams
// (static), and the stored record goes back afterwards.
void CVendrakeKeyboardDevice::OnDirectBegun() {
    profiles::LightRecord lighting = GetLightingState();
    if (IsOnReceiver() || !keyboardRendersMode(lighting.mode)) return;
    lighting.mode = kStreamedMode;
    // Writes record 0 with value 0 and mode 6, and remembers whether that succeeded, so
    // OnDirectEnded restores the stored record only then.
    directRecordWritten_ = WriteSettingsRecordWith(0, 0, lighting).succeeded();
}

void CVendrakeKeyboardDevice::OnDirectEnded() {
    if (directRecordWritten_) logFailure(WriteSettingsRecord(0, 0), "the stored settings record after direct colours");
    directRecordWritten_ = false;
    // The mode change reruns either way; for mode 20 this rewrites the colour page.
    RunModeChange(GetLightingState().mode);
}

DeviceResult CVendrakeKeyboardDevice::WriteColourPage() {
    // Before the key layout is read no light has a place in the page.
    if (!Channel().IsOpen() || !layoutRead_) return DeviceResult(kNotDone);
    const LightFrame page = buildKeyLightImage(Lights(), maps_.lightPosition);
    // The page is cut to the smaller of the key table size and the image, then written to the
    // current custom group; a failed write pauses the frames.
    const size_t length = std::min(Info().KeyTableSize(), page.size());
    const int group = GetLightingState().customGroup;
    const DeviceResult result(Channel().WriteLightPage(group, kColourPageLength, std::span(page).first(length)));
    if (!result.succeeded()) PauseAfterFailedFrame();
    return result;
}

void CVendrakeKeyboardDevice::StoreCustomColours(int group) {
    std::vector<profiles::KeyColor> colours;
    // One colour per light, with alpha taken from the light's level; the profile is saved at once.
    for (int light = 0; light < Lights().Count(); ++light) colours.push_back(keyColourOf(Lights().Get(light)));
    profile_.SetCustomLightColors(group, colours);
    profile_.Save();
}

DeviceResult CVendrakeKeyboardDevice::ChooseCustomGroup(int group) {
    // The panel is shown the group first; the group is then stored in the lighting state and the
    // profile before its colours are loaded and written.
    if (lightingPanel_) lightingPanel_->ShowCustomGroup(group);
    profiles::LightRecord lighting = GetLightingState();
    lighting.customGroup = uint8_t(group);
    SetLightInfo(lighting);
    SaveProfile();
    return PrepareMode20();
}

DeviceResult CVendrakeKeyboardDevice::PrepareMode20() {
    const int group = GetLightingState().customGroup;
    // The profile is asked for one colour per light of the chosen group; each colour is set on its
    // light before the page is written.
    const std::vector<profiles::KeyColor> colours = profile_.GetCustomLightColors(group, Lights().Count());
    for (size_t light = 0; light < colours.size(); ++light) SetLightColour(int(light), colourOf(colours[light]));
    if (lightingPanel_) lightingPanel_->ShowCustomGroup(group);
    return WriteColourPage();
}

void CVendrakeKeyboardDevice::SetCustomColours(std::span<const int> lights) {
    const profiles::LightRecord lighting = GetLightingState();
    // Only acts in mode 20. Lights outside 0 to Count - 1 are skipped.
    if (lighting.mode != kCustomColourMode) return;
    // Uses the record's colour, at the level brightnessLevel gives for its brightness.
    const LightColour colour{lighting.red, lighting.green, lighting.blue, brightnessLevel(lighting.brightness)};
    bool changed = false;
    for (int light : lights) {
        if (light < 0 || light >= Lights().Count()) continue;
        SetLightColour(light, colour);
        changed = true;
    }
    if (changed) NudgeLighting();
    // Colours are stored and the page written only when some light changed and the panel has a
    // group selected (0 or more).
    if (!changed || !lightingPanel_ || lightingPanel_->CurrentCustomGroup() < 0) return;
    StoreCustomColours(lightingPanel_->CurrentCustomGroup());
    logFailure(WriteColourPage(), "the keyboard's colour page");
}

void CVendrakeKeyboardDevice::RunModeChange(uint8_t mode) {
    effects_.ChangeMode(mode);
    // A failed page write for mode 20 is logged, not returned.
    if (mode == kCustomColourMode) logFailure(PrepareMode20(), "the keyboard's colour page");
    NudgeLighting();
}

// ---- Reachability --------------------------------------------------------------

int CVendrakeKeyboardDevice::IsReachableThroughReceiver() {
    // The online query runs only when the channel is open and the keyboard is on the receiver; the
    // result is 1 only if all three hold.
    return Channel().IsOpen() && IsOnReceiver() && Channel().QueryOnline() ? 1 : 0;
}

// ---- Notifications -------------------------------------------------------------

void CVendrakeKeyboardDevice::OnNotification(uint16_t code, bool onCable) {
    // Only cable codes are remembered. A synchronise code, or a settings reset from the cable,
    // asks the page to resynchronise and stops there.
    if (onCable) lastNotificationCode_ = code;
    if (code == kSynchroniseCode || (onCable && code == kSettingsResetCode)) {
        TellPageResynchronise();
        return;
    }
    // Other codes at or below kSynchroniseCode are ignored, as is anything while the channel is
    // closed.
    if (code <= kSynchroniseCode || !Channel().IsOpen()) return;
    const uint16_t high = code >> 8;
    if (high == kKeyPressCodeHigh || high == kKeyReleaseCodeHigh) {
        OnKeyEvent(code & 0xFF, high == kKeyPressCodeHigh ? keyboard::kKeyPress : keyboard::kKeyRelease);
        return;
    }
    // 0x1123 sets profile 3 and, since it is the pair form, second index 2; every code that
    // reaches this point tells the page the device changed.
    if (high == kProfileCodeHigh || high == kProfilePairCodeHigh) activeProfile_ = uint8_t(code & 0x0F);
    if (high == kProfilePairCodeHigh) secondIndex_ = uint8_t((code >> 4) & 0x0F);
    TellPageDeviceChanged();
}

// ---- Lighting passes -----------------------------------------------------------

void CVendrakeKeyboardDevice::LightingPass() {
    // Nothing is drawn while direct colours are shown. Otherwise the engine advances one pass, and
    // the per-light list is laid over it under the lock TakeLighting uses.
    if (IsDirect()) return;
    effects_.Pass(GetLightingState());
    std::lock_guard lock(PerLightListLock());
    effects_.LayOver(perLightList_, false);
}

int CVendrakeKeyboardDevice::QuietPasses() const {
    // A moving per-light list allows no quiet passes.
    return perLightListMoves_ ? 0 : effects_.QuietPasses(GetLightingState());
}

void CVendrakeKeyboardDevice::CountQuietPasses(int passes) { effects_.CountQuietPasses(passes); }

void CVendrakeKeyboardDevice::OnKeyEvent(int position, uint8_t kind) {
    // Linear search of the position map: the first key with that position reacts, and a position
    // no key has is ignored.
    for (int key = 0; key < kKeyNumbers; ++key)
        if (maps_.keyPosition[size_t(key)] == position) return ReactToKey(key, kind);
}

void CVendrakeKeyboardDevice::ReactToKey(int light, uint8_t kind) {
    effects_.ReactToKey(light, kind, GetLightingState().mode);
    NudgeLighting();
}

// ---- Set-up --------------------------------------------------------------------

void configureKeyboard(CVendrakeKeyboardDevice& device, const InterfaceRecord& row) {
    configureDevice(device, kKindKeyboard, row);
}

}  // namespace viremo::devices
