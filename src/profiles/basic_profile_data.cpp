/*
 * Keeps one profile entry, the element at profileIndex_ of a JSON file's "Device" array, in main_,
 * and translates its lighting, audio lighting, light list and key list members to records and
 * back. Loading falls back to the factory file's entry and rewrites a damaged profile file. base_
 * and stamp_ remember what was last read or written, so Save() and ReloadMerged() can merge
 * another program's edits three ways under the folder lock. The Set…Info and SetKeyList setters
 * edit main_ only; nothing reaches disk until Save().
 */
#include "profiles/basic_profile_data.h"

#include <optional>
#include <string>
#include <system_error>

#include "platform/atomic_file.h"
#include "platform/folder_lock.h"
#include "platform/json_file.h"
#include "platform/log.h"
#include "profiles/json_merge.h"
#include "profiles/profile_fields.h"

namespace viremo::profiles {
namespace {

// The same 0..kMaxArrayIndex bound guards every write into "Device" and "KeyList", so an index
// outside it is never used to grow an array.
bool indexInRange(int index) { return index >= 0 && index <= CBasicProfiledata::kMaxArrayIndex; }

// The entry at `index` of the root's "Device" array; anything that is not an
// object counts as no entry.
const Json::Value* deviceEntry(const Json::Value& root, int index) {
    const Json::Value* entry = fields::element(fields::array(root, "Device"), index);
    return entry && entry->isObject() ? entry : nullptr;
}

// "Device", or its entry at the index, is there with another type: the
// factory entry put in its place would lose it.
bool hasDamagedEntry(const Json::Value& root, int index) {
    const Json::Value* devices = json::member(root, "Device");
    // A missing or null "Device", or an index past its end, is not damage: the factory entry can
    // be added there without losing anything.
    if (!devices || devices->isNull()) return false;
    if (!devices->isArray()) return true;
    if (index < 0 || Json::ArrayIndex(index) >= devices->size()) return false;
    const Json::Value& entry = (*devices)[Json::ArrayIndex(index)];
    return !entry.isNull() && !entry.isObject();
}

// Why a file that exists cannot be taken as it is (it could not be read or
// parsed, its root is not an object, its "Device" is damaged): it is kept
// aside before anything replaces it. Nothing when it can be taken.
std::optional<std::string> brokenBecause(const json::Document& document, const std::filesystem::path& path,
                                         int index) {
    // An Unreadable file is never reported broken here, so neither caller passes it to keepAsBad.
    if (document.state == json::FileState::Unreadable) return std::nullopt;
    // Broken falls back to the bare path when the reader gave no problem text.
    if (document.state == json::FileState::Broken) return document.problem.empty() ? path.string() : document.problem;
    if (document.state == json::FileState::Read) {
        if (!document.root.isObject()) return path.string() + ": not a JSON object";
        if (hasDamagedEntry(document.root, index)) return path.string() + ": \"Device\" is not a list of profile entries";
        return std::nullopt;
    }
    // For the remaining states, a file that exists anyway is reported by its path alone; one that
    // is really gone is not broken.
    std::error_code error;
    if (std::filesystem::exists(path, error)) return path.string();
    return std::nullopt;
}

// lightInfoObject writes back the same eleven members under the same names, with "Fx" holding
// direction; record.present is not among them.
LightRecord lightInfoRecord(const Json::Value& info) {
    LightRecord record;
    record.mode = fields::byte(info, "SelectItem");
    record.brightness = fields::byte(info, "Light");
    record.speed = fields::byte(info, "Speed");
    record.direction = fields::byte(info, "Fx");
    record.multiColor = fields::flag(info, "MultiColor");
    record.red = fields::byte(info, "Red");
    record.green = fields::byte(info, "Green");
    record.blue = fields::byte(info, "Blue");
    record.zzccLedMode = fields::byte(info, "ZZCCLedMode");
    record.customGroup = fields::byte(info, "CustomGroup");
    record.oldLedMode = fields::byte(info, "OldLedmode");
    return record;
}

Json::Value lightInfoObject(const LightRecord& record) {
    Json::Value info(Json::objectValue);
    info["SelectItem"] = record.mode;
    info["Light"] = record.brightness;
    info["Speed"] = record.speed;
    info["MultiColor"] = record.multiColor;
    info["Red"] = record.red;
    info["Green"] = record.green;
    info["Blue"] = record.blue;
    info["Fx"] = record.direction;
    info["ZZCCLedMode"] = record.zzccLedMode;
    info["CustomGroup"] = record.customGroup;
    info["OldLedmode"] = record.oldLedMode;
    return info;
}

// A missing or non-object element gives a default record with present left as it defaults; a
// readable one sets present to 1. Direction is read as a flag here, but as a byte in
// lightInfoRecord and effectStep.
LightRecord lightListRecord(const Json::Value* element) {
    LightRecord record;
    if (!element || !element->isObject()) return record;
    record.mode = fields::byte(*element, "LEDREGMode");
    record.brightness = fields::byte(*element, "LEDBrightness");
    record.speed = fields::byte(*element, "LEDSpeed");
    record.direction = fields::flag(*element, "LEDDirection");
    record.multiColor = fields::flag(*element, "LEDMultiColor");
    record.red = fields::byte(*element, "red");
    record.green = fields::byte(*element, "green");
    record.blue = fields::byte(*element, "blue");
    record.present = 1;
    return record;
}

// Unlike lightListRecord, direction and multiColor are read as bytes; time and cycle are int32,
// the latter under the key "Cyle".
LightEffectStep effectStep(const Json::Value& step) {
    LightEffectStep record;
    record.mode = fields::byte(step, "LEDREGMode");
    record.brightness = fields::byte(step, "LEDBrightness");
    record.speed = fields::byte(step, "LEDSpeed");
    record.direction = fields::byte(step, "LEDDirection");
    record.multiColor = fields::byte(step, "LEDMultiColor");
    record.red = fields::byte(step, "red");
    record.green = fields::byte(step, "green");
    record.blue = fields::byte(step, "blue");
    record.time = fields::int32(step, "Time");
    record.cycle = fields::int32(step, "Cyle");
    return record;
}

// Each key's position is its index in "KeyList", cut to 16 bits, and both the current and the
// default assignment are decoded with that position.
std::vector<KeyListEntry> keyListOf(const Json::Value& entry) {
    std::vector<KeyListEntry> keys;
    const Json::Value* list = fields::array(entry, "KeyList");
    if (!list) return keys;
    for (Json::ArrayIndex i = 0; i < list->size(); ++i) {
        const Json::Value& key = (*list)[i];
        const auto position = uint16_t(i);
        keys.push_back({KeyAssignment::fromCode(position, fields::number(key, "Assignment")),
                        KeyAssignment::fromCode(position, fields::number(key, "DefaultAssignment"))});
    }
    return keys;
}

// Only "Assignment" is written back; "DefaultAssignment" stays as the file had it. Entries beyond
// kMaxArrayIndex are dropped, and array elements past the end of keys are left untouched, so a
// shorter list does not shrink the array.
void writeKeyList(Json::Value& entry, const std::vector<KeyListEntry>& keys) {
    for (size_t i = 0; i < keys.size() && indexInRange(int(i)); ++i) {
        Json::Value& key = fields::elementForWrite(fields::arrayForWrite(entry, "KeyList"), int(i));
        fields::setNumber(key, "Assignment", keys[i].current.code());
    }
}

}  // namespace

// An empty path is ignored, keeping the previous one.
void CBasicProfiledata::SetProfilePath(const std::filesystem::path& path) {
    if (!path.empty()) profilePath_ = path;
}

void CBasicProfiledata::SetDefaultDataPath(const std::filesystem::path& path) {
    if (!path.empty()) defaultPath_ = path;
}

// Compares parent folders after weakly_canonical, so any file in the factory folder counts,
// whatever its name; with no factory path set, nothing does.
bool CBasicProfiledata::isFactoryFile(const std::filesystem::path& path) const {
    if (defaultPath_.empty()) return false;
    std::error_code error;
    const auto folder = std::filesystem::weakly_canonical(path, error).parent_path();
    const auto factoryFolder = std::filesystem::weakly_canonical(defaultPath_, error).parent_path();
    return !error && folder == factoryFolder;
}

// lastRepair_ is cleared on every load and set only when the factory entry stands in for a file
// this object may repair.
Json::Value CBasicProfiledata::loadEntry(const std::filesystem::path& path) {
    lastRepair_.clear();
    const json::Document document = json::readDocument(path);
    // A usable entry is returned as it is, and nothing is written.
    if (const Json::Value* entry = deviceEntry(document.root, profileIndex_)) return *entry;

    // No usable entry: start from the factory one and repair the file. The
    // factory files themselves are never written, nor a file that cannot be
    // read now.
    const Json::Value factoryDocument = json::readFile(defaultPath_);
    const Json::Value* factory = deviceEntry(factoryDocument, profileIndex_);
    // With no factory entry either, a null entry is used, and it is still written into the file
    // below.
    Json::Value entry = factory ? *factory : Json::Value();
    // For a factory file or an out-of-range index the factory entry is returned with nothing
    // written and lastRepair_ left empty.
    if (isFactoryFile(path) || !indexInRange(profileIndex_)) return entry;
    // An unreadable file is not rewritten, since a write would replace contents that could not be
    // seen.
    if (document.state == json::FileState::Unreadable) {
        lastRepair_ = document.problem + "; the factory profile is used for now";
        return entry;
    }
    const auto broken = brokenBecause(document, path, profileIndex_);
    // A file that exists but cannot be taken goes to keepAsBad before the rewrite; the message
    // names the problem and, if one was returned, the kept copy.
    if (broken) {
        const auto kept = keepAsBad(path);
        lastRepair_ = *broken + (kept ? "; kept as " + kept->filename().string() : "") + "; the factory profile is used";
    }
    // An absent file, or one merely lacking this entry, is written without a message. An object
    // root keeps its other members and other "Device" elements; only the element at profileIndex_
    // is replaced.
    Json::Value root = document.root.isObject() ? document.root : Json::Value(Json::objectValue);
    fields::elementForWrite(fields::arrayForWrite(root, "Device"), profileIndex_) = entry;
    // The write's result is not checked; the entry is returned either way.
    WriteDocument(root, path);
    return entry;
}

Json::Value CBasicProfiledata::LoadProfile(const std::filesystem::path& path) {
    main_ = loadEntry(path);
    // Only an entry of the profile file itself is a base to merge with; one
    // from elsewhere (the factory's) replaces the file's entry whole.
    if (!profilePath_.empty() && path == profilePath_) {
        // remember() makes this entry the merge base and records the file's stamp.
        remember(main_);
    } else {
        // A null base_ makes Save() skip the merge, so the loaded entry overwrites whatever the
        // profile file holds; stamp_ still records the profile file so ChangedOnDisk() can notice
        // later edits.
        base_ = Json::Value();
        stamp_ = stampOf(profilePath_);
    }
    return main_;
}

void CBasicProfiledata::remember(const Json::Value& entry) {
    base_ = entry;
    stamp_ = stampOf(profilePath_);
}

bool CBasicProfiledata::ChangedOnDisk() const {
    // Once stamp_ holds a value, any difference from the current stampOf counts as a change.
    return !profilePath_.empty() && stamp_ && stampOf(profilePath_) != stamp_;
}

// Gives up without waiting when another holder has the folder lock or the file has no usable
// entry, so the caller can try again. Otherwise this side's changes since base_ are merged with
// the file's entry, which then becomes the new base.
bool CBasicProfiledata::ReloadMerged() {
    if (profilePath_.empty()) return false;
    const FolderLock lock(profilePath_.parent_path());
    if (lock.busy()) return false;
    const json::Document document = json::readDocument(profilePath_);
    const Json::Value* theirs = deviceEntry(document.root, profileIndex_);
    if (!theirs) return false;
    // Computed before remember() replaces base_, so onMerged_ runs only when the file's entry
    // really differs from the last known one.
    const bool changed = !json::sameValue(*theirs, base_);
    main_ = json::mergeThreeWay(base_, main_, *theirs);
    remember(*theirs);
    if (changed && onMerged_) onMerged_();
    return true;
}

Json::Value CBasicProfiledata::LoadLightConfig(const std::filesystem::path& path) {
    lightConfig_ = json::readFile(path);
    return lightConfig_;
}

bool CBasicProfiledata::Save() {
    if (profilePath_.empty() || !indexInRange(profileIndex_)) return false;
    const FolderLock lock(profilePath_.parent_path());
    // savePending_ records the refused save; a later Save that gets the lock clears it.
    if (lock.busy()) {
        savePending_ = true;
        return false;
    }
    savePending_ = false;
    const json::Document document = json::readDocument(profilePath_);
    // An unreadable file is left alone rather than overwritten.
    if (document.state == json::FileState::Unreadable) {
        log::line(document.problem + "; not written");
        return false;
    }
    // A file gone after a stamp was taken counts as deleted by another program and is not
    // recreated; a profile never stamped is created.
    if (document.state == json::FileState::Absent && stamp_) {
        log::line(profilePath_.string() + ": deleted by another program; not written again");
        return false;
    }
    const Json::Value* theirs = deviceEntry(document.root, profileIndex_);
    // Another program changed the entry since it was read here.
    const bool merged = theirs && !base_.isNull() && !json::sameValue(*theirs, base_);
    if (merged) main_ = json::mergeThreeWay(base_, main_, *theirs);
    Json::Value written = main_;
    // While lighting is held, the stored record goes to disk in place of main_'s "LightInfo";
    // main_ itself is left unchanged.
    if (heldLighting_) fields::objectForWrite(written, "LightInfo") = lightInfoObject(*heldLighting_);
    // SaveEntryTo reads the file once more and replaces only this index, keeping the other
    // profiles.
    if (!SaveEntryTo(written, profilePath_)) return false;
    // The written entry, held lighting included, becomes the new merge base.
    remember(written);
    if (merged && onMerged_) onMerged_();
    return true;
}

bool CBasicProfiledata::SaveEntryTo(const Json::Value& entry, const std::filesystem::path& path) {
    if (path.empty() || !indexInRange(profileIndex_)) return false;
    const json::Document document = json::readDocument(path);
    // A broken file goes to keepAsBad before it is replaced, unless it is a factory file, which
    // WriteDocument then refuses to write anyway.
    if (brokenBecause(document, path, profileIndex_) && !isFactoryFile(path)) keepAsBad(path);
    Json::Value root = document.root.isObject() ? document.root : Json::Value(Json::objectValue);
    fields::elementForWrite(fields::arrayForWrite(root, "Device"), profileIndex_) = entry;
    return WriteDocument(root, path);
}

bool CBasicProfiledata::WriteDocument(const Json::Value& document, const std::filesystem::path& path) {
    // Every write of this class passes through here, so the factory check covers loadEntry and
    // SaveEntryTo alike.
    if (path.empty() || isFactoryFile(path)) return false;
    return json::writeFile(path, document);
}

LightRecord CBasicProfiledata::GetLightInfo() {
    const Json::Value* info = fields::object(main_, "LightInfo");
    // Without a "LightInfo" object, defaultLightInfo_ is used. Either way lightInfo_ is refreshed,
    // and GetLightEffect takes the mode from it.
    lightInfo_ = info ? lightInfoRecord(*info) : defaultLightInfo_;
    return lightInfo_;
}

void CBasicProfiledata::SetLightInfo(const LightRecord& record) {
    // Replaces the whole "LightInfo" object, so members other than the eleven written are dropped.
    fields::objectForWrite(main_, "LightInfo") = lightInfoObject(record);
    lightInfo_ = record;
}

// Held lighting only changes what Save() writes, not main_ or what GetLightInfo returns.
void CBasicProfiledata::HoldStoredLighting(const LightRecord& stored) { heldLighting_ = stored; }

void CBasicProfiledata::ReleaseStoredLighting() { heldLighting_.reset(); }

void CBasicProfiledata::SetLightInfo(uint32_t word0, uint32_t word1, uint32_t word2, uint16_t half3) {
    // The packed words are unpacked by LightRecord::fromWords and stored like any record.
    SetLightInfo(LightRecord::fromWords(word0, word1, word2, half3));
}

AudioLightRecord CBasicProfiledata::GetAudioLightInfo() {
    // Reset first, so an entry without "AudioLightInfo" gives default values rather than the
    // previous ones.
    audioLightInfo_ = {};
    if (const Json::Value* info = fields::object(main_, "AudioLightInfo")) {
        audioLightInfo_.mode = fields::byte(*info, "AudioMode");
        audioLightInfo_.backRed = fields::byte(*info, "BkColorR");
        audioLightInfo_.backGreen = fields::byte(*info, "BkColorG");
        audioLightInfo_.backBlue = fields::byte(*info, "BkColorB");
        audioLightInfo_.foreRed = fields::byte(*info, "FgColorR");
        audioLightInfo_.foreGreen = fields::byte(*info, "FgColorG");
        audioLightInfo_.foreBlue = fields::byte(*info, "FgColorB");
        audioLightInfo_.sevenColors = fields::flag(*info, "7ColorFlags");
        audioLightInfo_.colorType = fields::flag(*info, "ColorTypeFlags");
    }
    return audioLightInfo_;
}

void CBasicProfiledata::SetAudioLightInfo(const AudioLightRecord& record) {
    Json::Value info(Json::objectValue);
    info["AudioMode"] = record.mode;
    info["BkColorR"] = record.backRed;
    info["BkColorG"] = record.backGreen;
    info["BkColorB"] = record.backBlue;
    info["FgColorR"] = record.foreRed;
    info["FgColorG"] = record.foreGreen;
    info["FgColorB"] = record.foreBlue;
    info["7ColorFlags"] = record.sevenColors;
    info["ColorTypeFlags"] = record.colorType;
    // Replaces the whole "AudioLightInfo" object, so members other than these nine are dropped.
    fields::objectForWrite(main_, "AudioLightInfo") = info;
    audioLightInfo_ = record;
}

void CBasicProfiledata::SetAudioLightInfo(uint32_t word0, uint32_t word1, uint8_t byte8) {
    SetAudioLightInfo(AudioLightRecord::fromWords(word0, word1, byte8));
}

std::vector<LightRecord> CBasicProfiledata::GetLightList() {
    lightList_.clear();
    if (const Json::Value* list = fields::array(main_, "LightList")) {
        // One record per element, in order: a non-object element still yields a record, with
        // present unset, so indices keep matching the file's list.
        for (Json::ArrayIndex i = 0; i < list->size(); ++i) lightList_.push_back(lightListRecord(fields::element(list, i)));
    }
    return lightList_;
}

// The file name is guid plus ".light", and an absolute result is used as is. For example, guid "a"
// with the light configuration at /d/cfg.json gives /d/a.light; without a light configuration
// path, the profile file's folder is used.
std::filesystem::path CBasicProfiledata::effectFile(const std::string& guid) const {
    std::filesystem::path file(guid + ".light");
    if (file.is_absolute()) return file;
    // A bare name lies in the device data folder, beside the light configuration.
    const auto& beside = lightConfigPath_.empty() ? profilePath_ : lightConfigPath_;
    return beside.parent_path() / file;
}

std::vector<LightEffectStep> CBasicProfiledata::GetLightEffect() {
    std::vector<LightEffectStep> steps;
    // Follows lightConfig_ "LightInfo", then profileIndex_, then the mode of the last GetLightInfo
    // or SetLightInfo to a "Guid", then reads that file's "LEDEffectList". Any missing link gives
    // an empty list, which also replaces lightEffect_.
    const Json::Value* byProfile = fields::element(fields::array(lightConfig_, "LightInfo"), profileIndex_);
    const Json::Value* effect = byProfile && byProfile->isArray() ? fields::element(byProfile, lightInfo_.mode) : nullptr;
    const std::string guid = effect ? fields::text(*effect, "Guid") : "";
    if (!guid.empty()) {
        const Json::Value document = json::readFile(effectFile(guid));
        if (const Json::Value* list = fields::array(document, "LEDEffectList")) {
            for (const Json::Value& step : *list) steps.push_back(effectStep(step));
        }
    }
    lightEffect_ = steps;
    return steps;
}

std::vector<KeyListEntry> CBasicProfiledata::GetKeyList() {
    keyList_ = keyListOf(main_);
    return keyList_;
}

void CBasicProfiledata::SetKeyList(const std::vector<KeyListEntry>& keys) {
    keyList_ = keys;
    // keyList_ keeps the full list, while only in-range entries reach main_.
    writeKeyList(main_, keys);
}

}  // namespace viremo::profiles
