#pragma once
// The settings of a device's current profile, held as the JSON entry of its
// profile file. Getters read a group of members into a record (and keep it
// as their cache); setters write a record back into the entry in memory;
// nothing reaches the disk until Save.
//
// A profile file is {"Device": [entry, ...], other members...}; a device uses
// the entry at its profile index (always 0 today). Other root members and
// other entries are carried along untouched when the file is rewritten.
//
// Another program (viremoctl) may change the file while it is loaded here.
// A save therefore writes on top of what is on disk now: the entry is
// merged three ways (as loaded, as held here, as on disk; json_merge.h), so
// that what the other program changed stays unless this program changed the
// same value. A profile file that was loaded and has gone since was deleted
// by someone: a save does not bring it back. Saves hold the folder's lock;
// when another program holds it longer than this thread waits, the save is
// left pending (SavePending) for a later one.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <json/value.h>

#include "platform/file_stamp.h"
#include "profiles/profile_records.h"

namespace viremo::profiles {

class CBasicProfiledata {
public:
    CBasicProfiledata() = default;
    virtual ~CBasicProfiledata() = default;

    // Paths and index. An empty profile or default path is ignored.
    void SetProfilePath(const std::filesystem::path& path);
    const std::filesystem::path& GetProfilePath() const { return profilePath_; }
    void SetDefaultDataPath(const std::filesystem::path& path);
    const std::filesystem::path& GetDefaultDataPath() const { return defaultPath_; }
    void SetLightConfigPath(const std::filesystem::path& path) { lightConfigPath_ = path; }
    const std::filesystem::path& GetLightConfigPath() const { return lightConfigPath_; }
    void SetProfileIndex(int index) { profileIndex_ = index; }
    int GetProfileIndex() const { return profileIndex_; }

    // Reads the profile file's entry. When the file has none (absent, broken,
    // no entry at the index) the factory entry is put in and the file is
    // written; a broken file is first kept as "<name>.bad".
    Json::Value LoadProfile(const std::filesystem::path& path);
    // The light configuration document; null when absent or broken.
    Json::Value LoadLightConfig(const std::filesystem::path& path);
    // After a load that had to keep a broken file aside: one line naming the
    // file and where it was kept, for the user; empty otherwise.
    const std::string& LastRepair() const { return lastRepair_; }

    // Writes the entry in use into the profile file; false when it failed,
    // the file was deleted since it was loaded, or the folder is held by
    // another program (the save is then pending).
    bool Save();
    bool SavePending() const { return savePending_; }
    // The profile file changed on disk since this program last read or
    // wrote it (by its stamp).
    bool ChangedOnDisk() const;
    // Reads the file again and keeps what this program changed meanwhile
    // (merged as a save does); false when it cannot be read.
    bool ReloadMerged();

    // While a lighting is shown for a moment (a game's), the profile keeps
    // the lighting the user had: saves write `stored` as "LightInfo",
    // whatever the entry in memory holds.
    void HoldStoredLighting(const LightRecord& stored);
    void ReleaseStoredLighting();
    // Runs after a save or a reload brought another program's changes into
    // the entry in memory: whoever keeps state taken from it takes it anew.
    void SetMergedHandler(std::function<void()> handler) { onMerged_ = std::move(handler); }
    // Puts `entry` into the file at `path` at the profile index, keeping the
    // rest of the file.
    bool SaveEntryTo(const Json::Value& entry, const std::filesystem::path& path);
    bool WriteDocument(const Json::Value& document, const std::filesystem::path& path);

    // The entry in memory (null before a load).
    const Json::Value& MainEntry() const { return main_; }

    LightRecord GetLightInfo();
    void SetLightInfo(const LightRecord& record);
    void SetLightInfo(uint32_t word0, uint32_t word1, uint32_t word2, uint16_t half3);

    AudioLightRecord GetAudioLightInfo();
    void SetAudioLightInfo(const AudioLightRecord& record);
    void SetAudioLightInfo(uint32_t word0, uint32_t word1, uint8_t byte8);

    std::vector<LightRecord> GetLightList();

    // The steps of the user effect of the cached lighting mode, from the
    // effect file the light configuration names.
    std::vector<LightEffectStep> GetLightEffect();

    std::vector<KeyListEntry> GetKeyList();
    // Writes "Assignment" of each listed key; later keys and every
    // "DefaultAssignment" stay as they are.
    void SetKeyList(const std::vector<KeyListEntry>& keys);

    // The caches of the last reads.
    const LightRecord& CachedLightInfo() const { return lightInfo_; }
    const AudioLightRecord& CachedAudioLightInfo() const { return audioLightInfo_; }

    // Largest array index a setter creates elements up to; beyond it (or
    // below 0) nothing is written.
    static constexpr int kMaxArrayIndex = 1023;

protected:
    Json::Value& mainEntry() { return main_; }

private:
    Json::Value loadEntry(const std::filesystem::path& path);
    void remember(const Json::Value& entry);
    // Files in the factory default folder are only ever read.
    bool isFactoryFile(const std::filesystem::path& path) const;
    std::filesystem::path effectFile(const std::string& guid) const;

    std::filesystem::path profilePath_;
    std::filesystem::path defaultPath_;
    LightRecord lightInfo_;
    const LightRecord defaultLightInfo_{};
    AudioLightRecord audioLightInfo_;
    std::vector<LightRecord> lightList_;
    Json::Value main_;
    std::filesystem::path lightConfigPath_;
    std::vector<LightEffectStep> lightEffect_;
    Json::Value lightConfig_;
    std::vector<KeyListEntry> keyList_;
    int profileIndex_ = 0;
    std::string lastRepair_;
    // The main entry as last read from or written to the profile file, and
    // that file's stamp then; null and none before a load.
    Json::Value base_;
    std::optional<FileStamp> stamp_;
    std::optional<LightRecord> heldLighting_;
    bool savePending_ = false;
    std::function<void()> onMerged_;
};

}  // namespace viremo::profiles
