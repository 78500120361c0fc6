/*
 * Maps PaletteSwatches to and from the JSON palette document. applyPaletteDocument reads only the
 * preset selection and the collected swatches, and it skips any member that is missing or
 * malformed so defaults survive. withPresets and withCollected each rebuild one group array and
 * its selection inside the "coloroptioninfo" object. They create that object when needed and keep
 * every other member of the document.
 */
#include "ui/windows/palette_swatches.h"

#include <strings.h>

#include "platform/json_file.h"
#include "ui/windows/palette_colour.h"

namespace viremo {

namespace {

constexpr const char* kRoot = "coloroptioninfo";
constexpr const char* kPresets = "palletDialogcoloroption";
constexpr const char* kPresetSelection = "palletDialogcoloroption_selectitem";
constexpr const char* kCollected = "palletDialogcollectcoloroption";
constexpr const char* kCollectedSelection = "palletDialogcollectcoloroption_selectitem";
constexpr const char* kColour = "color";
constexpr const char* kUserData = "UserData";

// The swatch n of a group, when the document holds it as an object.
const Json::Value* swatchEntry(const Json::Value* group, int n) {
    // Returns null when the group is null or n is past its end, so a short array leaves the
    // remaining swatches untouched.
    if (!group || n >= int(group->size())) return nullptr;
    const Json::Value& entry = (*group)[Json::ArrayIndex(n)];
    return entry.isObject() ? &entry : nullptr;
}

Json::Value& rootOf(Json::Value& document) {
    // A document or root that is not an object is replaced by an empty object, and whatever it
    // held is dropped, so the group can always be written.
    if (!document.isObject()) document = Json::Value(Json::objectValue);
    Json::Value& root = document[kRoot];
    if (!root.isObject()) root = Json::Value(Json::objectValue);
    return root;
}

}  // namespace

// Only user data equal to "1" counts as holding a colour.
bool CollectedSwatch::HoldsColour() const { return ::strcasecmp(userData.c_str(), "1") == 0; }

std::array<uint32_t, kSwatchCount> PaletteSwatches::defaultPresets() {
    return {0xFFFF0000, 0xFFFF8000, 0xFFFFFF00, 0xFF80FF00, 0xFF00FF00, 0xFF00FF80, 0xFF00FFFF,
            0xFF0080FF, 0xFF0000FF, 0xFF8000FF, 0xFFFF00FF, 0xFFFF0080, 0xFFFFFFFF, 0xFFC0C0C0,
            0xFF808080, 0xFFFF8080, 0xFF80FF80, 0xFF8080FF, 0xFFFFFF80, 0xFF80FFFF};
}

void applyPaletteDocument(const Json::Value& document, PaletteSwatches& swatches) {
    const Json::Value* root = json::objectMember(document, kRoot);
    if (!root) return;
    // Only a selection from 0 to 19 is taken; any other value, or a non-integer, keeps the default
    // of 4.
    if (const auto selected = json::intMember(*root, kPresetSelection); selected && *selected >= 0 &&
                                                                        *selected < kSwatchCount)
        swatches.selectedPreset = int(*selected);

    const Json::Value* collected = json::arrayMember(*root, kCollected);
    for (int n = 0; n < kSwatchCount; ++n) {
        const Json::Value* entry = swatchEntry(collected, n);
        // A swatch is changed only when its entry is an object with an eight-digit colour string;
        // otherwise it keeps its previous value.
        const auto text = entry ? json::stringMember(*entry, kColour) : std::nullopt;
        const auto colour = text ? colourFromText(*text) : std::nullopt;
        if (!colour) continue;
        CollectedSwatch& swatch = swatches.collected[size_t(n)];
        // A readable entry is first reset to white with its user data, and its colour is kept only
        // when HoldsColour. So {"color":"FF102030","UserData":"0"} reads as white.
        swatch = {kOpaqueWhite, json::stringMember(*entry, kUserData).value_or("")};
        if (swatch.HoldsColour()) swatch.colour = *colour;
    }
    // The mere presence of the member clears the selection to -1; its stored value is never read.
    if (json::member(*root, kCollectedSelection)) swatches.selectedCollected = -1;
}

Json::Value withPresets(Json::Value document, const PaletteSwatches& swatches) {
    Json::Value& root = rootOf(document);
    Json::Value group(Json::arrayValue);
    // All 20 presets are written, each as an object holding only its colour.
    for (const uint32_t colour : swatches.presets) group.append(Json::Value(Json::objectValue))[kColour] = colourText(colour);
    root[kPresets] = std::move(group);
    root[kPresetSelection] = swatches.selectedPreset;
    return document;
}

Json::Value withCollected(Json::Value document, const PaletteSwatches& swatches) {
    Json::Value& root = rootOf(document);
    Json::Value group(Json::arrayValue);
    for (const CollectedSwatch& swatch : swatches.collected) {
        Json::Value& entry = group.append(Json::Value(Json::objectValue));
        entry[kColour] = colourText(swatch.colour);
        // The colour is written even for a swatch that does not hold one, so an unused swatch is
        // stored as white.
        entry[kUserData] = swatch.userData;
    }
    root[kCollected] = std::move(group);
    root[kCollectedSelection] = swatches.selectedCollected;
    return document;
}

}  // namespace viremo
