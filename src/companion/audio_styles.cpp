/*
 * Maps AudioStyles to and from members of a JSON document, and keeps that document between Load
 * and Save. Load reads the user file and falls back to the factory file when it lacks Device;
 * readAudioStyles then overwrites the defaults only with members that are present, and clamps
 * numbers into range. Save writes the styles into the kept document, so its other members survive,
 * and writes the whole document back.
 */
#include "companion/audio_styles.h"

#include <algorithm>

#include "platform/folders.h"
#include "platform/json_file.h"
#include "platform/user_document.h"

namespace viremo {

namespace {

constexpr const char* kFileName = "AudioFile.json";
constexpr const char* kDevice = "Device";
constexpr const char* kAudioLightInfo = "AudioLightInfo";
constexpr const char* kSelected = "nAudioStyle";

// Names are numbered from 1 while colour keys count from 0: style 0 has nStyleName1 and nStyleR0.
std::string nameKey(int style) { return "nStyleName" + std::to_string(style + 1); }
std::string componentKey(char component, int style) { return std::string("nStyle") + component + std::to_string(style); }

void readClamped(const Json::Value& info, const std::string& key, int highest, int& value) {
    // The clamp happens in 64 bits before the cast to int, so for a component -3 becomes 0 and
    // 5000000000 becomes 9 instead of wrapping.
    if (const auto stored = json::intMember(info, key)) value = int(std::clamp<int64_t>(*stored, 0, highest));
}

}  // namespace

companion::StyleColour AudioStyles::SelectedColour() const {
    // selected is a public field that may be set after reading, so it is clamped again here.
    const AudioStyle& style = styles[size_t(std::clamp(selected, 0, kAudioStyleCount - 1))];
    return {style.red, style.green, style.blue};
}

AudioStyles readAudioStyles(const Json::Value& document) {
    AudioStyles styles;
    const Json::Value* device = json::objectMember(document, kDevice);
    const Json::Value* info = device ? json::objectMember(*device, kAudioLightInfo) : nullptr;
    // Without a Device object holding an AudioLightInfo object, every default stays.
    if (!info) return styles;
    readClamped(*info, kSelected, kAudioStyleCount - 1, styles.selected);
    for (int i = 0; i < kAudioStyleCount; ++i) {
        AudioStyle& style = styles.styles[size_t(i)];
        if (auto name = json::stringMember(*info, nameKey(i))) style.name = std::move(*name);
        readClamped(*info, componentKey('R', i), kAudioStyleComponentMax, style.red);
        readClamped(*info, componentKey('G', i), kAudioStyleComponentMax, style.green);
        readClamped(*info, componentKey('B', i), kAudioStyleComponentMax, style.blue);
    }
    return styles;
}

Json::Value withAudioStyles(Json::Value document, const AudioStyles& styles) {
    // Each level is replaced by an empty object when it is not one, since members can only be set
    // on objects; Save before Load therefore writes a document holding only the styles.
    if (!document.isObject()) document = Json::Value(Json::objectValue);
    if (!document[kDevice].isObject()) document[kDevice] = Json::Value(Json::objectValue);
    Json::Value& info = document[kDevice][kAudioLightInfo];
    if (!info.isObject()) info = Json::Value(Json::objectValue);
    info[kSelected] = styles.selected;
    for (int i = 0; i < kAudioStyleCount; ++i) {
        const AudioStyle& style = styles.styles[size_t(i)];
        info[nameKey(i)] = style.name;
        info[componentKey('R', i)] = style.red;
        info[componentKey('G', i)] = style.green;
        info[componentKey('B', i)] = style.blue;
    }
    return document;
}

AudioStyleFile::AudioStyleFile(std::filesystem::path userFile, std::filesystem::path factoryFile)
    : userFile_(std::move(userFile)), factoryFile_(std::move(factoryFile)) {}

AudioStyleFile::AudioStyleFile()
    : AudioStyleFile(folders::applicationData() / kFileName, folders::defaultData() / kFileName) {}

// A user file without settings (missing, broken, or with no "Device") is
// replaced by the factory copy, which is the user's from then on.
AudioStyles AudioStyleFile::Load() {
    document_ = readUserDocument(userFile_);
    if (!json::objectMember(document_, kDevice)) {
        document_ = json::readFile(factoryFile_);
        // Only a factory copy that holds Device is written to the user file; otherwise the user
        // file is left as it was and the defaults are returned.
        if (json::objectMember(document_, kDevice)) json::writeFile(userFile_, document_);
    }
    return readAudioStyles(document_);
}

bool AudioStyleFile::Save(const AudioStyles& styles) {
    // This starts from the document of the last Load, so members this code does not read are
    // written back unchanged.
    document_ = withAudioStyles(std::move(document_), styles);
    return json::writeFile(userFile_, document_);
}

}  // namespace viremo
