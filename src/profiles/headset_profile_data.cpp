/*
 * Reads and writes the headset's members of the profile entry: the SystemSetStages object, the
 * preset band table EQHzValueInfo, the custom band table CustomEQHzValueInfo and the
 * CustomEQNameInfo names. All access goes through mainEntry() and the fields helpers, so setters
 * change only the entry in memory, which reaches the disk on the base class's Save. Band reads are
 * not read-only: a missing row is filled with zero bands in the entry, so the next save writes it
 * out.
 */
#include "profiles/headset_profile_data.h"

#include <algorithm>

#include "profiles/profile_fields.h"

namespace viremo::profiles {
namespace {

// Rows 1 to 12 of EQHzValueInfo; row 0 and rows above 12 are never used by the preset getters and
// setters.
constexpr int kPresetRows = 12;

// Presets 1 to 12 have their own row; the rest fall back to row 1.
int presetRow(int preset) { return preset >= 1 && preset <= kPresetRows ? preset : 1; }

// The ten band values of `table`[row]. A missing row is written into the
// entry as ten zero bands.
std::vector<int32_t> readBands(Json::Value& entry, const char* table, int row) {
    // Starts as ten zeros, so a band with no stored element reads as 0 while the others keep their
    // values.
    std::vector<int32_t> bands(CHs6533Profiledata::kBands, 0);
    const Json::Value* stored = fields::element(fields::array(entry, table), row);
    if (stored && stored->isArray()) {
        for (int band = 0; band < CHs6533Profiledata::kBands; ++band) {
            const Json::Value* value = fields::element(stored, band);
            bands[size_t(band)] = value ? fields::int32(*value, "value") : 0;
        }
        return bands;
    }
    // Reached when the row is absent or not an array: the getter writes ten zero bands into the
    // entry, so calling it changes what Save writes.
    Json::Value& slot = fields::elementForWrite(fields::arrayForWrite(entry, table), row);
    for (int band = 0; band < CHs6533Profiledata::kBands; ++band)
        fields::setNumber(fields::elementForWrite(slot, band), "value", 0);
    return bands;
}

void writeBands(Json::Value& entry, const char* table, int row, const std::vector<int32_t>& values) {
    Json::Value& slot = fields::elementForWrite(fields::arrayForWrite(entry, table), row);
    // Only as many bands as both sides have: four values write bands 0 to 3 and leave bands 4 to 9
    // as stored; values past the tenth are ignored.
    const int count = std::min<int>(CHs6533Profiledata::kBands, int(values.size()));
    for (int band = 0; band < count; ++band)
        fields::setNumber(fields::elementForWrite(slot, band), "value", values[size_t(band)]);
}

// The same 0 to 1023 bound as kMaxArrayIndex, so a custom row is never created past the largest
// index a setter may write.
bool customInRange(int custom) { return custom >= 0 && custom <= CBasicProfiledata::kMaxArrayIndex; }

}  // namespace

HeadsetSettings CHs6533Profiledata::GetSystemSetStages() {
    // Reset first, so when SystemSetStages is absent the record and its cache are all zeros.
    settings_ = {};
    if (const Json::Value* stages = fields::object(mainEntry(), "SystemSetStages")) {
        settings_.magicEnable = fields::int32(*stages, "MagicEnable");
        settings_.magicType = fields::int32(*stages, "MagicType");
        settings_.eqType = fields::int32(*stages, "EqType");
        settings_.customEqSelectIndex = fields::int32(*stages, "CustomEqSeletIndex");
        settings_.micInSelect = fields::int32(*stages, "MicInSelect");
        settings_.micInValue = fields::int32(*stages, "MicInValue");
        settings_.micMonitorSelect = fields::int32(*stages, "MicMoniterSelect");
        settings_.micMonitorValue = fields::int32(*stages, "MicMoniterValue");
    }
    return settings_;
}

void CHs6533Profiledata::SetSystemSetStages(const HeadsetSettings& settings) {
    Json::Value& stages = fields::objectForWrite(mainEntry(), "SystemSetStages");
    fields::setNumber(stages, "MagicEnable", settings.magicEnable);
    fields::setNumber(stages, "MagicType", settings.magicType);
    fields::setNumber(stages, "EqType", settings.eqType);
    fields::setNumber(stages, "CustomEqSeletIndex", settings.customEqSelectIndex);
    fields::setNumber(stages, "MicInSelect", settings.micInSelect);
    fields::setNumber(stages, "MicInValue", settings.micInValue);
    fields::setNumber(stages, "MicMoniterSelect", settings.micMonitorSelect);
    fields::setNumber(stages, "MicMoniterValue", settings.micMonitorValue);
    // The cache is updated after the entry, so CachedSettings-style reads match what was just
    // written.
    settings_ = settings;
}

std::vector<int32_t> CHs6533Profiledata::GetEqValues(int preset) {
    if (preset == kCustomPreset) return {};
    // Preset 5 reads row 5; preset 0 or 14 reads row 1, the same row preset 1 uses, so a write
    // through either lands on preset 1's bands.
    return readBands(mainEntry(), "EQHzValueInfo", presetRow(preset));
}

void CHs6533Profiledata::SetEqValues(int preset, const std::vector<int32_t>& values) {
    if (preset == kCustomPreset) return;
    writeBands(mainEntry(), "EQHzValueInfo", presetRow(preset), values);
}

std::vector<std::string> CHs6533Profiledata::GetCustomEqNames() {
    std::vector<std::string> names;
    if (const Json::Value* list = fields::array(mainEntry(), "CustomEQNameInfo")) {
        for (const Json::Value& entry : *list) names.push_back(fields::text(entry, "Name"));
    }
    return names;
}

// Replaces the whole list; on save, a list of the same length merges name by name, while one of a
// changed length is taken whole.
void CHs6533Profiledata::SetCustomEqNames(const std::vector<std::string>& names) {
    Json::Value list(Json::arrayValue);
    for (const auto& name : names) {
        Json::Value entry(Json::objectValue);
        entry["Name"] = name;
        list.append(entry);
    }
    fields::arrayForWrite(mainEntry(), "CustomEQNameInfo") = list;
}

std::vector<int32_t> CHs6533Profiledata::GetCustomEqValues(int custom) {
    // Out of range gives ten zeros and, unlike an in-range read, writes nothing into the entry.
    if (!customInRange(custom)) return std::vector<int32_t>(kBands, 0);
    return readBands(mainEntry(), "CustomEQHzValueInfo", custom);
}

void CHs6533Profiledata::SetCustomEqValues(int custom, const std::vector<int32_t>& values) {
    if (customInRange(custom)) writeBands(mainEntry(), "CustomEQHzValueInfo", custom, values);
}

void CHs6533Profiledata::KeepCustomEqRows(int count) {
    // Checked before arrayForWrite, so with no table or a negative count the entry is left as it
    // is.
    if (!fields::array(mainEntry(), "CustomEQHzValueInfo") || count < 0) return;
    Json::Value& rows = fields::arrayForWrite(mainEntry(), "CustomEQHzValueInfo");
    // Only shrinks: with five rows and count 3, rows 0 to 2 stay; with count 7 nothing changes.
    if (rows.size() > Json::ArrayIndex(count)) rows.resize(Json::ArrayIndex(count));
}

}  // namespace viremo::profiles
